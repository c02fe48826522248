#include "PhrasePattern.h"

namespace lexoran {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The letters a piece of pattern holds at least, and whether it has a '*'.
// A class ("[abc]") counts as one; an unclosed one up to the end.
std::size_t Positions(std::string_view s, bool& star) {
  std::size_t n = 0;
  star = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '*') {
      star = true;
      continue;
    }
    if (s[i] == '[') {
      const std::size_t close = s.find(']', i + 2);
      if (close != std::string_view::npos) i = close;
    }
    ++n;
  }
  return n;
}

std::string Written(const std::vector<PhraseWord>& e) {
  std::string s = "(";
  for (std::size_t i = 0; i < e.size(); ++i) {
    s += std::to_string(e[i].letters);
    if (i + 1 < e.size()) s += e[i].hyphen ? '-' : ',';
  }
  return s + ")";
}

std::string Letters(std::size_t n) { return n == 1 ? "1 letter" : std::to_string(n) + " letters"; }

}  // namespace

Result<PhrasePattern> ParsePhrasePattern(std::string_view pattern) {
  PhrasePattern out;
  const std::size_t open = pattern.find('(');
  const std::size_t close = pattern.find(')');
  std::string_view text = pattern.substr(0, open);
  if (open == std::string_view::npos && close != std::string_view::npos)
    return Failure{"The enumeration has no '(' before its ')'"};
  if (open != std::string_view::npos) {
    if (close == std::string_view::npos)
      return Failure{"The enumeration is not closed: ')' is missing"};
    if (close < open)
      return Failure{"The enumeration has no '(' before its ')'"};
    if (close + 1 != pattern.size())
      return Failure{"Nothing may follow the enumeration's ')'"};
    const std::string_view inside = pattern.substr(open + 1, close - open - 1);
    if (inside.find('(') != std::string_view::npos)
      return Failure{"The enumeration holds a second '('"};
    const std::string shown = "(" + std::string(inside) + ")";
    if (inside.find_first_not_of(' ') == std::string_view::npos)
      return Failure{"The enumeration is empty: give the words' lengths, such as (3,4)"};
    std::size_t i = 0;
    for (;;) {
      while (i < inside.size() && inside[i] == ' ') ++i;
      if (i == inside.size() || !IsDigit(inside[i])) {
        if (i == inside.size() || inside[i] == ',' || inside[i] == '-')
          return Failure{"A length is missing in the enumeration " + shown};
        return Failure{"The enumeration " + shown +
                       " may hold only lengths and ',' or '-' between them"};
      }
      std::size_t length = 0;
      while (i < inside.size() && IsDigit(inside[i])) {
        length = length * 10 + static_cast<std::size_t>(inside[i] - '0');
        if (length > kMaxEnumeratedWord)
          return Failure{"The enumeration " + shown + " has a word longer than " +
                         std::to_string(kMaxEnumeratedWord) + " letters"};
        ++i;
      }
      if (length == 0)
        return Failure{"The enumeration " + shown + " has a word of no letters"};
      while (i < inside.size() && inside[i] == ' ') ++i;
      out.enumeration.push_back({static_cast<std::uint8_t>(length), false});
      if (i == inside.size()) break;
      if (inside[i] != ',' && inside[i] != '-')
        return Failure{"The enumeration " + shown +
                       " may hold only lengths and ',' or '-' between them"};
      out.enumeration.back().hyphen = inside[i] == '-';
      ++i;
    }
    if (out.enumeration.size() > 255)
      return Failure{"The enumeration " + shown + " has more than 255 words"};
  }
  // The pattern's own words, at runs of spaces.
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    out.words.emplace_back(text.substr(i, end - i));
    out.letters += text.substr(i, end - i);
    i = text.find_first_not_of(' ', end);
    if (i == std::string_view::npos) break;
  }
  if (out.words.size() == 1) out.words.clear();
  if (out.enumeration.empty()) return out;

  std::size_t total = 0;
  for (const PhraseWord& w : out.enumeration) total += w.letters;
  const std::string written = Written(out.enumeration);
  if (out.letters.empty()) {
    out.letters.assign(total, '?');
    return out;
  }
  bool star = false;
  const std::size_t least = Positions(out.letters, star);
  if (!star && least != total)
    return Failure{"The enumeration " + written + " counts " + Letters(total) +
                   ", but the pattern has " + std::to_string(least)};
  if (star && least > total)
    return Failure{"The enumeration " + written + " counts " + Letters(total) +
                   ", but the pattern has at least " + std::to_string(least)};
  if (!out.words.empty()) {
    if (out.words.size() != out.enumeration.size())
      return Failure{"The pattern has " + std::to_string(out.words.size()) +
                     " words, but the enumeration " + written + " has " +
                     std::to_string(out.enumeration.size())};
    for (std::size_t w = 0; w < out.words.size(); ++w) {
      const std::size_t n = Positions(out.words[w], star);
      if (star ? n > out.enumeration[w].letters : n != out.enumeration[w].letters)
        return Failure{"Word " + std::to_string(w + 1) + " of the pattern has " +
                       (star ? "at least " : "") + Letters(n) + ", but the enumeration " +
                       written + " gives it " + std::to_string(out.enumeration[w].letters)};
    }
  }
  return out;
}

}  // namespace lexoran
