#include "LevelBuckets.h"

#include <algorithm>
#include <new>

#include "LinuxCalls.h"

namespace lexoran {
namespace {

// A key's first chunk is small, so that a search finding a few words of
// many keys maps in a page or two for each; its chunks then grow to
// kLargestChunk. Scores spread a list over some two hundred keys, not nine
// levels: their first chunks are smaller still.
constexpr std::size_t kFirstChunk = std::size_t{1} << 12;
constexpr std::size_t kFirstScoreChunk = std::size_t{1} << 9;
constexpr std::size_t kLargestChunk = std::size_t{1} << 16;
// The first block serves searches of up to some ten thousand words in
// small pages; the blocks after it, as large as a huge page's reach, are
// for a search that keeps most of a dictionary.
constexpr std::size_t kFirstBlock = std::size_t{1} << 18;
constexpr std::size_t kLaterBlock = std::size_t{4} << 20;

}  // namespace

LevelBuckets::LevelBuckets(const WordLevels& levels, const LevelChoice& choice, ResultList& to)
    : levels_(levels.Levels.data()),
      keys_(levels.Scored() ? levels.Scores.data() : levels.Levels.data()),
      scored_(levels.Scored()),
      size_(levels.Levels.size()),
      to_(to),
      order_(choice.CommonFirst) {
  for (int l = 0; l <= kMaxLevel; ++l)
    kept_[l] = choice.Keeps(l, levels.RareFrom);
  if (!order_) batch_.emplace(to);
}

LevelBuckets::~LevelBuckets() {
  for (const Block& b : blocks_) UnmapFreshBlock(b.bytes, b.size);
}

void LevelBuckets::NewChunk(Run& run, std::size_t room) {
  const auto level = static_cast<std::size_t>(&run - runs_.data());
  if (run.count > 0)
    pieces_.push_back({level, std::string_view(run.begin, static_cast<std::size_t>(run.at - run.begin)),
                       run.count});
  const std::size_t size =
      std::max(room, std::max(run.next, scored_ ? kFirstScoreChunk : kFirstChunk));
  run.next = std::min(size * 2, kLargestChunk);
  if (static_cast<std::size_t>(freeEnd_ - free_) < size) {
    const bool first = blocks_.empty();
    // Whole huge pages, for a word of megabytes too.
    const std::size_t block =
        first ? std::max(kFirstBlock, size)
              : std::max(kLaterBlock, (size + kLaterBlock - 1) / kLaterBlock * kLaterBlock);
    blocks_.reserve(blocks_.size() + 1);
    char* bytes = MapFreshBlock(block, !first);
    if (!bytes) throw std::bad_alloc();
    blocks_.push_back({bytes, block});
    free_ = bytes;
    freeEnd_ = bytes + block;
  }
  run.begin = run.at = free_;
  run.end = free_ + size;
  run.count = 0;
  free_ += size;
  // In small pages, one call maps in the chunk; a huge page comes with the
  // first word written to it.
  PrefaultForWrite(run.begin, size);
}

void LevelBuckets::GrowScratch(std::size_t size) {
  scratch_ = std::make_unique_for_overwrite<char[]>(size);
  scratchSize_ = size;
}

void LevelBuckets::Add(std::string_view word, std::int32_t entry) {
  char* at = order_ ? ScratchRoom(word.size()) : FilteredRoom(word.size());
  if (!word.empty()) std::memcpy(at, word.data(), word.size());
  if (order_) KeepCopied(word.size(), false, entry);
  else KeepFiltered(word.size(), false, entry);
}

void LevelBuckets::Finish() {
  if (!order_) {
    batch_->Flush();
    return;
  }
  std::size_t bytes = 0;
  for (const Piece& p : pieces_) bytes += p.lines.size();
  for (const Run& run : runs_) bytes += static_cast<std::size_t>(run.at - run.begin);
  to_.ExpectLines(bytes);
  // A key's chunks were filled in the order they were cut: scores from
  // the highest, levels from the lowest.
  for (std::size_t k = 0; k <= (scored_ ? kMaxScore : kMaxLevel); ++k) {
    const std::size_t l = scored_ ? kMaxScore - k : k;
    for (const Piece& p : pieces_)
      if (p.level == l) to_.AddLines(p.lines, p.count);
    const Run& run = runs_[l];
    if (run.count > 0)
      to_.AddLines(std::string_view(run.begin, static_cast<std::size_t>(run.at - run.begin)),
                   run.count);
  }
}

}  // namespace lexoran
