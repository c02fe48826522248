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
#include "ScanBlocks.h"
#include "ScanWay.h"

namespace lexoran {

using detail::EntryLines;
using detail::LineSink;
using detail::ReadCost;
using detail::Reallocate;
using detail::StartSink;

namespace {
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kLargestHint = std::size_t{256} << 20;
// Scans of mapped lists this large give back the pages they pass over, a
// stretch at a time.
constexpr std::size_t kReleaseFrom = std::size_t{32} << 20;
constexpr std::size_t kScanStretch = std::size_t{1} << 20;
}  // namespace

// The scan built twice: counting lines is a good part of it, and without
// the instruction a count takes a dozen.
bool EntryLines::ScanPlain(EntryList& l, bool toTheEnd, std::size_t until) {
  return l.lineEnd_ == 2 ? ScanBlocks<2, false, detail::NarrowMarks>(l, toTheEnd, until)
                         : ScanBlocks<1, false, detail::NarrowMarks>(l, toTheEnd, until);
}

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("popcnt")]]
#endif
bool EntryLines::ScanWithPopcount(EntryList& l, bool toTheEnd, std::size_t until) {
  return l.lineEnd_ == 2 ? ScanBlocks<2, true, detail::NarrowMarks>(l, toTheEnd, until)
                         : ScanBlocks<1, true, detail::NarrowMarks>(l, toTheEnd, until);
}

#if !defined(LEXORAN_AVX2_SCAN)
// A build without the AVX2 scan never chooses it.
bool EntryLines::ScanWithAvx2(EntryList& l, bool toTheEnd, std::size_t until) {
  return ScanWithPopcount(l, toTheEnd, until);
}
#endif

bool EntryLines::TakeMapUnscanned(EntryList& l, const FileMap& map, StartSink& sink) {
  const char* text = map.bytes;
  const std::size_t size = map.size;
  // Lines of two bytes or more: past this, the count could outgrow what an
  // entry number holds, which a load must tell and a scan later must not.
  constexpr std::size_t kLargest =
      2 * static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1);
  if (size == 0 || size > kLargest || text[size - 1] != '\n') return false;
  l.Clear();
  l.FreeBytes();
  l.bytes_ = const_cast<char*>(text);
  l.used_ = l.cap_ = size;
  l.map_ = map;
  const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  l.lineEnd_ = firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
  l.unmeasured_ = true;
  l.scanSink_ = &sink;
  l.scan_ = {};
  return true;
}

bool EntryLines::SkipTo(EntryList& l, std::size_t start, std::size_t entry) {
  if (!l.scanSink_ || l.count_ != 0 || l.scan_.base != 0 || l.rewrite_.pending || start == 0 ||
      start > l.used_ || l.bytes_[start - 1] != '\n')
    return false;
  // As the scan stands after the line end before `start`.
  l.scan_ = {};
  l.scan_.base = start;
  l.scan_.lastEnd = static_cast<std::ptrdiff_t>(start) - 1;
  l.scan_.released = start;
  l.scan_.skipped = start;
  l.scan_.skipSink = l.scanSink_;
  l.count_ = entry;
  return true;
}

void EntryLines::ScanSkipped(const EntryList& list) {
  auto& l = const_cast<EntryList&>(list);
  if (!l.scan_.skipped) return;
  StartSink* sink = l.scan_.skipSink;
  l.scan_ = {};
  l.count_ = 0;
  l.scanSink_ = sink;
  sink->Restart();
}

