#include "BatchStores.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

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

// A search's cost in walks of the whole dictionary: one that begins with a
// letter walks only that letter's words, about a 26th of them.
constexpr double kOneLetter = 1.0 / 26;
double WalksOf(const std::string& pattern) { return IsLetter(pattern[0]) ? kOneLetter : 1.0; }

// A store being filled, and what its words take: their lines and a size
// byte each.
struct Filling {
  std::unique_ptr<TDic> store;
  std::optional<StoreFiller> filler;
  std::size_t words = 0;
  std::size_t bytes = 0;
  void Add(std::string_view word, bool a, bool f, bool c) {
    filler->Add(word, a, f, c);
    ++words;
    bytes = store->Entries.Size() + words;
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
  // The walk that fills this copy fills at once the other copies of its
  // kind that patterns have asked for and that the same walk passes.
  struct Candidate {
    Slot* slot;
    Filling filling;
  };
  std::vector<Candidate> candidates;
  // Where each word goes, by its length from `low` on or by its pair of
  // letters: an index into `candidates`, or none.
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::size_t> route;
  auto add = [&](Slot& s) {
    Filling& filling = candidates.emplace_back(Candidate{&s, {}}).filling;
    filling.store = std::make_unique<TDic>(dictionary_.AppDir(), dictionary_.GetPlatform());
    filling.filler.emplace(*filling.store);
    return candidates.size() - 1;
  };
  auto asked = [&](const Slot& s) {
    return &s != &slot && !s.made && !s.refused && s.spent > 0;
  };
  add(slot);
  std::size_t low = length, high = length;
  if (kind == Kind::Length) {
    // No word comes near this length; a longer pattern has a walk of its own.
    constexpr std::size_t kSharedLengths = 1024;
    if (length < kSharedLengths) {
      for (auto& [n, s] : byLength_) {
        if (n >= kSharedLengths || !asked(s)) continue;
        low = std::min(low, n);
        high = std::max(high, n);
      }
      route.assign(high - low + 1, kNone);
      route[length - low] = 0;
      for (auto& [n, s] : byLength_)
        if (n < kSharedLengths && asked(s)) route[n - low] = add(s);
    }
    const auto bound = [](std::size_t n) {
      return static_cast<std::uint32_t>(std::min<std::size_t>(n, UINT32_MAX));
    };
    dictionary_.StartRange('a', bound(low), 'z', bound(high));
  } else {
    auto& slots = kind == Kind::Start ? byStart_ : byEnd_;
    route.assign(slots.size(), kNone);
    route[PairSlot(first, second)] = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (kind == Kind::Start && i / 26 != static_cast<std::size_t>(first - 'a')) continue;
      if (asked(slots[i])) route[i] = add(slots[i]);
    }
    const auto longest = static_cast<std::uint32_t>(dictionary_.MaxWordLength());
    if (kind == Kind::Start)
      dictionary_.StartRange(first, 2, first, longest);
    else
      dictionary_.StartRange('a', 2, 'z', longest);
  }

  const std::size_t room = Limit() - held_;
  std::size_t bytes = 0;
  std::string_view word;
  bool a, f, c;
  while (dictionary_.NextWord(word, a, f, c)) {
    std::size_t to = 0;
    if (kind == Kind::Length) {
      if (!route.empty()) {
        const std::size_t i = word.size() - low;
        to = i < route.size() ? route[i] : kNone;
      }
    } else {
      const std::size_t n = word.size();
      // The range's words begin with a letter byte: the first is never folded.
      const char x = kind == Kind::Start ? word[0] : Folded(word[n - 2]);
      const char y = Folded(kind == Kind::Start ? word[1] : word[n - 1]);
      to = IsLetter(x) && IsLetter(y) ? route[PairSlot(x, y)] : kNone;
    }
    if (to == kNone || !candidates[to].filling.store) continue;
    Filling& filling = candidates[to].filling;
    const std::size_t before = filling.bytes;
    filling.Add(word, a, f, c);
    bytes += filling.bytes - before;
    if (bytes <= room) continue;
    // Too much at once: the copies fewest patterns asked for are left for
    // a walk of their own, until the rest fit; this one is kept to the last.
    std::vector<std::size_t> order;
    for (std::size_t i = 1; i < candidates.size(); ++i)
      if (candidates[i].filling.store) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return candidates[x].slot->spent < candidates[y].slot->spent;
    });
    order.push_back(0);
    for (const std::size_t i : order) {
      if (bytes <= room) break;
      bytes -= candidates[i].filling.bytes;
      candidates[i].filling.filler.reset();
      candidates[i].filling.store.reset();
    }
    if (!candidates[0].filling.store) {
      // Even alone it would not fit: searched in the dictionary from now on.
      slot.refused = true;
      return false;
    }
  }
  for (auto& candidate : candidates) {
    if (!candidate.filling.store) continue;
    candidate.slot->made = true;
    if (candidate.filling.bytes == 0) continue;
    candidate.filling.filler->Finish();
    candidate.slot->store = std::move(candidate.filling.store);
  }
  held_ += bytes;
  return true;
}

}  // namespace lexoran
