#pragma once
// The words of a search by level, taken as the walk finds them, each with
// its entry's level. Ordered by level, they are gathered in a buffer of
// lines per level, so that the list comes out commonest first without a
// sort; otherwise they go on in batches as found. Words whose level is left
// out are never kept.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "Letters.h"
#include "LevelOrder.h"
#include "ResultBatch.h"

namespace lexoran {

class LevelBuckets {
 public:
  /// `levels` must be present; it and `to` must outlive the buckets.
  LevelBuckets(const WordLevels& levels, const LevelChoice& choice, ResultList& to);

  /// True when the words go by level: then the walk hands them to
  /// OrderedRoom and KeepOrdered, else to FilteredRoom and KeepFiltered.
  bool Ordered() const { return order_; }

  /// Where a word of `length` bytes may be decoded, with 32 bytes more that
  /// may be written over; Keep then takes it, or the next Room gives the
  /// same place again.
  [[gnu::always_inline]] char* FilteredRoom(std::size_t length) { return batch_->Room(length); }
  /// With levels in order: the entry the next OrderedRoom is for, whose
  /// level's lines it decodes into, or a scratch room when it is left out.
  [[gnu::always_inline]] void At(std::int32_t entry) { level_ = LevelOf(entry); }
  [[gnu::always_inline]] char* OrderedRoom(std::size_t length) {
    Buffer& to = kept_[level_] ? buckets_[level_] : scratch_;
    if (to.prefaulted - to.used < length + 1 + kSlack) [[unlikely]]
      to.MakeRoom(length + 1 + kSlack);
    return to.bytes.get() + to.used;
  }
  /// Keeps the word of `length` bytes at the room as entry `entry`'s, its
  /// first letter raised when `raiseFirst`, unless its level is left out.
  [[gnu::always_inline]] void KeepFiltered(std::size_t length, bool raiseFirst,
                                           std::int32_t entry) {
    if (kept_[LevelOf(entry)]) batch_->Keep(length, raiseFirst);
  }
  /// The word at OrderedRoom, of the entry At was told last.
  [[gnu::always_inline]] void KeepOrdered(std::size_t length, bool raiseFirst) {
    if (!kept_[level_]) return;
    Buffer& to = buckets_[level_];
    char* word = to.bytes.get() + to.used;
    if (raiseFirst) word[0] = UpperCase(word[0]);
    word[length] = '\n';
    to.used += length + 1;
    ++to.count;
  }
  /// A word found outside the walk, as the list shows it.
  void Add(std::string_view word, std::int32_t entry);

  /// Hands the words kept on to the list: with levels in order, one batch
  /// per level, commonest first.
  void Finish();

 private:
  static constexpr std::size_t kSlack = ResultBatch::kSlack;
  struct Buffer {
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    std::size_t cap = 0;
    std::size_t prefaulted = 0;  // bytes whose pages are mapped in
    std::size_t count = 0;       // lines
    void Grow(std::size_t room);
    [[gnu::noinline]] void MakeRoom(std::size_t room);
  };

  // An entry past the levels, which the dictionary's hash rules out, would
  // be at the middle level.
  std::uint8_t LevelOf(std::int32_t entry) const {
    const auto i = static_cast<std::size_t>(entry);
    return i < size_ ? levels_[i] : kMiddleLevel;
  }

  const std::uint8_t* levels_;
  std::size_t size_;
  ResultList& to_;
  bool order_;
  std::optional<ResultBatch> batch_;
  std::array<bool, kMaxLevel + 1> kept_{};
  std::array<Buffer, kMaxLevel + 1> buckets_;
  Buffer scratch_;
  std::uint8_t level_ = kMiddleLevel;
};

}  // namespace lexoran
