#include "ClueText.h"

#include "AccentFold.h"
#include "Letters.h"

namespace lexoran {
namespace {

// Code points of `text`, as UTF-8 when it is that, else as Latin-1.
std::u32string CodePoints(std::string_view text) {
  std::u32string points;
  if (DetectEncoding(text) == TextEncoding::Latin1) {
    for (char c : text) points.push_back(static_cast<unsigned char>(c));
    return points;
  }
  for (std::size_t i = 0; i < text.size();) points.push_back(NextUtf8(text, i));
  return points;
}

bool IsSpace(char32_t c) {
  return c == ' ' || (c >= '\t' && c <= '\r') || c == 0xA0 || c == 0x2009 || c == 0x202F;
}

// Marks that stay inside a word: "person's", "o'clock", "rock’n’roll".
bool IsApostrophe(char32_t c) { return c == '\'' || c == 0x2019 || c == 0x2018 || c == 0x02BC; }

// Marks that may follow the enumeration: the clue's own full stop or
// question mark, a closing quote of a quoted clue.
bool IsClosingMark(char32_t c) {
  switch (c) {
    case '.': case ',': case ';': case ':': case '?': case '!': case '"':
    case 0x2026: case 0x201C: case 0x201D: case 0xAB: case 0xBB: case 0x2039: case 0x203A:
      return true;
    default:
      return IsApostrophe(c);
  }
}

bool IsDash(char32_t c) { return c == '-' || (c >= 0x2010 && c <= 0x2015) || c == 0x2212; }

std::string Shown(std::u32string_view points) {
  std::string text;
  for (char32_t c : points) text += Utf8(c);
  return text;
}

std::string EnumerationProblem(std::u32string_view inside) {
  return "the enumeration (" + Shown(inside) +
         ") cannot be read: give the letter counts parted by ',' or '-', such as (4), (3,4) or "
         "(5-3)";
}

// `clue` with the letter counts between the brackets; a problem when they
// are not numbers parted by commas or dashes.
Result<Clue> ReadEnumeration(std::u32string_view inside, Clue clue) {
  std::uint32_t number = 0;
  bool inNumber = false, wantNumber = true;
  for (char32_t c : inside) {
    if (c >= '0' && c <= '9') {
      if (!wantNumber && !inNumber) return Failure{EnumerationProblem(inside)};
      number = number > kMaxEnumeratedLetters ? number : number * 10 + (c - '0');
      inNumber = true;
      clue.Enumeration += static_cast<char>(c);
    } else if (IsSpace(c)) {
      if (inNumber) wantNumber = false;
      if (inNumber) clue.Lengths.push_back(number), number = 0, inNumber = false;
    } else if (c == ',' || IsDash(c)) {
      if (inNumber) clue.Lengths.push_back(number), number = 0, inNumber = false;
      else if (wantNumber || clue.Lengths.empty()) return Failure{EnumerationProblem(inside)};
      wantNumber = true;
      clue.Enumeration += c == ',' ? ',' : '-';
    } else {
      return Failure{EnumerationProblem(inside)};
    }
  }
  if (inNumber) clue.Lengths.push_back(number);
  else if (wantNumber) return Failure{EnumerationProblem(inside)};
  for (std::uint32_t length : clue.Lengths)
    if (length == 0 || length > kMaxEnumeratedLetters)
      return Failure{"no word can have the enumeration (" + clue.Enumeration + ")"};
  return clue;
}

}  // namespace

std::uint32_t Clue::TotalLetters() const {
  std::uint32_t total = 0;
  for (std::uint32_t length : Lengths) total += length;
  return total;
}

Result<Clue> ReadClueText(std::string_view text) {
  std::u32string points = CodePoints(text);
  while (!points.empty() && (IsSpace(points.back()) || points.back() == 0)) points.pop_back();
  const auto blank = [](std::u32string_view part) {
    for (char32_t c : part)
      if (!IsSpace(c) && c != 0) return false;
    return true;
  };
  const std::string empty =
      "the clue is empty: give it as printed, its enumeration in brackets at the end, such as "
      "Farmyard houses soldiers (4)";
  if (points.empty()) return Failure{empty};
  std::size_t end = points.size();
  while (end > 0 && (IsClosingMark(points[end - 1]) || IsSpace(points[end - 1]))) --end;
  if (end > 0 && end < points.size() && points[end - 1] == ')') points.resize(end);
  const std::size_t open = points.back() != ')' ? std::u32string::npos : points.rfind('(');
  if (open == std::u32string::npos)
    return Failure{
        "the clue has no enumeration: end it with the answer's letter counts in brackets, such "
        "as (4), (3,4) or (5-3)"};
  const std::u32string_view all(points);
  // Only an enumeration is no clue, whatever the brackets hold.
  if (blank(all.substr(0, open))) return Failure{empty};
  Result<Clue> enumerated = ReadEnumeration(all.substr(open + 1, points.size() - open - 2), {});
  if (!enumerated) return enumerated;
  Clue& clue = *enumerated;
  std::string word, printed;
  std::size_t printedLetters = 0;  // up to the last letter: a closing quote is no part of it
  auto endWord = [&] {
    if (!word.empty()) {
      printed.resize(printedLetters);
      clue.Words.push_back(std::move(word));
      clue.Printed.push_back(std::move(printed));
    }
    word.clear();
    printed.clear();
    printedLetters = 0;
  };
  for (char32_t c : all.substr(0, open)) {
    if (c < 0x80 && IsLetterEitherCase(static_cast<char>(c))) {
      word += LowerCase(static_cast<char>(c));
      printed += LowerCase(static_cast<char>(c));
      printedLetters = printed.size();
    } else if (const char* plain = FoldLetter(c)) {
      for (; *plain; ++plain) word += LowerCase(*plain);
      printed += Utf8(c);
      printedLetters = printed.size();
    } else if (IsApostrophe(c)) {
      if (!word.empty()) printed += Utf8(c);
    } else {
      endWord();
    }
  }
  endWord();
  if (clue.Words.empty()) return Failure{"the clue has no words before its enumeration"};
  return enumerated;
}

}  // namespace lexoran
