#pragma once
// A batch's copies of the dictionary's words, split three ways: by length,
// by their first two letters and by their last two. A pattern without '*'
// only ever meets words of its own length, one that begins with two letters
// only words that begin with them, and one that ends with two letters only
// words that end with them; so a batch of thousands of patterns walks a
// small store for each instead of the whole dictionary each time.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "UDict.h"

namespace lexoran {

class BatchStores {
 public:
  explicit BatchStores(TDic& dictionary) : dictionary_(dictionary) {}

  /// The store to search `pattern` (trimmed, lower-case, valid) in: it holds,
  /// in the dictionary's order and with their flags, every word that the
  /// search of that pattern can list, rearrangements included when
  /// `anagrams` is set. The dictionary itself when no smaller store does.
  /// A split is made on its first use, from one walk of the dictionary.
  TDic& For(const std::string& pattern, bool anagrams);

 private:
  // Stores by a pair of letters, 'aa' to 'zz'.
  struct PairSplit {
    bool made = false;
    std::array<std::unique_ptr<TDic>, 26 * 26> stores;
  };
  void SplitByLength();
  void SplitByPair(PairSplit& split, bool atEnd);
  TDic& StoreOf(PairSplit& split, bool atEnd, char first, char second);
  std::unique_ptr<TDic> NewStore() const;

  TDic& dictionary_;
  bool byLengthMade_ = false;
  std::vector<std::unique_ptr<TDic>> byLength_;
  PairSplit byStart_, byEnd_;
  TDic empty_;
};

}  // namespace lexoran
