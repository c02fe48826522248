#pragma once
// A cryptic clue as printed, read into its words and its enumeration: the
// letter counts in brackets at its end, "(4)", "(3,4)" or "(5-3)".
//
// A word is a run of letters; accented Latin letters count as their plain
// letters and apostrophes inside a word are passed over ("person's" is
// PERSONS), while spaces, dashes, slashes, quotes and every other mark part
// words. A full stop, question or exclamation mark or closing quote may
// follow the enumeration. Text that is not UTF-8 is read as Latin-1.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace lexoran {

/// The most letters one part of an enumeration may ask for; more is not a
/// count but a mistyped number.
inline constexpr std::uint32_t kMaxEnumeratedLetters = 1000;

struct Clue {
  /// The clue's words before the enumeration, each as letters 'a'..'z'.
  std::vector<std::string> Words;
  /// The same words as printed, ASCII letters lower-cased, apostrophes
  /// and accented letters kept.
  std::vector<std::string> Printed;
  /// The enumeration's parts, each at least 1 letter.
  std::vector<std::uint32_t> Lengths;
  /// The enumeration as given between the brackets, spaces dropped.
  std::string Enumeration;

  std::uint32_t TotalLetters() const;
};

/// Reads `text`; fails, saying why, when it has no readable enumeration,
/// an enumeration no word can have, or no words before it; an empty clue,
/// or one of only an enumeration, is said to be empty.
Result<Clue> ReadClueText(std::string_view text);

}  // namespace lexoran
