#pragma once
// `lexoran anagram`: the words, or phrases of up to N words, that use up
// the given letters.

#include <iosfwd>
#include <string>

#include "LetterAnagrams.h"
#include "UDict.h"

namespace lexoran {

/// The most words a phrase may be asked to have.
inline constexpr unsigned kMaxPhraseWords = 64;

struct AnagramRequest {
  std::string Letters;  ///< letters, '?' for any one letter, spaces passed over
  AnagramFilter Filter;
  unsigned Words = 1;  ///< at most this many words to a phrase
  std::string Fit;     ///< a pattern every word must fit too; empty: none
};

/// The request's letters and --fit pattern checked before any dictionary is
/// read: empty when they are fine, else the message (without the program's
/// name).
std::string CheckAnagramRequest(const AnagramRequest& request);

/// Writes the anagrams found in the loaded `dic`, one per line, to `out`.
/// Returns the exit status: 0 when any was found, 1 when none was ("No words
/// found" on `err`). Throws OutputFailed.
int RunAnagramCommand(TDic& dic, const AnagramRequest& request, std::ostream& out,
                      std::ostream& err);

}  // namespace lexoran
