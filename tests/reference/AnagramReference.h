#pragma once
// The one-missing-letter anagram search written out plainly, step by step
// as the algorithm is defined, with nothing shared and nothing fast: 26
// candidates, one range per distinct letter of each, every word from
// NextWord, a letter-set test, then the pool test that deletes each letter's
// first occurrence from a copy of the candidate. The fast searcher is
// checked against it (tests and the search fuzzer).

#include <string>
#include <string_view>
#include <vector>

#include "UDict.h"

namespace lexoran::reference {

inline bool IsAnagramByPool(const std::string& letters, std::string_view word) {
  std::string pool = letters;
  for (char c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    const std::size_t at = pool.find(c);
    if (at == std::string::npos) return false;
    pool.erase(at, 1);
  }
  return true;
}

inline void SortByExchanges(std::string& text) {
  for (bool exchanged = true; exchanged;) {
    exchanged = false;
    for (std::size_t i = 1; i < text.size(); ++i)
      if (text[i - 1] > text[i]) {
        std::swap(text[i - 1], text[i]);
        exchanged = true;
      }
  }
}

/// What FindWithOneMissing(pattern) lists on `dic`.
inline std::vector<std::string> OneMissingAnagrams(TDic& dic, std::string_view pattern) {
  std::vector<std::string> results;
  std::string known;
  for (char c : pattern) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c >= 'a' && c <= 'z') known += c;
  }
  for (char x = 'a'; x <= 'z'; ++x) {
    const std::string letters = known + x;
    std::string distinct;
    for (char c : letters)
      if (c >= 'a' && c <= 'z' && distinct.find(c) == std::string::npos) distinct += c;
    SortByExchanges(distinct);
    bool letterSet[256] = {};
    for (char c : letters) letterSet[static_cast<unsigned char>(c)] = true;
    if (!dic.Loaded) continue;
    const auto length = static_cast<std::uint32_t>(letters.size());
    for (char initial : distinct) {
      dic.StartRange(initial, length, initial, length);
      std::string_view word;
      bool abbreviation, foreign, capitalized;
      while (dic.NextWord(word, abbreviation, foreign, capitalized)) {
        if (abbreviation || foreign || capitalized) continue;
        bool inSet = true;
        for (char c : word) inSet = inSet && letterSet[static_cast<unsigned char>(c)];
        if (inSet && IsAnagramByPool(letters, word)) results.emplace_back(word);
      }
    }
  }
  return results;
}

}  // namespace lexoran::reference
