#include "BatchStores.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "Letters.h"
#include "LinuxCalls.h"
#include "RangeWalk.h"
#include "Search.h"
#include "ShownWords.h"
#include "StoreFiller.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

std::size_t PairSlot(char first, char second) {
  return static_cast<std::size_t>(first - 'a') * 26 + static_cast<std::size_t>(second - 'a');
}


// A store being filled.
struct Filling {
  std::unique_ptr<TDic> store;
  std::optional<StoreFiller> filler;
  void Add(std::string_view word, bool a, bool f, bool c) { filler->Add(word, a, f, c); }
};

}  // namespace

std::size_t BatchStores::Limit() {
  if (!limitKnown_) {
    limitKnown_ = true;
    if (limit_ == kMachineLimit) {
      limit_ = std::min(dictionary_.Entries.Size(), FreeMemoryBytes() / 2);
    }
  }
  return limit_;
}

bool BatchStores::Serves(const std::string& pattern, bool nearMisses) {
  return IsValidPattern(pattern) && !(nearMisses && pattern.find('*') != std::string::npos);
}

TDic& BatchStores::For(const std::string& pattern, bool anagrams) {
  // The search of the pattern before, in the dictionary itself, ends here.
  if (timed_) {
    const double spent = std::chrono::duration<double>(clock_() - since_).count();
    const auto k = static_cast<std::size_t>(timedKind_);
    timed_->spent += spent;
    kindSpent_[k] += spent;
    kindSeconds_[k] += spent;
    ++kindSearches_[k];
    timed_ = nullptr;
  }
  ++asked_;
  TDic& store = Choose(pattern, anagrams);
  since_ = clock_();
  return store;
}

TDic& BatchStores::Choose(const std::string& pattern, bool anagrams) {
  if (!dictionary_.Loaded || pattern.empty()) return dictionary_;
  if (pattern.find('*') == std::string::npos) {
    // A rearrangement has the pattern's length too.
    return Serve(byLength_[pattern.size()], Kind::Length, pattern.size(), 0, 0);
  }
  // Rearrangements may begin and end with any letter.
  if (anagrams && TSearchAnagrams::CountSingleUnknowns(pattern) == 1) return dictionary_;
  const std::size_t n = pattern.size();
  if (n >= 2 && IsLowerLetter(pattern[0]) && IsLowerLetter(pattern[1]))
    return Serve(byStart_[PairSlot(pattern[0], pattern[1])], Kind::Start, 0, pattern[0],
                 pattern[1]);
  if (n >= 2 && IsLowerLetter(pattern[n - 2]) && IsLowerLetter(pattern[n - 1]))
    return Serve(byEnd_[PairSlot(pattern[n - 2], pattern[n - 1])], Kind::End, 0,
                 pattern[n - 2], pattern[n - 1]);
  return dictionary_;
}

bool BatchStores::Fits(const Slot& slot) {
  return !slot.sized || slot.bytes <= Limit() - held_;
}

// The bytes a walk that makes copies of a kind goes through: the whole
// dictionary, or for a starting pair its first letter's words.
double BatchStores::BytesWalked(Kind kind, char first) const {
  const double all = static_cast<double>(dictionary_.Entries.Size());
  if (kind != Kind::Start) return all;
  const auto& start = dictionary_.LetterStart();
  const double count = std::max(1.0, static_cast<double>(start[26]));
  const std::size_t l = static_cast<std::size_t>(first - 'a');
  return all * static_cast<double>(start[l + 1] - start[l]) / count;
}

double BatchStores::MakingCost(const Slot& slot, Kind kind, char first) const {
  const double walks = slot.sized ? 1 : 2;
  return (makingRate_ > 0 ? makingRate_ : kMakingRate) * BytesWalked(kind, first) * walks;
}

bool BatchStores::Repays(const Slot& slot, Kind kind, char first) const {
  const auto k = static_cast<std::size_t>(kind);
  const double cost = MakingCost(slot, kind, first);
  if (!leftKnown_) return kindSpent_[k] >= cost;
  if (kindSearches_[k] == 0 || asked_ == 0) return false;
  const double share = static_cast<double>(kindAsked_[k]) / static_cast<double>(asked_);
  const double search = kindSeconds_[k] / static_cast<double>(kindSearches_[k]);
  return share * static_cast<double>(left_) * search / 2 >= cost;
}

