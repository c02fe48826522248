#include "EntryList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "EntryCodec.h"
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
  FreeBytes();
  std::free(sizes_);
}

void EntryList::FreeBytes() {
  if (map_.bytes) {
    UnmapFile(map_);
    map_ = {};
  } else {
    std::free(bytes_);
  }
  bytes_ = nullptr;
}

// The mapped lines become the list's own, to be changed.
void EntryList::Detach() {
  if (!map_.bytes) return;
  if (unmeasured_) MeasureAll(nullptr);
  char* own = static_cast<char*>(Reallocate(nullptr, used_ + kPad));
  std::memcpy(own, bytes_, used_);
  UnmapFile(map_);
  map_ = {};
  bytes_ = own;
  cap_ = used_;
  Pad();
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
  std::swap(map_, other.map_);
  std::swap(unmeasured_, other.unmeasured_);
  return *this;
}

void EntryList::CheckRoom(std::size_t moreEntries) const {
  if (count_ + moreEntries > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw PlatformError("Dictionary too large");
}

void EntryList::Grow(std::size_t needed) {
  Detach();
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
  std::size_t lines = 0;
  GrowSizes(count_ + (to - from) + 8);
  MeasureBlocks<false, 1>(from, to, nullptr, sizes_ + count_, count_, lines);
  CheckRoom(lines);
  count_ += lines;
}

// The lines as read from a file, in either of the forms the list keeps.
bool EntryList::MeasureRead(std::size_t from, std::size_t to, LineSink* sink) {
  std::size_t lines = 0;
  GrowSizes(count_ + (to - from) / lineEnd_ + 8);
  std::uint8_t* out = sizes_ + count_;
  const bool kept = lineEnd_ == 2 ? MeasureBlocks<true, 2>(from, to, sink, out, count_, lines)
                                  : MeasureBlocks<true, 1>(from, to, sink, out, count_, lines);
  if (!kept) return false;
  CheckRoom(lines);
  count_ += lines;
  return true;
}

// Measuring fills in what the list already holds: no change to its
// entries, so it is done for const callers too.
void EntryList::MeasureAll(LineSink* sink) const {
  const_cast<EntryList&>(*this).MeasureMapped(0, count_, 0, used_, sink);
  unmeasured_ = false;
}

void EntryList::MeasureSpan(std::size_t first, std::size_t end, std::size_t from,
                            std::size_t to) const {
  if (unmeasured_ && first < end)
    const_cast<EntryList&>(*this).MeasureMapped(first, end, from, to, nullptr);
}

// Entries first..end - 1 of mapped lines. Should the file have changed
// under the map since it was scanned, they no longer match their count, or
// hold a size whose line end would be searched for, and become empty
// entries instead, which list nothing and keep every walk within the
// lines: false then. Entries before others are measured aside first, so
// that a changed file cannot write over the sizes after them.
bool EntryList::MeasureMapped(std::size_t first, std::size_t end, std::size_t from,
                              std::size_t to, LineSink* sink) {
  const std::size_t room = (to - from) / lineEnd_ + 8;
  std::unique_ptr<std::uint8_t[]> aside;
  std::uint8_t* out;
  if (end == count_) {
    GrowSizes(first + room);
    out = sizes_ + first;
  } else {
    aside.reset(new std::uint8_t[room]);
    out = aside.get();
  }
  std::size_t lines = 0;
  // Scanned, the lines are known to be in form; only a sink needs the
  // entries' first bytes.
  bool kept = true;
  if (sink)
    kept = lineEnd_ == 2 ? MeasureBlocks<true, 2>(from, to, sink, out, first, lines)
                         : MeasureBlocks<true, 1>(from, to, sink, out, first, lines);
  else if (lineEnd_ == 2)
    MeasureBlocks<false, 2>(from, to, nullptr, out, first, lines);
  else
    MeasureBlocks<false, 1>(from, to, nullptr, out, first, lines);
  const bool same = kept && lines == end - first && !std::memchr(out, kLongEntry, end - first);
  if (!same)
    std::memset(sizes_ + first, 0, end - first);
  else if (aside)
    std::memcpy(sizes_ + first, aside.get(), lines);
  return same;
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
bool EntryList::MeasureBlocks(std::size_t from, std::size_t to, LineSink* sink,
                              std::uint8_t* out, std::size_t firstEntry,
                              std::size_t& measuredLines) {
  // `out` has room for a size per line end, at least kLineEnd bytes each,
  // and eight more for the overshoot.
  // Locals: stores through the byte pointers below could alias members.
  const char* const bytes = bytes_;
  const bool crlf = kLineEnd == 2;
  std::uint8_t* sizes = out;
  std::uint8_t* const first = sizes;
  // A block adds at most 64 lines, the overshoot included.
  constexpr std::size_t kBatch = 512;
  std::uint8_t firstBytes[kAsRead ? kBatch + 64 : 1];
  std::size_t batched = 0;
  std::size_t batchStart = from;
  auto flush = [&] {
    const auto measured = static_cast<std::size_t>(sizes - first);
    if (sink)
      sink->Lines(firstEntry + measured - batched, batchStart, sizes - batched, firstBytes,
                  batched);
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
  measuredLines = static_cast<std::size_t>(sizes - first);
  return true;
}

// The tests of MeasureBlocks for lines as read, on each block's line ends
// and zero bytes, with no step per line: only the entries that share
// nothing (rare in a sorted list) are looked at one by one.
template <std::size_t kLineEnd>
bool EntryList::ScanLines(StartSink& sink) {
  const char* const bytes = bytes_;
  const std::size_t size = used_;
  const bool crlf = kLineEnd == 2;
  std::uint64_t lfBefore = 1, crBefore = 0;
  // A line sharing nothing begun on the last byte of the block before; its
  // second byte must not end it.
  std::uint64_t noneBefore = 0;
  std::size_t lines = 0;
  // The last line end's place; the file begins as if after one.
  std::ptrdiff_t lastEnd = -1;
#if defined(__SSE2__)
  __m128i zeros = _mm_setzero_si128();
#endif
  for (std::size_t base = 0; base < size; base += 64) {
    const char* block = bytes + base;
    std::uint64_t mask = ~std::uint64_t{0};
    std::uint64_t ends, crs, zeroP;
    bool bad = false;
#if defined(__SSE2__)
    if (size - base >= 64) {
      // Whole blocks: whether a byte is 0 is looked at once, at the end.
      const detail::BlockMarks marks = detail::MarkBlock64(block, zeros);
      ends = marks.lf;
      crs = marks.cr;
      zeroP = marks.lowClear;
    } else
#endif
    {
      // The last block ends in the zero padding.
      if (size - base < 64) mask = ~(~std::uint64_t{0} << (size - base));
      ends = detail::ByteBits64(block, '\n') & mask;
      crs = detail::ByteBits64(block, '\r') & mask;
      zeroP = detail::LowNibbleZeroBits64(block);
      bad = (detail::ByteBits64(block, '\0') & mask) != 0;
    }
    const std::uint64_t starts = (ends << 1 | lfBefore) & mask;
    const std::uint64_t afterLf = ends << 1 | lfBefore;
    bad |= crlf ? (ends != (crs << 1 | crBefore)) | ((crs & afterLf) != 0)
                : (crs != 0) | ((ends & afterLf) != 0);
    // An entry of the header alone, its line end right after its start,
    // is the empty word where it shares nothing (and as the first entry),
    // which makes the entry after it share nothing whatever its p.
    const std::uint64_t endsFirst = crlf ? crs : ends;
    const std::uint64_t none = starts & zeroP;
    bad |= (((none | (base == 0)) & (endsFirst >> 1)) | (noneBefore & endsFirst & 1)) != 0;
    if (ends) {
      // Only a line that crosses into this block can be long.
      const auto first = static_cast<std::ptrdiff_t>(base) + __builtin_ctzll(ends);
      bad |= first - lastEnd - static_cast<std::ptrdiff_t>(kLineEnd) >= kLongEntry;
      lastEnd = static_cast<std::ptrdiff_t>(base) + 63 - __builtin_clzll(ends);
    }
    if (bad) return false;
    // The first entry shares nothing with anything.
    for (std::uint64_t each = none | (base == 0); each; each &= each - 1) {
      const unsigned at = static_cast<unsigned>(__builtin_ctzll(each));
      const std::uint64_t before = at ? ends & (~std::uint64_t{0} >> (64 - at)) : 0;
      sink.SharesNothing(lines + detail::BitCount(before), base + at);
    }
    lines += detail::BitCount(ends);
    noneBefore = none >> 63;
    lfBefore = ends >> 63;
    crBefore = crs >> 63;
  }
#if defined(__SSE2__)
  if (_mm_movemask_epi8(zeros) != 0) return false;
#endif
  CheckRoom(lines);
  count_ = lines;
  return true;
}

bool EntryList::LongestFromLongLines(std::size_t& longest) const {
  constexpr std::size_t kLong = 15, kSettled = 28;
  const char* const bytes = bytes_;
  const std::size_t size = used_;
  const auto lineEnd = static_cast<std::ptrdiff_t>(lineEnd_);
  // The longest as the long lines' own p would have it, and where the
  // first line of that length begins: no word is longer, and unless a p
  // beyond the word before cuts that line short, it is that long.
  std::size_t most = 0, mostFrom = 0, mostSize = 0;
  auto line = [&](std::ptrdiff_t before, std::ptrdiff_t end) {
    const auto from = static_cast<std::size_t>(before + 1);
    const auto n = static_cast<std::size_t>(end - lineEnd + 1) - from;
    if (n < kLong) return;
    const std::size_t raw = (static_cast<unsigned char>(bytes[from]) & kPrefixMask) + n - 1;
    if (raw > most) {
      most = raw;
      mostFrom = from;
      mostSize = n;
    }
  };
  std::ptrdiff_t lastEnd = -1;
  for (std::size_t base = 0; base < size; base += 64) {
    std::uint64_t mask = ~std::uint64_t{0};
    if (size - base < 64) mask = ~(~std::uint64_t{0} << (size - base));
    const std::uint64_t all = detail::ByteBits64(bytes + base, '\n') & mask;
    if (!all) continue;
    const auto at = static_cast<std::ptrdiff_t>(base);
    std::ptrdiff_t end = at + __builtin_ctzll(all);
    // The line that crosses into the block, then those within it when a
    // run of kLong bytes holds no line end.
    line(lastEnd, end);
    std::uint64_t runs = ~all;
    runs &= runs >> 1;
    runs &= runs >> 2;
    runs &= runs >> 4;
    runs &= runs >> (kLong - 8);
    if (runs) {
      for (std::uint64_t ends = all & (all - 1); ends; ends &= ends - 1) {
        const std::ptrdiff_t next = at + __builtin_ctzll(ends);
        line(end, next);
        end = next;
      }
    }
    lastEnd = at + 63 - __builtin_clzll(all);
  }
  if (most < kSettled || DecodedLength(mostFrom, mostSize) != most) return false;
  longest = most;
  return true;
}

// The length the entry of `size` bytes at `start` decodes to, from the
// entries before it only as far back as its p may exceed the length before
// it: to one whose p is within the suffix before it, or that shares
// nothing.
std::size_t EntryList::DecodedLength(std::size_t start, std::size_t size) const {
  struct Entry {
    std::size_t p, size;
  };
  std::vector<Entry> chain;
  std::size_t shared;  // the letters the oldest entry of the chain takes
  for (;;) {
    const std::size_t p = static_cast<unsigned char>(bytes_[start]) & kPrefixMask;
    chain.push_back({p, size});
    // Decoded against the empty word, or sharing nothing.
    if (start == 0 || p == 0) {
      shared = 0;
      break;
    }
    const std::size_t prevEnd = start - lineEnd_;
    const char* nl = prevEnd ? FindLastByte(bytes_, '\n', prevEnd) : nullptr;
    const std::size_t prevStart = nl ? static_cast<std::size_t>(nl - bytes_) + 1 : 0;
    const std::size_t prevSize = prevEnd - prevStart;
    // The word before is at least as long as its suffix.
    if (prevSize >= 1 && p <= prevSize - 1) {
      shared = p;
      break;
    }
    start = prevStart;
    size = prevSize;
  }
  std::size_t length = shared + chain.back().size - 1;
  for (std::size_t k = chain.size() - 1; k-- > 0;)
    length = std::min(chain[k].p, length) + chain[k].size - 1;
  return length;
}

bool EntryList::TakeMapUnmeasured(const FileMap& map, StartSink& sink) {
  const char* text = map.bytes;
  const std::size_t size = map.size;
  if (size == 0 || text[size - 1] != '\n') return false;
  Clear();
  FreeBytes();
  bytes_ = const_cast<char*>(text);
  used_ = cap_ = size;
  const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  lineEnd_ = firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
  if (lineEnd_ == 2 ? ScanLines<2>(sink) : ScanLines<1>(sink)) {
    map_ = map;
    // Room for every size and a block's overshoot past the last.
    GrowSizes(count_ + 64);
    unmeasured_ = true;
    return true;
  }
  // Not taken: the list is as Clear left it.
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  used_ = cap_ = count_ = 0;
  lineEnd_ = 1;
  Pad();
  return false;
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

void EntryList::TakeMap(const FileMap& map, LineSink* sink) {
  Clear();
  const char* text = map.bytes;
  const std::size_t size = map.size;
  // A rewrite would write through the map, and a last line without its end
  // would get one; a byte 0 ends the text early.
  if (size > 0 && text[size - 1] == '\n' && !std::memchr(text, 0, size)) {
    FreeBytes();
    bytes_ = const_cast<char*>(text);
    map_ = map;
    used_ = cap_ = size;
    const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
    lineEnd_ = firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
    // A long entry's size is searched for in the lines at every walk; in
    // lines that may change under the map, that search could run past them.
    if (MeasureRead(0, size, sink) && !std::memchr(sizes_, kLongEntry, count_)) return;
    count_ = 0;
    if (sink) sink->Restart();
    Detach();
  } else {
    Grow(size);
    std::memcpy(bytes_, text, size);
    used_ = size;
    UnmapFile(map);
    const char* zero = static_cast<const char*>(std::memchr(bytes_, 0, used_));
    if (zero) used_ = static_cast<std::size_t>(zero - bytes_);
  }
  NormalizeLines(sink);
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
  if (unmeasured_) MeasureAll(nullptr);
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
  FreeBytes();
  std::free(sizes_);
  sizes_ = nullptr;
  used_ = cap_ = sizesCap_ = count_ = 0;
  lineEnd_ = 1;
  unmeasured_ = false;
  std::vector<std::size_t>().swap(starts_);
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  Pad();
}

void EntryList::ShrinkToFit() {
  if (!map_.bytes) {
    bytes_ = static_cast<char*>(Reallocate(bytes_, used_ + kPad));
    cap_ = used_;
    Pad();
  }
  // Unmeasured sizes keep their room for a block's overshoot.
  if (sizes_ && !unmeasured_) {
    sizes_ = static_cast<std::uint8_t*>(Reallocate(sizes_, count_));
    sizesCap_ = count_;
  }
}

}  // namespace lexoran
