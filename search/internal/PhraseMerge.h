#pragma once
// Words and phrases in one list: the words as a search hands them on, in
// dictionary order, with the fitting phrases put in among them by their
// letters. Internal to the search library.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Letters.h"
#include "PhraseStore.h"
#include "SearchView.h"

namespace lexoran {

/// Compares a word as shown (its first letter perhaps raised) with a
/// phrase's letters, as dictionary order would place them. Inline: a merge
/// of every word calls it once a word.
inline int CompareWithoutCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(LowerCase(a[i]));
    const auto y = static_cast<unsigned char>(LowerCase(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

/// Where a phrase goes among words: before `word` (as shown) when its
/// `letters` come first without case, so a phrase that spells the word
/// comes after it. Most words tell by their first letter.
inline bool PhraseBefore(std::string_view letters, std::string_view word) {
  if (!letters.empty() && !word.empty()) {
    const auto have = static_cast<unsigned char>(LowerCase(letters[0]));
    const auto first = static_cast<unsigned char>(LowerCase(word[0]));
    if (have != first) return have < first;
  }
  return CompareWithoutCase(letters, word) < 0;
}

class MergedResults : public ResultList {
 public:
  /// `phrases` are entries of `store` in its order.
  MergedResults(ResultList& to, const PhraseStore& store, const std::vector<std::size_t>& phrases)
      : to_(to), store_(store), phrases_(phrases) {
    TakeNext();
  }

  void Clear() override {}
  void Add(std::string_view item) override;
  bool TakesLines() const override { return to_.TakesLines(); }
  void AddLines(std::string_view lines, std::size_t count) override;
  std::size_t Count() const override { return count_; }
  /// Puts in the phrases that come after every word.
  void Finish();

 private:
  // Puts in the phrases that come before `word`.
  void PhrasesBefore(std::string_view word);
  // Whether the next phrase comes before `word`.
  bool NextBefore(std::string_view word) const {
    return next_ != phrases_.size() && PhraseBefore(nextLetters_, word);
  }
  void TakeNext() {
    if (next_ < phrases_.size()) nextLetters_ = store_.Letters(phrases_[next_]);
  }

  ResultList& to_;
  const PhraseStore& store_;
  const std::vector<std::size_t>& phrases_;
  std::size_t next_ = 0;
  std::string_view nextLetters_;  // of phrases_[next_], while there is one
  std::size_t count_ = 0;
  std::string lines_;
};

}  // namespace lexoran