TDic& BatchStores::Serve(Slot& slot, Kind kind, std::size_t length, char first, char second) {
  ++kindAsked_[static_cast<std::size_t>(kind)];
  if (!slot.made) {
    // Without a count of the patterns to come, what the searches of this
    // kind spent bounds what copies that never pay waste.
    bool made = false;
    if (slot.spent > 0 && Repays(slot, kind, first) && Fits(slot) && held_ < Limit()) {
      const double walks = slot.sized ? 1 : 2;
      const Clock::time_point begun = clock_();
      made = Make(slot, kind, length, first, second);
      const double took = std::chrono::duration<double>(clock_() - begun).count();
      makingRate_ = took / std::max(1.0, BytesWalked(kind, first) * walks);
    }
    if (!made) {
      timed_ = &slot;
      timedKind_ = kind;
      return dictionary_;
    }
  }
  return slot.store ? *slot.store : empty_;
}

// The walk that fills a copy fills at once the other copies of its kind
// that patterns have asked for and that the same walk passes.
struct BatchStores::Walk {
  struct Candidate {
    Slot* slot;
    std::size_t bytes = 0, words = 0;  // what it would hold
    std::string prev;                  // the word it would take last
    Filling filling;
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  Kind kind = Kind::Length;
  // The first copy of a kind learns what every copy of that kind that its
  // walk passes would hold, in a walk of its own.
  bool sizing = false;
  std::vector<Candidate> candidates;  // the copy asked for first
  // Where each word goes, by its length from `low` on or by its pair of
  // letters: an index into `candidates`, or kNone.
  std::vector<std::size_t> route;
  std::size_t low = 0;
  char rangeFirst = 'a', rangeLast = 'z';
  std::uint32_t rangeLow = 2, rangeHigh = 0;

  std::size_t Add(Slot& s) {
    candidates.emplace_back().slot = &s;
    return candidates.size() - 1;
  }

  // Hands each word of the range that some search of the batch could list
  // to the candidate it goes to, if any.
  template <class Take>
  void Run(TDic& dictionary, std::uint8_t shownFlags, Take&& take) {
    dictionary.StartRange(rangeFirst, rangeLow, rangeLast, rangeHigh);
    dictionary.ForEachWordIf(
        [&](std::string_view, std::uint8_t header) { return FlagsShown(header, shownFlags); },
        [&](std::string_view word, std::uint8_t header) {
          std::size_t to = 0;
          if (kind == Kind::Length) {
            if (!route.empty()) {
              const std::size_t i = word.size() - low;
              to = i < route.size() ? route[i] : kNone;
            }
          } else {
            const std::size_t n = word.size();
            // The range's words begin with a letter byte: the first is never folded.
            // The mask compares letters in either case; it fits no other
            // character to a pattern's letter.
            const char x = kind == Kind::Start ? word[0] : LowerCase(word[n - 2]);
            const char y = LowerCase(kind == Kind::Start ? word[1] : word[n - 1]);
            to = IsLowerLetter(x) && IsLowerLetter(y) ? route[PairSlot(x, y)] : kNone;
          }
          if (to != kNone) take(candidates[to], word, header);
        });
  }
};

BatchStores::Walk BatchStores::PlanWalk(Slot& slot, Kind kind, std::size_t length, char first,
                                        char second) {
  Walk walk;
  walk.kind = kind;
  walk.sizing = !slot.sized;
  // Sizing, every copy of the kind the walk passes: the room then goes to
  // the copies that save the most walks for each byte, and none is walked
  // for again to learn that it cannot fit.
  auto wanted = [&](const Slot& s) {
    return &s == &slot || (walk.sizing ? !s.made : !s.made && s.spent > 0 && Fits(s));
  };
  walk.Add(slot);
  std::size_t low = length, high = length;
  const auto longest = static_cast<std::uint32_t>(std::max(dictionary_.MaxWordLength(), 0));
  walk.rangeHigh = longest;
  if (kind == Kind::Length) {
    // No word comes near this length; a longer pattern has a walk of its own.
    constexpr std::size_t kSharedLengths = 1024;
    if (length < kSharedLengths) {
      if (walk.sizing)
        for (std::size_t n = 1; n <= std::min<std::size_t>(longest, kSharedLengths - 1); ++n)
          byLength_[n];
      for (auto& [n, s] : byLength_) {
        if (n >= kSharedLengths || !wanted(s)) continue;
        low = std::min(low, n);
        high = std::max(high, n);
      }
      walk.route.assign(high - low + 1, Walk::kNone);
      walk.route[length - low] = 0;
      for (auto& [n, s] : byLength_)
        if (n < kSharedLengths && &s != &slot && wanted(s)) walk.route[n - low] = walk.Add(s);
    }
    const auto bound = [](std::size_t n) {
      return static_cast<std::uint32_t>(std::min<std::size_t>(n, UINT32_MAX));
    };
    walk.low = low;
    walk.rangeLow = bound(low);
    walk.rangeHigh = bound(high);
  } else {
    auto& slots = kind == Kind::Start ? byStart_ : byEnd_;
    walk.route.assign(slots.size(), Walk::kNone);
    walk.route[PairSlot(first, second)] = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
      if (kind == Kind::Start && i / 26 != static_cast<std::size_t>(first - 'a')) continue;
      if (&slots[i] != &slot && wanted(slots[i])) walk.route[i] = walk.Add(slots[i]);
    }
    if (kind == Kind::Start) walk.rangeFirst = walk.rangeLast = first;
  }
  return walk;
}

