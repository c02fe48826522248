#pragma once
// The phrases that fit a pattern: their letters, the breaks removed, fit it
// as a word's would, under the same filters; a pattern with breaks or an
// enumeration also fixes their shape.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ClassPattern.h"
#include "LevelOrder.h"
#include "PhrasePattern.h"
#include "PhraseStore.h"
#include "Result.h"
#include "WordFilter.h"

namespace lexoran {

class PhraseMatcher {
 public:
  /// Fails, with the search's message, for a pattern the word search
  /// would refuse (`classes` as the search reads them).
  static Result<PhraseMatcher> Make(const PhrasePattern& pattern, bool classes);
  /// Whether phrase `i` of `store` fits the pattern and passes `filter`.
  bool Fits(const PhraseStore& store, std::size_t i, const WordFilter& filter) const;
  /// The entries of `store` that may fit, by the letters the pattern
  /// begins with: none outside [first, second) does.
  std::pair<std::size_t, std::size_t> Range(const PhraseStore& store) const;
  /// The pattern's positions, '*' counting for none.
  std::size_t Positions() const;
  /// The same pattern with its position `position` (from 1, as Positions
  /// counts) allowing any letter; none when that position is no known one.
  std::optional<PhraseMatcher> Freed(std::size_t position) const;

 private:
  struct Impl;
  explicit PhraseMatcher(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

/// The entries of `store` that fit `pattern` and `filter`, in the store's
/// order (the order in which they merge with words).
std::vector<std::size_t> FittingPhrases(const PhraseStore& store, const PhraseMatcher& matcher,
                                        const WordFilter& filter);

/// The phrases that fit a pattern but for one known position, freed.
struct PhraseNearMisses {
  std::size_t position = 0;          ///< from 1, as PhraseMatcher::Positions counts
  std::vector<std::size_t> phrases;  ///< in the store's order
};

/// The groups that hold phrases, by position; a phrase that fits the
/// pattern itself is no near miss.
std::vector<PhraseNearMisses> FindPhraseNearMisses(const PhraseStore& store,
                                                   const PhraseMatcher& matcher,
                                                   const WordFilter& filter);

/// Phrase `i` as a list shows it: a capitalized phrase written in lower
/// case gets its first letter raised.
std::string ShownPhrase(const PhraseStore& store, std::size_t i);

/// For a caller with a pattern of its own ("??????? (3,4)", "(5,2,4)",
/// "?e? ?o?k", "p*e"): the phrases of `store` that fit it, as shown, with
/// `filter` (by default every phrase, names and all); the message for a
/// mistaken pattern.
Result<std::vector<std::string>> FindPhrases(const PhraseStore& store, std::string_view pattern,
                                             bool classes = false);
Result<std::vector<std::string>> FindPhrases(const PhraseStore& store, std::string_view pattern,
                                             bool classes, const WordFilter& filter);

/// Hands `words` (a search's, in dictionary order) and `phrases` (entries
/// of `store`, in its order) on to `to` as one list: by their letters, or,
/// as `choice` asks, by level (a word's from `levels` of `levelDic`, a
/// phrase's its own), letter order kept within a level.
void PutWordsAndPhrases(TDic& levelDic, const WordLevels& levels, const LevelChoice& choice,
                        const HeldResults& words, const PhraseStore& store,
                        const std::vector<std::size_t>& phrases, ResultList& to);

}  // namespace lexoran
