#include "LetterAnagrams.h"

#include <algorithm>

#include "RangeWalk.h"

namespace lexoran {

void FindLetterAnagrams(TDic& dic, const LetterPool& pool, const AnagramFilter& filter,
                        std::string_view mask, ResultList& results) {
  if (pool.Size == 0 || !dic.Loaded) return;
  // Without blanks every word begins with one of the pool's letters: the
  // range runs from the first of them to the last.
  char first = 'a', last = 'z';
  if (pool.Blanks == 0) {
    while (pool.Counts[static_cast<unsigned>(first - 'a')] == 0) ++first;
    while (pool.Counts[static_cast<unsigned>(last - 'a')] == 0) --last;
  }
  dic.StartRange(first, pool.Size, last, pool.Size);
  // The letter-count test runs inside the walk, so that a word it rejects
  // costs no more than its decoding.
  auto accept = [&](std::string_view word, std::uint8_t header) {
    std::uint32_t used[26] = {};
    std::uint32_t blanksUsed;
    return pool.Fits(word, used, blanksUsed) && filter.Admits(header) && !filter.Excludes(word) &&
           (mask.empty() || MatchesMask(word, mask));
  };
  std::string_view word;
  bool a, f, c;
  std::string shown;
  while (dic.NextWordIf(accept, word, a, f, c)) results.Add(ShownWord(word, c, shown));
}

}  // namespace lexoran
