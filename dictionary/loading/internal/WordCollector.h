#pragma once
// Gathers the distinct words of a plain text, then sorts and front-codes
// them. Internal to the loading library.
//
// Memory stays near the size of the result: while the words come in
// ascending order (a sorted word list) each is front-coded at once and
// nothing is sorted. From the first word out of order on, words are
// gathered up to a budget, then sorted and front-coded into a run of their
// own; the runs are merged at the end.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "EntryList.h"

namespace lexoran {

class WordCollector {
 public:
  /// `runBytes` bounds the words gathered unsorted (8 bytes a word of up to
  /// 12 letters, 16 and its letters a longer one); the sort takes as much
  /// again for its records.
  explicit WordCollector(std::size_t runBytes = kRunBytes) : runBytes_(runBytes) {}

  /// Adds the word in `text` (letters in either case); repeats are dropped.
  void Add(const char* text, std::size_t length);
  /// Adds a word of 1 to 12 letters given as its key (below).
  void AddKey(std::uint64_t key) {
    if (ascending_) {
      StreamKey(key);
      return;
    }
    // Most repeats in a text are near each other: a small table of recent
    // words drops them before they cost anything in the sort.
    std::uint64_t& seen = recent_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits)];
    if (seen == key) return;
    seen = key;
    short_.push_back(key);
    if (short_.size() > kThinOutShort && short_.size() > 2 * shortUnique_) SortShort();
    if ((gathered_ += sizeof(std::uint64_t)) > runBytes_) SpillRun();
  }
  /// The key of a word of 1 to 12 letters from its codes (1..26) gathered
  /// as key = key << 5 | code.
  static std::uint64_t KeyFromCodes(std::uint64_t codes, std::size_t length) {
    return codes << (5 * (kKeyLetters - length));
  }
  /// Letter i of a key.
  static char KeyLetter(std::uint64_t key, std::size_t i) {
    return static_cast<char>('a' - 1 + ((key >> (55 - 5 * i)) & 31));
  }
  static constexpr std::size_t kKeyLetters = 12;
  static constexpr std::size_t kRunBytes = std::size_t{256} << 20;
  /// Every word added, each once, sorted bytewise and packed with flags
  /// clear; leaves the collector empty.
  EntryList Finish();

 private:
  // A word's first 12 letters as 5-bit codes (1..26, 0 past the end), most
  // significant first: comparing keys compares those letters bytewise, a
  // shorter word first. A word of up to 12 letters is its key and nothing
  // else, which makes sorting most words a radix sort of 8-byte integers.
  struct Long {
    std::uint64_t key;
    std::uint32_t offset;  // of its letters in arena_
    std::uint32_t length;
  };
  // Entries built in a small buffer and handed to a list in batches.
  class Batch {
   public:
    /// Appends the entry of `header` and `n` letters, with its line end.
    void Put(EntryList& out, char header, const char* letters, std::size_t n);
    /// Appends the entry of `header` and the letters of `key` from `p` on.
    void PutKey(EntryList& out, char header, std::uint64_t key, std::size_t p, std::size_t n) {
      if (used_ + 2 + kKeyLetters > kSize) Flush(out);
      char* at = bytes_.data() + used_;
      *at++ = header;
      for (std::size_t i = p; i < n; ++i) *at++ = KeyLetter(key, i);
      *at++ = '\n';
      used_ = static_cast<std::size_t>(at - bytes_.data());
      ++lines_;
    }
    void Flush(EntryList& out);

   private:
    static constexpr std::size_t kSize = 1 << 16;
    std::vector<char> bytes_ = std::vector<char>(kSize);
    std::size_t used_ = 0, lines_ = 0;
  };
  std::string_view View(const Long& w) const { return {arena_.data() + w.offset, w.length}; }
  void Gather(const char* text, std::size_t length, std::uint64_t key);
  void StreamKey(std::uint64_t key);
  void StreamLong(const char* text, std::size_t length, std::uint64_t key);
  void EndAscending();
  void SortShort();
  void SortLong();
  void PackGathered(EntryList& out);
  void SpillRun();
  static void MergeRuns(std::vector<EntryList>& runs, EntryList& out);

  // While every word so far came in ascending order: the entries so far,
  // built in `lines_`, and the last word (its key; its letters when long).
  bool ascending_ = true;
  EntryList streamed_;
  Batch batch_;
  bool any_ = false;
  bool lastLong_ = false;
  std::uint64_t lastKey_ = 0;
  std::string last_, word_;

  // Past that: the words gathered since the last run, and the runs.
  std::size_t runBytes_;
  std::vector<EntryList> runs_;
  std::vector<std::uint64_t> short_;  // words of up to 12 letters
  std::vector<Long> long_;            // longer words
  std::vector<char> arena_;           // the longer words' letters, lower-cased
  static constexpr int kRecentBits = 12;
  static constexpr std::size_t kThinOutShort = std::size_t{8} << 20;  // keys
  std::array<std::uint64_t, std::size_t{1} << kRecentBits> recent_{};
  std::size_t shortUnique_ = 0;       // distinct words after the last sort
  std::size_t gathered_ = 0;          // bytes of the three above
};

}  // namespace lexoran
