#pragma once
// Near misses of a pattern that fits nothing: the words that would fit if
// one of its known positions (a letter or a class) allowed any letter,
// grouped by that position.

#include <cstddef>
#include <string>
#include <vector>

#include "ClassPattern.h"
#include "UDict.h"
#include "WordFilter.h"

namespace lexoran {

struct NearMissGroup {
  /// The freed position, from 1, counting the pattern's positions ('*'
  /// counts for none).
  std::size_t position = 0;
  /// In dictionary order, as a list shows them.
  std::vector<std::string> words;
};

/// The groups that hold words, by position. A word that fits the pattern
/// itself is no near miss; with '*' in the pattern a word may fit with
/// either of two positions freed and then comes in both groups. Words pass
/// `filter` as a search's words do. A pattern with '*' and more than about
/// two thousand known positions gets none.
std::vector<NearMissGroup> FindNearMisses(TDic& dic, const ClassPattern& pattern,
                                          const WordFilter& filter);

/// "Letter N changed:"
std::string NearMissHeading(std::size_t position);

}  // namespace lexoran
