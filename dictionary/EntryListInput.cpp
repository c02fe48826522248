// EntryList: taking a file's lines in, read into the buffer or mapped and
// scanned without measuring each line.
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
#include "ScanWay.h"

namespace lexoran {

using detail::Reallocate;

namespace {
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kLargestHint = std::size_t{256} << 20;
}  // namespace

// The tests of MeasureBlocks for lines as read, on each block's line ends
// and zero bytes, with no step per line: only the entries that share
// nothing (rare in a sorted list) are looked at one by one. From where the
// scan stands, to the end or until the sink has enough; false as soon as
// the lines are not in form.
template <std::size_t kLineEnd, bool kPopcount>
[[gnu::always_inline]] inline bool EntryList::ScanBlocks(bool toTheEnd) {
  const char* const bytes = bytes_;
  const std::size_t size = used_;
  const bool crlf = kLineEnd == 2;
  StartSink& sink = *scanSink_;
  ScanState st = scan_;
  std::size_t lines = count_;
#if defined(__SSE2__)
  __m128i zeros = _mm_setzero_si128();
#endif
  bool bad = false;
  for (; st.base < size; st.base += 64) {
    const std::size_t base = st.base;
    const char* block = bytes + base;
    std::uint64_t mask = ~std::uint64_t{0};
    std::uint64_t ends, crs, zeroP;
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
      bad |= (detail::ByteBits64(block, '\0') & mask) != 0;
    }
    const std::uint64_t starts = (ends << 1 | st.lfBefore) & mask;
    const std::uint64_t afterLf = ends << 1 | st.lfBefore;
    bad |= crlf ? (ends != (crs << 1 | st.crBefore)) | ((crs & afterLf) != 0)
                : (crs != 0) | ((ends & afterLf) != 0);
    // An entry of the header alone, its line end right after its start,
    // is the empty word where it shares nothing (and as the first entry),
    // which makes the entry after it share nothing whatever its p.
    const std::uint64_t endsFirst = crlf ? crs : ends;
    const std::uint64_t none = starts & zeroP;
    bad |= (((none | (base == 0)) & (endsFirst >> 1)) | (st.noneBefore & endsFirst & 1)) != 0;
    if (ends) {
      // Only a line that crosses into this block can be long.
      const auto first = static_cast<std::ptrdiff_t>(base) + __builtin_ctzll(ends);
      bad |= first - st.lastEnd - static_cast<std::ptrdiff_t>(kLineEnd) >= kLongEntry;
      st.lastEnd = static_cast<std::ptrdiff_t>(base) + 63 - __builtin_clzll(ends);
    }
    if (bad) return false;
    // The first entry shares nothing with anything.
    for (std::uint64_t each = none | (base == 0); each; each &= each - 1) {
      const unsigned at = static_cast<unsigned>(__builtin_ctzll(each));
      const std::uint64_t before = at ? ends & (~std::uint64_t{0} >> (64 - at)) : 0;
      sink.SharesNothing(lines + detail::BitCount<kPopcount>(before), base + at);
    }
    lines += detail::BitCount<kPopcount>(ends);
    st.noneBefore = none >> 63;
    st.lfBefore = ends >> 63;
    st.crBefore = crs >> 63;
    if (!toTheEnd && sink.Enough()) {
      st.base += 64;
      break;
    }
  }
#if defined(__SSE2__)
  if (_mm_movemask_epi8(zeros) != 0) return false;
#endif
  scan_ = st;
  count_ = lines;
  return true;
}

// The scan built twice: counting lines is a good part of it, and without
// the instruction a count takes a dozen.
bool EntryList::ScanPlain(bool toTheEnd) {
  return lineEnd_ == 2 ? ScanBlocks<2, false>(toTheEnd) : ScanBlocks<1, false>(toTheEnd);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]]
#endif
bool EntryList::ScanWithPopcount(bool toTheEnd) {
  return lineEnd_ == 2 ? ScanBlocks<2, true>(toTheEnd) : ScanBlocks<1, true>(toTheEnd);
}

bool EntryList::TakeMapUnscanned(const FileMap& map, StartSink& sink) {
  const char* text = map.bytes;
  const std::size_t size = map.size;
  // Lines of two bytes or more: past this, the count could outgrow what an
  // entry number holds, which a load must tell and a scan later must not.
  constexpr std::size_t kLargest = std::size_t{1} << 31;
  if (size == 0 || size > kLargest || text[size - 1] != '\n') return false;
  Clear();
  FreeBytes();
  bytes_ = const_cast<char*>(text);
  used_ = cap_ = size;
  map_ = map;
  const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  lineEnd_ = firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
  unmeasured_ = true;
  scanSink_ = &sink;
  scan_ = {};
  return true;
}

void EntryList::ScanMore() const {
  if (scanSink_) Scan(false);
}

// Scanning fills in what the list already holds, unless the lines turn out
// not to be in form: done for const callers too.
void EntryList::Scan(bool toTheEnd) const {
  auto& self = const_cast<EntryList&>(*this);
  const bool kept =
      detail::ScanUsesPopcount() ? self.ScanWithPopcount(toTheEnd) : self.ScanPlain(toTheEnd);
  if (!kept) {
    self.RewriteScanned();
    return;
  }
  if (scan_.base < used_) return;
  StartSink* sink = scanSink_;
  scanSink_ = nullptr;
  // Room for every size and a block's overshoot past the last.
  self.GrowSizes(count_ + 64);
  sink->Finished();
}

// Lines found out of form are copied and rewritten as TakeMap would have
// read them; the map is given back.
void EntryList::RewriteScanned() {
  scanSink_ = nullptr;
  const FileMap map = map_;
  map_ = {};
  Changed();
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  used_ = cap_ = count_ = 0;
  unmeasured_ = false;
  Pad();
  TakeMap(map, nullptr);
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

}  // namespace lexoran