// Scanning fills in what the list already holds; lines out of form are
// rewritten where they lie, as the same entries. So it is done for const
// callers too: nothing a caller took from the list moves.
void EntryLines::Scan(const EntryList& list, bool toTheEnd) {
  auto& l = const_cast<EntryList&>(list);
  const bool popcount = detail::ScanUsesPopcount();
  const bool avx2 = detail::ScanUsesAvx2();
  for (;;) {
    // A large list is scanned a stretch at a time, and the pages of lines
    // that no walk of the range asked for will read are given back on the
    // way: the scan then holds little more than the range in memory. Pages
    // of lines rewritten are the list's own, and are kept.
    const bool release = Mapped(l) && l.used_ >= kReleaseFrom;
    // Lines being rewritten are scanned in whole blocks, up to where the
    // rewrite has gone, until it is done.
    if (l.rewrite_.pending)
      RewriteUpTo(l, (l.scan_.base & ~(kScanStretch - 1)) + kScanStretch + 64);
    const std::size_t until =
        l.rewrite_.pending ? (l.rewrite_.written & ~std::size_t{63}) - 64
        : release ? std::min(l.used_, (l.scan_.base & ~(kScanStretch - 1)) + kScanStretch)
                  : l.used_;
    if (release) PrefaultForRead(l.bytes_ + l.scan_.base, until - l.scan_.base);
    const bool kept = avx2       ? ScanWithAvx2(l, toTheEnd, until)
                      : popcount ? ScanWithPopcount(l, toTheEnd, until)
                                 : ScanPlain(l, toTheEnd, until);
    if (!kept) {
      if (RewriteScanned(l)) continue;
      return;
    }
    if (release) {
      const std::size_t upTo = std::min(l.scanSink_->UnneededBefore(), l.scan_.base);
      if (upTo > l.scan_.released) {
        ReleaseMapPages(l.bytes_ + l.scan_.released, upTo - l.scan_.released);
        l.scan_.released = upTo;
      }
    }
    if (l.scan_.base >= l.used_) break;
    if (!toTheEnd && l.scanSink_->Enough()) return;
  }
  StartSink* sink = l.scanSink_;
  l.scanSink_ = nullptr;
  // Room for every size and a block's overshoot past the last.
  l.GrowSizes(l.count_ + 64);
  sink->Finished();
}

// Lines found out of form are read again as TakeMap would have read them,
// where they lie. Rewritten, they are scanned again from the first rather
// than measured, which would take a byte per entry: true then. Lines that
// the scan still cannot take (a long entry, say) are measured.
bool EntryLines::RewriteScanned(EntryList& l) {
  StartSink* sink = l.scanSink_;
  l.scanSink_ = nullptr;
  l.Changed();
  l.unmeasured_ = false;
  l.count_ = 0;
  if (!Mapped(l)) {
    // Rewritten already, or being rewritten: in the form ReadLines gives.
    RewriteUpTo(l, ~std::size_t{0});
    l.count_ = 0;
    NormalizeLines(l, nullptr);
    return false;
  }
  // Lines that are no longer the file's, shrunk past the lines scanned,
  // say, are a read error as a fault on them would have been.
  EndIfMapChanged(l.map_);
  // Lines in "\r\n" form may be kept so, which only measuring them tells.
  if (l.lineEnd_ != 1) {
    ReadMapped(l, nullptr);
    return false;
  }
  l.scan_ = {};
  if (!MakeMapWritable(l.map_)) {
    const char* zero = static_cast<const char*>(std::memchr(l.bytes_, 0, l.map_.size));
    l.used_ = l.cap_ = zero ? static_cast<std::size_t>(zero - l.bytes_) : l.map_.size;
    OwnMap(l);
    if (NormalizeLines(l, nullptr, false)) return false;
  } else {
    // Rewritten as the scan goes; the pages are copied a stretch at a time.
    l.mapOwned_ = true;
    l.cap_ = l.map_.length - EntryList::kPad;
    l.used_ = 0;
    l.rewrite_ = {};
    l.rewrite_.pending = true;
    l.rewrite_.end = l.map_.size;
  }
  l.unmeasured_ = true;
  l.scan_ = {};
  l.scanSink_ = sink;
  sink->Restart();
  return true;
}

