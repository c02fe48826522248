#pragma once
// A word's meanings as the window and the command line show them.

#include <cstddef>
#include <string>
#include <string_view>

#include "WordNet.h"

namespace lexoran {

/// Every sense, grouped by lemma and part of speech:
///   oranges: see orange
///   noun
///     1. orange: round yellow to orange fruit of any of several citrus trees
/// A lemma other than the word opens with "WORD: see LEMMA", the word's
/// own with the word alone; a blank line between lemmas. Each line ends
/// with '\n'. A word with no senses gives NoMeaningText's line.
std::string MeaningsText(const Meanings& meanings);

/// "No meaning found for 'WORD'."
std::string NoMeaningText(std::string_view word);

/// A gloss without its examples: up to the first "; \"" or '"'.
std::string_view Definition(std::string_view gloss);

/// The first `lines` senses as "noun: definition", one a line (no '\n'
/// after the last), each cut to `width` characters with "..." at its end.
/// Empty for a word with no senses.
std::string SenseSummary(const Meanings& meanings, std::size_t lines = 3,
                         std::size_t width = 80);

/// The definition of the first sense; empty when there is none.
std::string FirstDefinition(const Meanings& meanings);

}  // namespace lexoran
