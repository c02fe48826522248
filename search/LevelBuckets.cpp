#include "LevelBuckets.h"

#include <algorithm>
#include <vector>

#include "LinuxCalls.h"

namespace lexoran {
namespace {

// Pages are mapped in this many bytes at a time, ahead of the words.
constexpr std::size_t kPrefaultStep = std::size_t{1} << 16;

}  // namespace

void LevelBuckets::Buffer::Grow(std::size_t room) {
  const std::size_t size = std::max({cap * 2, used + room, std::size_t{1} << 12});
  auto grown = std::make_unique_for_overwrite<char[]>(size);
  if (used) std::memcpy(grown.get(), bytes.get(), used);
  bytes = std::move(grown);
  cap = size;
  prefaulted = std::min(prefaulted, cap);
}

void LevelBuckets::Buffer::MakeRoom(std::size_t room) {
  if (cap - used < room) {
    Grow(room);
    prefaulted = used;
  }
  const std::size_t to = std::min(cap, std::max(used + room, prefaulted + kPrefaultStep));
  PrefaultForWrite(bytes.get() + prefaulted, to - prefaulted);
  prefaulted = to;
}

LevelBuckets::LevelBuckets(const WordLevels& levels, const LevelChoice& choice, ResultList& to)
    : levels_(levels.Levels.data()),
      size_(levels.Levels.size()),
      to_(to),
      order_(choice.CommonFirst) {
  for (int l = 0; l <= kMaxLevel; ++l)
    kept_[l] = !(choice.HideRare && l >= levels.RareFrom) &&
               !(choice.MaxLevel >= 0 && l > choice.MaxLevel);
  if (!order_) {
    batch_.emplace(to);
    return;
  }
  // Room reserved for as many words as each level has, at a length few
  // words reach: pages never written to cost nothing, and a search that
  // finds every word copies none of them to grow.
  std::vector<std::size_t> entries = levels.Counts;
  if (entries.size() != kMaxLevel + 1) {
    entries.assign(kMaxLevel + 1, 0);
    for (std::uint8_t l : levels.Levels) ++entries[l];
  }
  constexpr std::size_t kRoomPerWord = 32;
  for (int l = 0; l <= kMaxLevel; ++l)
    if (kept_[l] && entries[l]) buckets_[l].Grow(entries[l] * kRoomPerWord);
}

void LevelBuckets::Add(std::string_view word, std::int32_t entry) {
  if (order_) At(entry);
  char* at = order_ ? OrderedRoom(word.size()) : FilteredRoom(word.size());
  if (!word.empty()) std::memcpy(at, word.data(), word.size());
  if (order_) KeepOrdered(word.size(), false);
  else KeepFiltered(word.size(), false, entry);
}

void LevelBuckets::Finish() {
  if (!order_) {
    batch_->Flush();
    return;
  }
  for (const Buffer& b : buckets_)
    if (b.count > 0) to_.AddLines(std::string_view(b.bytes.get(), b.used), b.count);
}

}  // namespace lexoran
