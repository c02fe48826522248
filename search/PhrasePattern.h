#pragma once
// A pattern read for phrases: spaces mark word breaks, and an enumeration
// at its end fixes the words' lengths: "(3,4)" a word of three letters then
// one of four, "(4-3)" the same joined by a hyphen, "(5,2,4)" three words.

#include <string>
#include <string_view>
#include <vector>

#include "PhraseStore.h"
#include "Result.h"

namespace lexoran {

struct PhrasePattern {
  /// What the letters must fit, the breaks removed: the pattern's text
  /// without its spaces, or as many '?' as the enumeration counts when the
  /// pattern is the enumeration alone.
  std::string letters;
  /// The pattern's words when it has spaces (each one pattern, '*' allowed);
  /// empty when it has none.
  std::vector<std::string> words;
  /// The enumeration's words; empty when there is none.
  std::vector<PhraseWord> enumeration;

  /// Only phrases of this shape fit: breaks or an enumeration of two or
  /// more words were given.
  bool Shaped() const { return words.size() >= 2 || enumeration.size() >= 2; }
  /// An enumeration of one word: then words of that length fit, no phrase.
  bool OneWord() const { return enumeration.size() == 1 && words.empty(); }
};

/// The longest word an enumeration may give.
inline constexpr std::size_t kMaxEnumeratedWord = 99;

/// Reads a trimmed, lower-case pattern. A mistaken enumeration (not closed,
/// a length missing or zero, lengths that do not add up to the pattern's
/// letters, words that differ from the pattern's) gives a message naming
/// the fault.
Result<PhrasePattern> ParsePhrasePattern(std::string_view pattern);

}  // namespace lexoran
