#include "EntryList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "EntryListInternal.h"
#include "LineScan.h"
#include "LinuxCalls.h"
#include "Platform.h"

namespace lexoran {

// The buffers are malloc'ed rather than vectors: realloc grows and shrinks a
// large block by remapping pages, without copying it or holding two copies,
// and untouched capacity costs no memory.
namespace {
void* Reallocate(void* block, std::size_t bytes) {
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) throw std::bad_alloc();
  return grown;
}
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kLargestHint = std::size_t{256} << 20;

}  // namespace

EntryList::EntryList() {
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  Pad();
}

EntryList::~EntryList() {
  std::free(bytes_);
  std::free(sizes_);
}

EntryList::EntryList(EntryList&& other) noexcept : EntryList() { *this = std::move(other); }

EntryList& EntryList::operator=(EntryList&& other) noexcept {
  Changed();
  other.Changed();
  std::swap(bytes_, other.bytes_);
  std::swap(used_, other.used_);
  std::swap(cap_, other.cap_);
  std::swap(sizes_, other.sizes_);
  std::swap(sizesCap_, other.sizesCap_);
  std::swap(count_, other.count_);
  std::swap(lineEnd_, other.lineEnd_);
  return *this;
}

void EntryList::CheckRoom(std::size_t moreEntries) const {
  if (count_ + moreEntries > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw PlatformError("Dictionary too large");
}

void EntryList::Grow(std::size_t needed) {
  if (needed <= cap_) return;
  std::size_t cap = std::max({needed, cap_ * 2, std::size_t{256}});
  bytes_ = static_cast<char*>(Reallocate(bytes_, cap + kPad));
  cap_ = cap;
}

void EntryList::GrowSizes(std::size_t needed) {
  if (needed <= sizesCap_) return;
  std::size_t cap = std::max({needed, sizesCap_ * 2, std::size_t{256}});
  sizes_ = static_cast<std::uint8_t*>(Reallocate(sizes_, cap));
  sizesCap_ = cap;
}

void EntryList::Reserve(std::size_t bytes, std::size_t entries) {
  Grow(used_ + bytes);
  GrowSizes(count_ + entries);
  Pad();
}

void EntryList::Append(const char* data, std::size_t size) {
  Grow(used_ + size + 2);
  if (size) std::memcpy(bytes_ + used_, data, size);
  used_ += size;
}

void EntryList::EndLine(std::size_t entrySize) {
  Grow(used_ + 2);
  GrowSizes(count_ + 1);
  if (lineEnd_ == 2) bytes_[used_++] = '\r';
  bytes_[used_++] = '\n';
  sizes_[count_++] = static_cast<std::uint8_t>(std::min<std::size_t>(entrySize, kLongEntry));
  Pad();
}

void EntryList::Add(std::string_view entry) {
  Changed();
  CheckRoom(1);
  entry = entry.substr(0, entry.find('\n'));
  Append(entry.data(), entry.size());
  EndLine(entry.size());
}

void EntryList::AddEntry(char header, std::string_view suffix) {
  Changed();
  CheckRoom(1);
  suffix = suffix.substr(0, suffix.find('\n'));
  Append(&header, 1);
  Append(suffix.data(), suffix.size());
  EndLine(1 + suffix.size());
}

void EntryList::AddLines(const char* lines, std::size_t size, std::size_t count) {
  Changed();
  CheckRoom(count);
  if (lineEnd_ == 1) {
    const std::size_t from = used_;
    Append(lines, size);
    Pad();
    MeasureLines(from, used_);
    return;
  }
  for (std::string_view rest(lines, size); !rest.empty();) {
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    Append(rest.data(), cut);
    EndLine(cut);
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
}

// Records the sizes of the entries held as '\n'-ended lines from `from` to
// `to`.
void EntryList::MeasureLines(std::size_t from, std::size_t to) {
  MeasureBlocks<false, 1>(from, to, nullptr);
}

// The lines as read from a file, in either of the forms the list keeps.
bool EntryList::MeasureRead(std::size_t from, std::size_t to, LineSink* sink) {
  return lineEnd_ == 2 ? MeasureBlocks<true, 2>(from, to, sink)
                       : MeasureBlocks<true, 1>(from, to, sink);
}

// The line ends of each 64 bytes are taken eight at a time whether or not
// that many are there: how many lines a block holds varies at random, and a
// loop that stopped at the last would mispredict once per block.
//
// Lines as read (`kAsRead`) are also held to the form the list keeps them
// in, every line end lineEnd_ bytes and no line empty: false, with nothing
// recorded, as soon as they are not. Their first bytes go to `sink`, if
// any, in batches that stay in the cache.
template <bool kAsRead, std::size_t kLineEnd>
bool EntryList::MeasureBlocks(std::size_t from, std::size_t to, LineSink* sink) {
  // A line end takes at least kLineEnd bytes; eight more for the overshoot.
  GrowSizes(count_ + (to - from) / kLineEnd + 8);
  // Locals: stores through the byte pointers below could alias members.
  const char* const bytes = bytes_;
  const bool crlf = kLineEnd == 2;
  std::uint8_t* sizes = sizes_ + count_;
  std::uint8_t* const first = sizes;
  // A block adds at most 64 lines, the overshoot included.
  constexpr std::size_t kBatch = 512;
  std::uint8_t firstBytes[kAsRead ? kBatch + 64 : 1];
  std::size_t batched = 0;
  std::size_t batchStart = from;
  auto flush = [&] {
    const auto measured = static_cast<std::size_t>(sizes - first);
    if (sink)
      sink->Lines(count_ + measured - batched, batchStart, sizes - batched, firstBytes, batched);
    batched = 0;
  };
  // Whether the byte before the block is a line end, a CR: as if a line
  // ended before the first, so that an empty first line shows.
  std::uint64_t lfBefore = 1, crBefore = 0;
  std::size_t start = from;
  for (std::size_t base = from & ~std::size_t{63}; base < to; base += 64) {
    std::uint64_t ends = detail::ByteBits64(bytes + base, '\n');
    std::uint64_t mask = ~std::uint64_t{0};
    if (base < from) mask &= ~std::uint64_t{0} << (from - base);
    if (to - base < 64) mask &= ~(~std::uint64_t{0} << (to - base));
    ends &= mask;
    if constexpr (kAsRead) {
      const std::uint64_t crs = detail::ByteBits64(bytes + base, '\r') & mask;
      const std::uint64_t afterLf = ends << 1 | lfBefore;
      // "\r\n": each LF right after a CR, each CR right before an LF (one
      // ending the block is held to that by the next), no CR right after an
      // LF. "\n": no CR, no LF right after an LF.
      const bool bad = crlf ? (ends != (crs << 1 | crBefore)) | ((crs & afterLf) != 0)
                            : (crs != 0) | ((ends & afterLf) != 0);
      if (bad) return false;
      lfBefore = ends >> 63;
      crBefore = crs >> 63;
    }
    if (ends == 0) continue;
    const unsigned lines = detail::BitCount(ends);
    const std::size_t next = base + 64 - static_cast<std::size_t>(__builtin_clzll(ends));
    std::uint8_t* out = sizes;
    std::uint8_t* firstOut = firstBytes + (kAsRead ? batched : 0);
    // Each line end's place in the block; the one before the block's first
    // line, before the block. A line begins just after the end before it.
    const char* const afterEnd = bytes + base + 1;
    auto before = static_cast<std::ptrdiff_t>(start) - static_cast<std::ptrdiff_t>(base) - 1;
    do {
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) {
        const auto at =
            static_cast<std::ptrdiff_t>(__builtin_ctzll(ends | (std::uint64_t{1} << 63)));
        ends &= ends - 1;
        // Past the last line end of the block this goes below zero, and
        // the byte it writes is never counted.
        const auto size = static_cast<std::size_t>(at - before - std::ptrdiff_t{kLineEnd});
        out[k] = static_cast<std::uint8_t>(size < kLongEntry ? size : kLongEntry);
        if constexpr (kAsRead) firstOut[k] = static_cast<std::uint8_t>(afterEnd[before]);
        before = at;
      }
      out += 8;
      if constexpr (kAsRead) firstOut += 8;
    } while (ends);
    sizes += lines;
    start = next;
    if constexpr (kAsRead) {
      batched += lines;
      if (batched >= kBatch) {
        flush();
        batchStart = start;
      }
    }
  }
  if constexpr (kAsRead) {
    if (crlf && to > from && bytes[to - 1] == '\r') return false;  // a CR with no LF after it
    if (batched) flush();
  }
  const auto lines = static_cast<std::size_t>(sizes - first);
  CheckRoom(lines);
  count_ += lines;
  return true;
}

EntryList::ReadCost EntryList::ReadLines(ByteReader& in, LineSink* sink) {
  Clear();
  // The file goes straight into the buffer, and its lines stay where they
  // are read unless their line ends need rewriting. With the file's size
  // known, one read takes it all, and the next finds the end.
  // A size beyond any word list (a sparse file, say) is not taken on trust.
  Grow(std::min(in.SizeHint(), kLargestHint) + 1);
  ReadCost cost;
  // Each page is prefaulted once, when the buffer grows to hold it: a pipe
  // hands over a few KiB per read, and prefaulting all the room left before
  // each of them costs time that grows with the square of the size.
  std::size_t prefaulted = 0;  // the buffer is prefaulted up to here
  for (;;) {
    if (used_ == cap_) Grow(used_ + kReadBlock);
    if (prefaulted < cap_) {
      const std::size_t from = std::max(prefaulted, used_);
      PrefaultForWrite(bytes_ + from, cap_ - from);
      ++cost.prefaultCalls;
      cost.prefaultedBytes += cap_ - from;
      prefaulted = cap_;
    }
    const std::size_t n = in.Read(bytes_ + used_, cap_ - used_);
    ++cost.reads;
    if (n == 0) break;
    const char* zero = static_cast<const char*>(std::memchr(bytes_ + used_, 0, n));
    if (zero) {
      used_ = static_cast<std::size_t>(zero - bytes_);
      break;
    }
    used_ += n;
  }
  NormalizeLines(sink);
  return cost;
}

void EntryList::NormalizeLines(LineSink* sink) {
  char* text = bytes_;
  const std::size_t size = used_;
  Pad();
  // The first line end tells which form the lines are held to.
  const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  lineEnd_ = firstEnd && firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
  std::size_t lastFrom = 0;  // where a last line with no line end begins
  if (size > 0 && MeasureRead(0, size, sink)) {
    const char* nl = FindLastByte(text, '\n', size);
    lastFrom = nl ? static_cast<std::size_t>(nl - text) + 1 : 0;
  } else {
    // Rewritten in place to "\n" ends: CR, LF and their runs end a line,
    // and only a line with something in it is kept.
    if (sink) sink->Restart();
    lineEnd_ = 1;
    std::size_t w = 0;
    for (std::size_t r = 0; r < size; ++r) {
      const char ch = text[r];
      if (ch != '\n' && ch != '\r') {
        text[w++] = ch;
      } else if (w > lastFrom) {
        text[w++] = '\n';
        lastFrom = w;
      }
    }
    used_ = w;
    Pad();
    MeasureRead(0, lastFrom, sink);
  }
  if (used_ > lastFrom) {
    EndLine(used_ - lastFrom);
    if (sink) {
      const auto firstByte = static_cast<std::uint8_t>(bytes_[lastFrom]);
      sink->Lines(count_ - 1, lastFrom, sizes_ + count_ - 1, &firstByte, 1);
    }
  }
}

void EntryList::IndexEntries() const {
  if (startsFor_.Current(*this)) return;
  starts_.resize(count_ + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    starts_[i] = start;
    const std::size_t size = sizes_[i] == kLongEntry ? detail::LongEntrySize(*this, start) : sizes_[i];
    start += size + lineEnd_;
  }
  starts_[count_] = start;
  startsFor_.Take(*this);
}

std::size_t EntryList::Start(std::size_t i) const {
  IndexEntries();
  return starts_[i];
}

std::string_view EntryList::operator[](std::size_t i) const {
  IndexEntries();
  return {bytes_ + starts_[i], starts_[i + 1] - lineEnd_ - starts_[i]};
}

void EntryList::Clear() {
  Changed();
  std::free(bytes_);
  std::free(sizes_);
  bytes_ = nullptr;
  sizes_ = nullptr;
  used_ = cap_ = sizesCap_ = count_ = 0;
  lineEnd_ = 1;
  std::vector<std::size_t>().swap(starts_);
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  Pad();
}

void EntryList::ShrinkToFit() {
  bytes_ = static_cast<char*>(Reallocate(bytes_, used_ + kPad));
  cap_ = used_;
  Pad();
  if (sizes_) {
    sizes_ = static_cast<std::uint8_t*>(Reallocate(sizes_, count_));
    sizesCap_ = count_;
  }
}

}  // namespace lexoran
