#include "USearchAnagrams.h"

#include <utility>

namespace lexoran {
namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
}  // namespace

void TSearchAnagrams::OfferAnagrams(const std::string& pattern,
                                    std::vector<std::string>& results) {
  if (!results.empty()) return;
  if (CountSingleUnknowns(pattern) != 1) return;
  if (!platform_ || !platform_->Confirm(kAnagramQuestion)) return;
  FindWithOneMissing(pattern, results);
}

int TSearchAnagrams::CountSingleUnknowns(std::string_view pattern) {
  int count = 0;
  for (char c : pattern)
    if (c != '*' && !IsLower(c)) ++count;
  return count;
}

void TSearchAnagrams::FindWithOneMissing(const std::string& pattern,
                                         std::vector<std::string>& results) {
  results.clear();
  std::string known;
  for (char c : pattern) {
    c = Lower(c);
    if (IsLower(c)) known += c;
  }
  std::string candidate = known + 'a';
  for (char x = 'a'; x <= 'z'; ++x) {
    candidate.back() = x;
    SearchCandidate(candidate, results);
  }
}

void TSearchAnagrams::SearchCandidate(const std::string& candidate,
                                      std::vector<std::string>& results) {
  const auto length = static_cast<std::uint32_t>(candidate.size());
  Prepare(candidate, length, length);
  if (!dictionary_.Loaded) return;
  std::string_view word;
  while (NextAnagram(dictionary_, word)) results.emplace_back(word);
}

void TSearchAnagrams::Prepare(const std::string& word, std::uint32_t minLength,
                              std::uint32_t maxLength) {
  Word = word;
  WordLength = static_cast<std::uint32_t>(word.size());
  MinLength = minLength;
  MaxLength = maxLength;
  Letters = word;
  for (char& c : Letters) c = Lower(c);
  Distinct.clear();
  for (char c : Letters)
    if (IsLower(c) && Distinct.find(c) == std::string::npos) Distinct += c;
  SortLetters(Distinct);
  DistinctCount = static_cast<std::uint16_t>(Distinct.size());
  LetterSet.reset();
  letterCounts_.fill(0);
  for (char c : Letters) {
    LetterSet.set(static_cast<unsigned char>(c));
    ++letterCounts_[static_cast<unsigned char>(c)];
  }
  DistinctPos = 1;
  enumerating_ = nullptr;
  if (dictionary_.Loaded && DistinctCount > 0) {
    dictionary_.StartRange(Distinct[0], MinLength, Distinct[0], MaxLength);
    enumerating_ = &dictionary_;
  }
}

bool TSearchAnagrams::NextAnagram(TDic& dic, std::string_view& word) {
  if (DistinctPos > DistinctCount) return false;
  if (enumerating_ != &dic) {
    // Prepare opened its range on the searcher's own dictionary; another
    // store starts from the first distinct letter too.
    dic.StartRange(Distinct[DistinctPos - 1], MinLength, Distinct[DistinctPos - 1], MaxLength);
    enumerating_ = &dic;
  }
  while (DistinctPos <= DistinctCount) {
    for (;;) {
      word = NextCandidate();
      if (word.empty()) break;
      if (IsAnagram(word)) return true;
    }
    ++DistinctPos;
    if (DistinctPos <= DistinctCount)
      dic.StartRange(Distinct[DistinctPos - 1], MinLength, Distinct[DistinctPos - 1], MaxLength);
  }
  return false;
}

std::string_view TSearchAnagrams::NextCandidate() {
  if (!enumerating_) return {};
  std::string_view word;
  bool abbreviation, foreign, capitalized;
  while (enumerating_->NextWord(word, abbreviation, foreign, capitalized)) {
    if (abbreviation || foreign || capitalized) continue;
    bool inSet = true;
    for (char c : word)
      if (!LetterSet.test(static_cast<unsigned char>(c))) {
        inSet = false;
        break;
      }
    if (inSet) return word;
  }
  return {};
}

bool TSearchAnagrams::IsAnagram(std::string_view word) const {
  // The pool as counts per byte: the same answer as deleting each letter's
  // first occurrence from a copy, without copying.
  std::array<std::uint32_t, 256> pool = letterCounts_;
  for (char c : word) {
    auto& left = pool[static_cast<unsigned char>(Lower(c))];
    if (left == 0) return false;
    --left;
  }
  return true;
}

void TSearchAnagrams::SortLetters(std::string& text) {
  // Counting sort: same order as exchanging neighbours, in linear time.
  std::array<std::size_t, 256> counts{};
  for (char c : text) ++counts[static_cast<unsigned char>(c)];
  std::size_t at = 0;
  for (std::size_t b = 0; b < 256; ++b)
    for (std::size_t k = 0; k < counts[b]; ++k) text[at++] = static_cast<char>(b);
}

}  // namespace lexoran
