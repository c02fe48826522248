#include "BatchStores.h"

#include <optional>

#include "StoreFiller.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }

// The mask compares letters in either case; it fits no other character to
// a pattern's letter.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

std::size_t PairSlot(char first, char second) {
  return static_cast<std::size_t>(first - 'a') * 26 + static_cast<std::size_t>(second - 'a');
}

}  // namespace

std::unique_ptr<TDic> BatchStores::NewStore() const {
  return std::make_unique<TDic>(dictionary_.AppDir(), dictionary_.GetPlatform());
}

TDic& BatchStores::For(const std::string& pattern, bool anagrams) {
  if (!dictionary_.Loaded) return dictionary_;
  if (pattern.find('*') == std::string::npos) {
    // A rearrangement has the pattern's length too.
    if (!byLengthMade_) SplitByLength();
    if (pattern.size() < byLength_.size() && byLength_[pattern.size()])
      return *byLength_[pattern.size()];
    return empty_;
  }
  // Rearrangements may begin and end with any letter.
  if (anagrams && TSearchAnagrams::CountSingleUnknowns(pattern) == 1) return dictionary_;
  const std::size_t n = pattern.size();
  if (n >= 2 && IsLetter(pattern[0]) && IsLetter(pattern[1]))
    return StoreOf(byStart_, false, pattern[0], pattern[1]);
  if (n >= 2 && IsLetter(pattern[n - 2]) && IsLetter(pattern[n - 1]))
    return StoreOf(byEnd_, true, pattern[n - 2], pattern[n - 1]);
  return dictionary_;
}

TDic& BatchStores::StoreOf(PairSplit& split, bool atEnd, char first, char second) {
  if (!split.made) SplitByPair(split, atEnd);
  auto& store = split.stores[PairSlot(first, second)];
  return store ? *store : empty_;
}

void BatchStores::SplitByLength() {
  byLengthMade_ = true;
  std::vector<std::optional<StoreFiller>> filling;
  dictionary_.StartRange('a', 1, 'z', static_cast<std::uint32_t>(dictionary_.MaxWordLength()));
  std::string_view word;
  bool a, f, c;
  while (dictionary_.NextWord(word, a, f, c)) {
    if (filling.size() <= word.size()) {
      filling.resize(word.size() + 1);
      byLength_.resize(word.size() + 1);
    }
    std::optional<StoreFiller>& to = filling[word.size()];
    if (!to) {
      byLength_[word.size()] = NewStore();
      to.emplace(*byLength_[word.size()]);
    }
    to->Add(word, a, f, c);
  }
  for (auto& to : filling)
    if (to) to->Finish();
}

void BatchStores::SplitByPair(PairSplit& split, bool atEnd) {
  split.made = true;
  std::array<std::optional<StoreFiller>, 26 * 26> filling;
  dictionary_.StartRange('a', 2, 'z', static_cast<std::uint32_t>(dictionary_.MaxWordLength()));
  std::string_view word;
  bool a, f, c;
  while (dictionary_.NextWord(word, a, f, c)) {
    const std::size_t n = word.size();
    // The range's words begin with a letter byte: the first is never folded.
    const char first = atEnd ? Folded(word[n - 2]) : word[0];
    const char second = Folded(atEnd ? word[n - 1] : word[1]);
    if (!IsLetter(first) || !IsLetter(second)) continue;
    const std::size_t slot = PairSlot(first, second);
    std::optional<StoreFiller>& to = filling[slot];
    if (!to) {
      split.stores[slot] = NewStore();
      to.emplace(*split.stores[slot]);
    }
    to->Add(word, a, f, c);
  }
  for (auto& to : filling)
    if (to) to->Finish();
}

}  // namespace lexoran
