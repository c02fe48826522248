#include "BatchStores.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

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

// A search's cost in walks of the whole dictionary: one that begins with a
// letter walks only that letter's words, about a 26th of them.
constexpr double kOneLetter = 1.0 / 26;
double WalksOf(const std::string& pattern) { return IsLetter(pattern[0]) ? kOneLetter : 1.0; }

// Appends words to a store being filled, each front-coded against the one
// added before, and counts what they take: the line, its end and its size
// byte.
struct Filling {
  TDic* store = nullptr;
  std::string prev;
  std::size_t bytes = 0;
  void Add(std::string_view word, bool a, bool f, bool c) {
    const std::string entry = PackEntry(prev, word, a, f, c);
    store->Entries.Add(entry);
    bytes += entry.size() + 2;
    prev.assign(word);
  }
};

}  // namespace

std::size_t BatchStores::Limit() {
  if (!limitKnown_) {
    limitKnown_ = true;
    if (limit_ == kMachineLimit) {
      const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
      const std::size_t free = pages > 0 && pageSize > 0
                                   ? static_cast<std::size_t>(pages) *
                                         static_cast<std::size_t>(pageSize)
                                   : 0;
      limit_ = std::min(dictionary_.Entries.Size(), free / 2);
    }
  }
  return limit_;
}

TDic& BatchStores::For(const std::string& pattern, bool anagrams) {
  if (!dictionary_.Loaded || pattern.empty()) return dictionary_;
  const double walks = WalksOf(pattern);
  if (pattern.find('*') == std::string::npos) {
    // A rearrangement has the pattern's length too.
    return Serve(byLength_[pattern.size()], Kind::Length, pattern.size(), 0, 0, walks);
  }
  // Rearrangements may begin and end with any letter.
  if (anagrams && TSearchAnagrams::CountSingleUnknowns(pattern) == 1) return dictionary_;
  const std::size_t n = pattern.size();
  if (n >= 2 && IsLetter(pattern[0]) && IsLetter(pattern[1]))
    return Serve(byStart_[PairSlot(pattern[0], pattern[1])], Kind::Start, 0, pattern[0],
                 pattern[1], walks);
  if (n >= 2 && IsLetter(pattern[n - 2]) && IsLetter(pattern[n - 1]))
    return Serve(byEnd_[PairSlot(pattern[n - 2], pattern[n - 1])], Kind::End, 0,
                 pattern[n - 2], pattern[n - 1], walks);
  return dictionary_;
}

TDic& BatchStores::Serve(Slot& slot, Kind kind, std::size_t length, char first, char second,
                         double walks) {
  if (!slot.made && !slot.refused) {
    // Making it walks the whole dictionary, or for a starting pair the
    // words of its first letter.
    const double cost = kind == Kind::Start ? kOneLetter : 1.0;
    if (slot.spent < cost || held_ >= Limit() || !Make(slot, kind, length, first, second)) {
      slot.spent += walks;
      return dictionary_;
    }
  }
  if (!slot.made) return dictionary_;
  return slot.store ? *slot.store : empty_;
}

bool BatchStores::Make(Slot& slot, Kind kind, std::size_t length, char first, char second) {
  auto store = std::make_unique<TDic>(dictionary_.AppDir(), dictionary_.GetPlatform());
  Filling to;
  to.store = store.get();
  const std::size_t room = Limit() - held_;
  if (kind == Kind::Length) {
    const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(length, UINT32_MAX));
    dictionary_.StartRange('a', n, 'z', n);
  } else {
    const auto longest = static_cast<std::uint32_t>(dictionary_.MaxWordLength());
    if (kind == Kind::Start)
      dictionary_.StartRange(first, 2, first, longest);
    else
      dictionary_.StartRange('a', 2, 'z', longest);
  }
  std::string_view word;
  bool a, f, c;
  while (dictionary_.NextWord(word, a, f, c)) {
    if (kind != Kind::Length) {
      const std::size_t n = word.size();
      // The range's words begin with a letter byte: the first is never folded.
      const char x = kind == Kind::Start ? word[0] : Folded(word[n - 2]);
      const char y = Folded(kind == Kind::Start ? word[1] : word[n - 1]);
      if (x != first || y != second) continue;
    }
    to.Add(word, a, f, c);
    if (to.bytes > room) {
      slot.refused = true;
      return false;
    }
  }
  slot.made = true;
  if (to.bytes == 0) return true;
  store->BuildIndex();
  store->Loaded = true;
  slot.store = std::move(store);
  held_ += to.bytes;
  return true;
}

}  // namespace lexoran