bool BatchStores::GiveRoom(Walk& walk) {
  // Where the patterns left are known to repay copies, the room goes to
  // every copy the sizing walk sized, asked for yet or not, that they are
  // expected to ask for: one fill then serves the rest of the batch, where
  // copy after copy would each take a walk. Patterns drawn from the words
  // ask for a copy about as often as it holds words; filling one that no
  // pattern will ask for costs a little for each word.
  const auto kind = static_cast<std::size_t>(walk.kind);
  const double entries = std::max(1.0, static_cast<double>(dictionary_.LetterStart()[26]));
  const double asksForEachWord = asked_ == 0 ? 0
                                             : static_cast<double>(kindAsked_[kind]) /
                                                   static_cast<double>(asked_) *
                                                   static_cast<double>(left_) / entries;
  const auto expected = [&](const Slot& s) {
    return s.words == 0 || static_cast<double>(s.words) * asksForEachWord >= 1;
  };
  // The copies asked for go first, those whose patterns spent the most for
  // each byte ahead; then those not asked for yet, the most words for each
  // byte ahead; ties in the walk's order. An empty copy takes no room.
  std::vector<std::tuple<bool, double, Walk::Candidate*>> order;
  for (auto& k : walk.candidates) {
    const Slot& s = *k.slot;
    if (&k == &walk.candidates[0] || (!s.made && s.spent > 0 && Fits(s)) ||
        (leftKnown_ && expected(s))) {
      const double worth = s.spent > 0 ? s.spent : static_cast<double>(s.words);
      const double bytes = static_cast<double>(s.bytes);
      order.emplace_back(s.spent <= 0, s.bytes == 0 ? -HUGE_VAL : -worth / bytes, &k);
    }
  }
  std::sort(order.begin(), order.end());
  std::size_t room = Limit() - held_;
  bool any = false;
  for (const auto& [unasked, perByte, k] : order) {
    Slot& s = *k->slot;
    if (s.bytes > room) continue;
    room -= s.bytes;
    held_ += s.bytes;
    s.made = any = true;
    if (s.words == 0) continue;
    k->filling.store = std::make_unique<TDic>(dictionary_.AppDir(), dictionary_.GetPlatform());
    k->filling.filler.emplace(*k->filling.store);
    // Its exact size: the lines with the room the last one's append asks,
    // and a size byte each.
    k->filling.store->Entries.Reserve(s.bytes - s.words + 2, s.words);
  }
  return any;
}

bool BatchStores::Make(Slot& slot, Kind kind, std::size_t length, char first, char second) {
  Walk walk = PlanWalk(slot, kind, length, first, second);
  if (walk.sizing) {
    walk.Run(dictionary_, shownFlags_, [](Walk::Candidate& k, std::string_view word, std::uint8_t) {
      // The header, the suffix, the line end and the size byte.
      k.bytes += 3 + word.size() - SharedLetters(k.prev, word);
      ++k.words;
      k.prev.assign(word);
    });
    for (auto& k : walk.candidates) {
      k.slot->bytes = k.bytes;
      k.slot->words = k.words;
      k.slot->sized = true;
    }
  }
  if (!GiveRoom(walk)) return false;
  walk.Run(dictionary_, shownFlags_,
           [](Walk::Candidate& k, std::string_view word, std::uint8_t header) {
             if (k.filling.store)
               k.filling.Add(word, header & kAbbreviationBit, header & kForeignBit,
                             header & kCapitalizedBit);
           });
  auto& spent = kindSpent_[static_cast<std::size_t>(kind)];
  for (auto& k : walk.candidates) {
    if (k.slot->made) spent = std::max(0.0, spent - k.slot->spent);
    if (!k.filling.store) continue;
    k.filling.filler->Finish();
    k.slot->store = std::move(k.filling.store);
  }
  return slot.made;
}

}  // namespace lexoran
