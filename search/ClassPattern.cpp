#include "ClassPattern.h"

#include "Letters.h"
#include "Search.h"

namespace lexoran {
namespace {

std::string At(std::size_t position) { return " at position " + std::to_string(position); }

// Reads the class that opens at pattern[open] ('['); `end` is left after
// its ']'. Positions in messages count pattern[0] as `first`.
Result<LetterBits> ReadClass(std::string_view pattern, std::size_t open, std::size_t& end,
                             std::size_t first) {
  const std::size_t close = pattern.find(']', open + 1);
  if (close == std::string_view::npos)
    return Failure{"The '['" + At(open + first) + " has no closing ']'"};
  end = close + 1;
  const std::string_view text = pattern.substr(open, end - open);
  std::size_t i = open + 1;
  const bool negated = pattern[i] == '!' || pattern[i] == '^';
  if (negated) ++i;
  if (i == close)
    return Failure{"The letter class \"" + std::string(text) + "\"" + At(open + first) +
                   " is empty"};
  LetterBits letters = 0;
  while (i < close) {
    const char from = pattern[i];
    char to = from;
    if (i + 1 < close && pattern[i + 1] == '-') {
      to = i + 2 < close ? pattern[i + 2] : ']';
      i += 3;
    } else {
      ++i;
    }
    if (!IsLowerLetter(from) || !IsLowerLetter(to))
      return Failure{"The letter class \"" + std::string(text) + "\"" + At(open + first) +
                     " may hold only letters and ranges such as a-e, after a '!' or '^' that "
                     "negates it"};
    if (to < from)
      return Failure{"The range \"" + std::string{from, '-', to} + "\" in the letter class" +
                     At(open + first) + " runs backwards"};
    for (char c = from; c <= to; ++c) letters |= LetterBit(c);
  }
  if (negated) letters = kAllLetters & ~letters;
  if (letters == 0)
    return Failure{"The letter class \"" + std::string(text) + "\"" + At(open + first) +
                   " can match no letter"};
  return letters;
}

}  // namespace

Result<ClassPattern> ClassPattern::Parse(std::string_view pattern, bool classes,
                                         std::size_t first) {
  std::vector<PatternToken> tokens;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    PatternToken t;
    if (IsLowerLetter(c)) {
      t.kind = PatternToken::Kind::kLetters;
      t.letters = LetterBit(c);
    } else if (c == '*') {
      t.kind = PatternToken::Kind::kStar;
    } else if (c == ' ' || c == '-' || c == '/' || c == '?' || c == '_') {
      t.kind = PatternToken::Kind::kAny;
    } else if (classes && (c == '@' || c == '#')) {
      t.kind = PatternToken::Kind::kLetters;
      t.letters = c == '@' ? kVowels : kAllLetters & ~kVowels;
      t.isClass = true;
    } else if (classes && c == '[') {
      std::size_t end = 0;
      const Result<LetterBits> letters = ReadClass(pattern, i, end, first);
      if (!letters) return Failure{letters.Error()};
      t.kind = PatternToken::Kind::kLetters;
      t.letters = *letters;
      t.isClass = true;
      tokens.push_back(t);
      i = end;
      continue;
    } else if (classes && c == ']') {
      return Failure{"The ']'" + At(i + first) + " closes no letter class"};
    } else {
      return Failure{classes ? kInvalidClassPatternMessage : kInvalidPatternMessage};
    }
    tokens.push_back(t);
    ++i;
  }
  return ClassPattern(std::move(tokens));
}

ClassPattern::ClassPattern(std::vector<PatternToken> tokens) : tokens_(std::move(tokens)) {
  for (const PatternToken& t : tokens_) {
    if (t.kind == PatternToken::Kind::kStar) hasStar_ = true;
    else ++minLength_;
    hasClass_ |= t.isClass;
  }
}

// Spelt one character a position, a class as one that is no letter, and
// then rewritten as any pattern is.
std::string ClassPattern::Rewritten() const {
  std::string text;
  for (const PatternToken& t : tokens_) {
    if (t.kind == PatternToken::Kind::kStar) text += '*';
    else if (t.kind == PatternToken::Kind::kAny || t.isClass) text += '[';
    else text += static_cast<char>('a' + __builtin_ctz(t.letters));
  }
  return RewrittenPattern(text);
}

}  // namespace lexoran
