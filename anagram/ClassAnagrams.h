#pragma once
// The rearrangements offered for a pattern with letter classes: its known
// letters, one letter out of each class and any one letter for each
// wildcard, in any order.

#include "ClassPattern.h"
#include "SearchView.h"
#include "UDict.h"

namespace lexoran {

/// Appends to `results`, in dictionary order, every unflagged word of
/// `dic` as long as the pattern's positions ('*' counts for none) that uses
/// its known letters, a letter of each of its classes and any letters for
/// its wildcards, each letter of the word used for one of them.
void FindClassAnagrams(TDic& dic, const ClassPattern& pattern, ResultList& results);

}  // namespace lexoran
