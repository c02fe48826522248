#pragma once
// Anagram phrases: every way to split a pool of letters into at most N words
// of a dictionary.

#include "LetterAnagrams.h"
#include "LetterPool.h"
#include "SearchView.h"
#include "UDict.h"

namespace lexoran {

/// Appends to `results` every phrase of one to `maxWords` words that
/// `filter` admits and that together use exactly the letters of `pool`,
/// words separated by one space. Each phrase comes once: its words in
/// dictionary order (a word may come more than once), the phrases in
/// dictionary order of their words.
void FindPhraseAnagrams(TDic& dic, const LetterPool& pool, const AnagramFilter& filter,
                        unsigned maxWords, ResultList& results);

}  // namespace lexoran
