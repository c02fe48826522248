#include <string>

#include "Letters.h"
#include "Search.h"

namespace lexoran {

// The rules in their plainest form, kept as the reference that the tests
// and the fuzzer hold MaskMatcher to. The word search matches through
// MaskMatcher; the anagrams' pattern filter calls this one, but only for
// words that already use up the letters, so it stays simple rather than fast.
bool MatchesMask(std::string_view word, std::string_view mask) {
  // Iterative glob match remembering only the last '*': when the text after
  // a '*' fails, only that '*' needs to absorb one more character, since any
  // placement of earlier stars that fits could be replaced by this one. That
  // bounds the work by |word| * |mask|.
  std::size_t w = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starWord = 0;
  while (w < word.size()) {
    if (m < mask.size() && mask[m] == '*') {
      // A '?' met while a '*' is pending adds nothing: skip the rest of the
      // stretch of wildcards.
      while (m < mask.size() && (mask[m] == '*' || mask[m] == '?')) ++m;
      starMask = m;
      starWord = w;
      continue;
    }
    if (m < mask.size() && (mask[m] == '?' || UpperCase(mask[m]) == UpperCase(word[w]))) {
      ++m;
      ++w;
      continue;
    }
    if (starMask == std::string_view::npos) return false;
    m = starMask;
    w = ++starWord;
  }
  // The word is used up: only a trailing stretch that starts with '*' fits.
  if (m < mask.size() && mask[m] == '*')
    while (m < mask.size() && (mask[m] == '*' || mask[m] == '?')) ++m;
  return m == mask.size();
}

}  // namespace lexoran