ReadCost EntryLines::ReadLines(EntryList& l, ByteReader& in, LineSink* sink) {
  l.Clear();
  // The file goes straight into the buffer, and its lines stay where they
  // are read unless their line ends need rewriting. With the file's size
  // known, one read takes it all, and the next finds the end.
  // A size beyond any word list (a sparse file, say) is not taken on trust.
  l.Grow(std::min(in.SizeHint(), kLargestHint) + 1);
  ReadCost cost;
  // Each page is prefaulted once, when the buffer grows to hold it: a pipe
  // hands over a few KiB per read, and prefaulting all the room left before
  // each of them costs time that grows with the square of the size.
  std::size_t prefaulted = 0;  // the buffer is prefaulted up to here
  for (;;) {
    if (l.used_ == l.cap_) l.Grow(l.used_ + kReadBlock);
    if (prefaulted < l.cap_) {
      const std::size_t from = std::max(prefaulted, l.used_);
      PrefaultForWrite(l.bytes_ + from, l.cap_ - from);
      ++cost.prefaultCalls;
      cost.prefaultedBytes += l.cap_ - from;
      prefaulted = l.cap_;
    }
    const std::size_t n = in.Read(l.bytes_ + l.used_, l.cap_ - l.used_);
    ++cost.reads;
    if (n == 0) break;
    const char* zero = static_cast<const char*>(std::memchr(l.bytes_ + l.used_, 0, n));
    if (zero) {
      l.used_ = static_cast<std::size_t>(zero - l.bytes_);
      break;
    }
    l.used_ += n;
  }
  NormalizeLines(l, sink);
  return cost;
}

void EntryLines::TakeMap(EntryList& l, const FileMap& map, LineSink* sink) {
  l.Clear();
  l.FreeBytes();
  l.bytes_ = const_cast<char*>(map.bytes);
  l.map_ = map;
  ReadMapped(l, sink);
}

// The lines of the list's map, read as ReadLines would read them. A byte 0
// ends the text, and nothing past it is looked at. Lines in form stay as
// they are mapped; others are rewritten where they are mapped, once the map
// is the list's own. Either way the lines stay where they are: what Data()
// gave stays valid, whichever call reads them.
void EntryLines::ReadMapped(EntryList& l, LineSink* sink) {
  const char* text = l.bytes_;
  const std::size_t size = l.map_.size;
  const char* zero = static_cast<const char*>(std::memchr(text, 0, size));
  l.used_ = l.cap_ = zero ? static_cast<std::size_t>(zero - text) : size;
  l.count_ = 0;
  if (!zero && !l.mapOwned_ && size > 0 && text[size - 1] == '\n') {
    const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
    l.lineEnd_ = firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
    // A long entry's size is searched for in the lines at every walk; in
    // lines that may change under the map, that search could run past them.
    if (MeasureRead(l, 0, size, sink) && !std::memchr(l.sizes_, EntryList::kLongEntry, l.count_))
      return;
    l.count_ = 0;
    if (sink) sink->Restart();
  }
  OwnMap(l);
  NormalizeLines(l, sink);
}

// Makes the mapped lines the list's own where they lie: every page copied
// now, so that a change to the file no longer shows in them. Where the map
// cannot be written, they are copied out of it.
void EntryLines::OwnMap(EntryList& l) {
  if (l.mapOwned_) return;
  if (!OwnMapPages(l.map_, l.used_)) {
    const FileMap map = l.map_;
    l.map_ = {};
    l.bytes_ = static_cast<char*>(Reallocate(nullptr, l.used_ + EntryList::kPad));
    std::memcpy(l.bytes_, map.bytes, l.used_);
    l.cap_ = l.used_;
    UnmapFile(map);
    return;
  }
  l.mapOwned_ = true;
  l.cap_ = l.map_.length - EntryList::kPad;
}

