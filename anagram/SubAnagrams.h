#pragma once
// The words a rack of letters can make: each letter used at most as often
// as the rack holds it, blanks standing for any letter, not all used.

#include <cstdint>

#include "LetterAnagrams.h"
#include "LetterPool.h"
#include "SearchView.h"
#include "UDict.h"

namespace lexoran {

/// Appends to `results` every word of `dic` of at least `minLength`
/// letters that `filter` admits and that `pool` can make: the longest
/// first, words of one length in dictionary order, a capitalized word with
/// its first letter raised.
void FindSubAnagrams(TDic& dic, const LetterPool& pool, const AnagramFilter& filter,
                     std::uint32_t minLength, ResultList& results);

}  // namespace lexoran
