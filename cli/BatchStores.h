#pragma once
// A batch's copies of some of the dictionary's words: those of one length,
// those that begin with one pair of letters, or those that end with one. A
// pattern without '*' only ever meets words of its own length, one that
// begins with two letters only words that begin with them, and one that
// ends with two letters only words that end with them; so a batch that asks
// many such patterns walks a small store for each instead of the whole
// dictionary each time.
//
// A copy costs a walk of the words it is made from to size it (the first of
// its kind) and one to fill it, so copies of a kind are made only when the
// patterns still to come are expected to repay that: where the batch knows
// how many are left, once that many, as many of this kind as so far and
// searched in half the time a search in the dictionary took, would save as
// long as making the copies takes; where it does not, once the searches of
// that kind's patterns in the dictionary have taken that long. Both are
// timed as the batch goes, the making by every copy made (until the first,
// at a rate measured beforehand). A batch of a few patterns makes none, and
// no batch spends much more than twice what it would have spent without
// copies. The walk that makes one copy makes the others of its kind on the
// way: those asked for, and where the batch knows how many patterns are
// left, those they are expected to ask for, taking patterns to ask for a
// copy as often as it holds words. A copy holds only the words the batch's
// searches may list. All copies together hold no more than the
// dictionary's size, nor more than half the memory the machine has free:
// the room goes to the copies whose patterns have cost the most time for
// each byte they take, then to those with the most words for each byte,
// and the patterns of those left out are searched in the dictionary.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "EntryCodec.h"
#include "UDict.h"

namespace lexoran {

class BatchStores {
 public:
  /// `memoryLimit`: the most the copies may hold together, in bytes; by
  /// default the smaller of the dictionary's size and half the free memory.
  /// `shownFlags`: the flags the batch's searches let through
  /// (AllowedFlags); the copies leave out the words none of them lists.
  explicit BatchStores(TDic& dictionary, std::size_t memoryLimit = kMachineLimit,
                       std::uint8_t shownFlags = kFlagBits)
      : dictionary_(dictionary), limit_(memoryLimit), shownFlags_(shownFlags) {}

  static constexpr std::size_t kMachineLimit = static_cast<std::size_t>(-1);

  /// Whether a copy may serve the search of `pattern` (trimmed, lower
  /// case), and its near misses when `nearMisses`: a pattern of letters and
  /// unknown letters meets only words of its own length, or of its first or
  /// last two letters, which its copy holds all of; letters to include and
  /// length limits only narrow that. A class may stand where those letters
  /// would be, and the near misses of a pattern with '*' free one of the
  /// letters its copy is chosen by: both meet words no copy of theirs
  /// holds, and are searched in the dictionary. For is asked only for the
  /// patterns served.
  static bool Serves(const std::string& pattern, bool nearMisses);

  /// The store to search `pattern` (trimmed, lower-case, served) in: it holds,
  /// in the dictionary's order and with their flags, every word that the
  /// search of that pattern can list, rearrangements included when
  /// `anagrams` is set. The dictionary itself when no smaller store is made
  /// (yet) for it.
  TDic& For(const std::string& pattern, bool anagrams);

  /// The patterns the batch holds after the one For is asked for next,
  /// where it knows.
  void PatternsLeft(std::size_t count) {
    left_ = count;
    leftKnown_ = true;
  }

  /// What the copies made so far hold, in bytes.
  std::size_t BytesHeld() const { return held_; }

  using Clock = std::chrono::steady_clock;
  /// The clock the searches and the making of copies are timed by.
  void UseClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }
  /// What making the first copy of a kind is taken to cost before any copy
  /// was made: seconds per byte of the dictionary, for each of its walks,
  /// as a batch of crossword patterns measured it on the bundled
  /// dictionary (14 ms for a sizing walk and a fill of its 1.5 MB).
  static constexpr double kMakingRate = 4.7e-9;

 private:
  // One copy: the words of one length or of one pair of letters.
  struct Slot {
    double spent = 0;  // the seconds its patterns took in the dictionary
    bool made = false;
    bool sized = false;     // `bytes` is known
    std::size_t bytes = 0;  // what it holds, or would hold
    std::size_t words = 0;
    std::unique_ptr<TDic> store;
  };
  enum class Kind { Length, Start, End };

  // The copies one walk of the dictionary sizes or fills together
  // (BatchStores.cpp).
  struct Walk;

  TDic& Choose(const std::string& pattern, bool anagrams);
  TDic& Serve(Slot& slot, Kind kind, std::size_t length, char first, char second);
  bool Fits(const Slot& slot);
  bool Make(Slot& slot, Kind kind, std::size_t length, char first, char second);
  // The copies the walk that makes `slot` makes too, and the range it walks.
  Walk PlanWalk(Slot& slot, Kind kind, std::size_t length, char first, char second);
  // Gives the room to the copies that save the most walks for each byte;
  // false when none is given any.
  bool GiveRoom(Walk& walk);
  // The seconds making the copies `slot` would be made with takes, as
  // measured so far.
  double MakingCost(const Slot& slot, Kind kind, char first) const;
  // Whether the copies `slot` would be made with are expected to repay
  // making them.
  bool Repays(const Slot& slot, Kind kind, char first) const;
  double BytesWalked(Kind kind, char first) const;
  std::size_t Limit();

  TDic& dictionary_;
  std::size_t limit_;
  std::uint8_t shownFlags_;
  bool limitKnown_ = false;
  std::size_t held_ = 0;
  // The slot whose pattern the dictionary itself was given last, timed
  // until the next pattern comes; what each kind's slots not made yet have
  // spent together; and what making copies takes, in seconds per byte of
  // the dictionary walked, for each walk.
  Slot* timed_ = nullptr;
  Kind timedKind_ = Kind::Length;
  Clock::time_point since_;
  std::function<Clock::time_point()> clock_ = [] { return Clock::now(); };
  std::array<double, 3> kindSpent_{};
  // Of each kind: the patterns asked for, and the searches in the
  // dictionary timed and their seconds; the patterns asked for of any kind.
  std::array<std::size_t, 3> kindAsked_{}, kindSearches_{};
  std::array<double, 3> kindSeconds_{};
  std::size_t asked_ = 0;
  std::size_t left_ = 0;
  bool leftKnown_ = false;
  double makingRate_ = 0;
  std::unordered_map<std::size_t, Slot> byLength_;
  std::array<Slot, 26 * 26> byStart_, byEnd_;
  TDic empty_;
};

}  // namespace lexoran