// Rewrites the lines from r, up to `size`, to w: CR, LF and their runs end
// a line, and only a line with something in it is kept; lastFrom is where
// the line being written began.
void EntryLines::RewriteBlocks(EntryList& l, std::size_t& r, std::size_t& w, std::size_t& lastFrom,
                               std::size_t size) {
  char* const text = l.bytes_;
  for (; r < size;) {
    // Most blocks of 64 bytes keep every byte as it is: no CR, and no LF
    // right after a line end. They are moved whole.
    if (size - r >= 64) {
      const std::uint64_t lf = detail::ByteBits64(text + r, '\n');
      const std::uint64_t cr = detail::ByteBits64(text + r, '\r');
      if (cr == 0 && (lf & lf << 1) == 0 && !((lf & 1) && w == lastFrom)) {
        if (w != r) std::memmove(text + w, text + r, 64);
        if (lf) lastFrom = w + 64 - static_cast<std::size_t>(__builtin_clzll(lf));
        w += 64;
        r += 64;
        continue;
      }
    }
    for (const std::size_t end = std::min(size, r + 64); r < end; ++r) {
      const char ch = text[r];
      if (ch != '\n' && ch != '\r') {
        text[w++] = ch;
      } else if (w > lastFrom) {
        text[w++] = '\n';
        lastFrom = w;
      }
    }
  }
}

// Goes on with a pending rewrite until `until` bytes are written or the
// text ends, copying the pages before they are read and searching them for
// the byte 0 that ends the text. Done, the lines end at the last written.
void EntryLines::RewriteUpTo(EntryList& l, std::size_t until) {
  EntryList::Rewrite& rw = l.rewrite_;
  if (!rw.pending) return;
  constexpr std::size_t kStretch = std::size_t{1} << 20;
  while (rw.written < until && rw.read < rw.end) {
    if (rw.read == rw.owned) {
      const std::size_t n = std::min(kStretch, rw.end - rw.owned);
      CopyMapPages(l.map_, rw.owned, n);
      if (const void* zero = std::memchr(l.bytes_ + rw.owned, 0, n))
        rw.end = static_cast<std::size_t>(static_cast<const char*>(zero) - l.bytes_);
      rw.owned = std::min(rw.owned + n, rw.end);
    }
    RewriteBlocks(l, rw.read, rw.written, rw.lastFrom, rw.owned);
  }
  l.used_ = rw.written;
  if (rw.read < rw.end) return;
  rw.pending = false;
  if (l.used_ > rw.lastFrom) l.bytes_[l.used_++] = '\n';
  l.Pad();
}

// Without `measure`, lines that hold only "\n" line ends are rewritten
// without a look at whether they need it (the rewrite keeps lines in form
// as they are), and none is measured: false then.
bool EntryLines::NormalizeLines(EntryList& l, LineSink* sink, bool measure) {
  char* text = l.bytes_;
  const std::size_t size = l.used_;
  l.Pad();
  // The first line end tells which form the lines are held to.
  const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  l.lineEnd_ = firstEnd && firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
  measure |= l.lineEnd_ != 1;
  std::size_t lastFrom = 0;  // where a last line with no line end begins
  if (measure && size > 0 && MeasureRead(l, 0, size, sink)) {
    const char* nl = FindLastByte(text, '\n', size);
    lastFrom = nl ? static_cast<std::size_t>(nl - text) + 1 : 0;
  } else {
    // Rewritten in place to "\n" ends: CR, LF and their runs end a line,
    // and only a line with something in it is kept.
    if (sink) sink->Restart();
    l.lineEnd_ = 1;
    std::size_t r = 0, w = 0;
    RewriteBlocks(l, r, w, lastFrom, size);
    l.used_ = w;
    l.Pad();
    if (!measure) {
      if (l.used_ > lastFrom) {
        l.Grow(l.used_ + 1);
        l.bytes_[l.used_++] = '\n';
        l.Pad();
      }
      return false;
    }
    MeasureRead(l, 0, lastFrom, sink);
  }
  if (l.used_ > lastFrom) {
    l.EndLine(l.used_ - lastFrom);
    if (sink) {
      const auto firstByte = static_cast<std::uint8_t>(l.bytes_[lastFrom]);
      sink->Lines(l.count_ - 1, lastFrom, l.sizes_ + l.count_ - 1, &firstByte, 1);
    }
  }
  return true;
}

}  // namespace lexoran
