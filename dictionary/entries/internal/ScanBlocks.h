#pragma once
// Internal to the store's layers: the scan of mapped lines, block by block,
// for the builds of it that EntryListInput.cpp and EntryListScanAvx2.cpp
// make, each with its own way of marking a block.

#include <cstddef>
#include <cstdint>

#include "EntryList.h"
#include "EntryListInternal.h"
#include "LineScan.h"

namespace lexoran {

namespace detail {

/// The marks of a block of lines, 16 bytes at a time with SSE2: Mark sets
/// a block's line feeds `ends` and carriage returns `crs` (of the `left`
/// bytes still the text's, which `mask` gives) and the bytes with their
/// low four bits clear `zeroP`, and sets `bad` for a byte 0 of the last
/// block; the zero bytes of whole blocks are looked at once, at the end,
/// by AnyZero.
class NarrowMarks {
 public:
  [[gnu::always_inline]] void Mark(const char* block, std::size_t left, std::uint64_t& ends,
                                   std::uint64_t& crs, std::uint64_t& zeroP,
                                   std::uint64_t& mask, bool& bad) {
    mask = ~std::uint64_t{0};
#if defined(__SSE2__)
    if (left >= 64) {
      const BlockMarks marks = MarkBlock64(block, zeros_);
      ends = marks.lf;
      crs = marks.cr;
      zeroP = marks.lowClear;
      return;
    }
#endif
    // The last block ends in the zero padding.
    if (left < 64) mask = ~(~std::uint64_t{0} << left);
    ends = ByteBits64(block, '\n') & mask;
    crs = ByteBits64(block, '\r') & mask;
    zeroP = LowNibbleZeroBits64(block);
    bad |= (ByteBits64(block, '\0') & mask) != 0;
  }
  bool AnyZero() const {
#if defined(__SSE2__)
    return _mm_movemask_epi8(zeros_) != 0;
#else
    return false;
#endif
  }

 private:
#if defined(__SSE2__)
  __m128i zeros_ = _mm_setzero_si128();
#endif
};

// The tests of MeasureBlocks for lines as read, on each block's line ends
// and zero bytes, with no step per line: only the entries that share
// nothing (rare in a sorted list) are looked at one by one. From where the
// scan stands, to the end or until the sink has enough; false as soon as
// the lines are not in form.
template <std::size_t kLineEnd, bool kPopcount, class Marks>
[[gnu::always_inline]] inline bool EntryLines::ScanBlocks(EntryList& l, bool toTheEnd,
                                                          std::size_t until) {
  const char* const bytes = l.bytes_;
  const std::size_t size = l.used_;
  const bool crlf = kLineEnd == 2;
  StartSink& sink = *l.scanSink_;
  EntryList::ScanState st = l.scan_;
  std::size_t lines = l.count_;
  Marks marks;
  bool bad = false;
  // The sink's answer changes only where it is shown an entry: asked there,
  // the loop over blocks makes no call otherwise.
  bool enough = !toTheEnd && sink.Enough();
  for (; st.base < until;) {
    const std::size_t base = st.base;
    std::uint64_t mask, ends, crs, zeroP;
    marks.Mark(bytes + base, size - base, ends, crs, zeroP, mask, bad);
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
      bad |= first - st.lastEnd - static_cast<std::ptrdiff_t>(kLineEnd) >= EntryList::kLongEntry;
      st.lastEnd = static_cast<std::ptrdiff_t>(base) + 63 - __builtin_clzll(ends);
    }
    if (bad) return false;
    // The first entry shares nothing with anything.
    if (const std::uint64_t sharing = none | (base == 0); sharing != 0) [[unlikely]] {
      for (std::uint64_t each = sharing; each; each &= each - 1) {
        const unsigned at = static_cast<unsigned>(__builtin_ctzll(each));
        const std::uint64_t before = at ? ends & (~std::uint64_t{0} >> (64 - at)) : 0;
        sink.SharesNothing(lines + detail::BitCount<kPopcount>(before), base + at);
      }
      enough = !toTheEnd && sink.Enough();
    }
    lines += detail::BitCount<kPopcount>(ends);
    st.noneBefore = none >> 63;
    st.lfBefore = ends >> 63;
    st.crBefore = crs >> 63;
    st.base += 64;
    if (enough) break;
  }
  if (marks.AnyZero()) return false;
  l.scan_ = st;
  l.count_ = lines;
  return true;
}

}  // namespace detail
}  // namespace lexoran
