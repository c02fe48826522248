// The scan of mapped lines built for processors with AVX2, 32 bytes at a
// time: this file alone is compiled for them, and ScanWay chooses it only
// where the processor has AVX2. Everything here that is not the scan's own
// is inlined into it: no function this file emits may stand in for one of
// another file's.
#include <immintrin.h>

#include "EntryListInternal.h"
#include "ScanBlocks.h"

namespace lexoran::detail {
namespace {

// NarrowMarks, 32 bytes at a time.
class WideMarks {
 public:
  [[gnu::always_inline]] void Mark(const char* block, std::size_t left, std::uint64_t& ends,
                                   std::uint64_t& crs, std::uint64_t& zeroP,
                                   std::uint64_t& mask, bool& bad) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'),
                  low = _mm256_set1_epi8(0x0F), zero = _mm256_setzero_si256();
    ends = Bits(_mm256_cmpeq_epi8(a, lf), _mm256_cmpeq_epi8(b, lf));
    crs = Bits(_mm256_cmpeq_epi8(a, cr), _mm256_cmpeq_epi8(b, cr));
    zeroP = Bits(_mm256_cmpeq_epi8(_mm256_and_si256(a, low), zero),
                 _mm256_cmpeq_epi8(_mm256_and_si256(b, low), zero));
    const __m256i zeroA = _mm256_cmpeq_epi8(a, zero), zeroB = _mm256_cmpeq_epi8(b, zero);
    if (left >= 64) [[likely]] {
      mask = ~std::uint64_t{0};
      zeros_ = _mm256_or_si256(zeros_, _mm256_or_si256(zeroA, zeroB));
      return;
    }
    // The last block ends in the zero padding.
    mask = ~(~std::uint64_t{0} << left);
    ends &= mask;
    crs &= mask;
    bad |= (Bits(zeroA, zeroB) & mask) != 0;
  }
  bool AnyZero() const { return !_mm256_testz_si256(zeros_, zeros_); }

 private:
  [[gnu::always_inline]] static std::uint64_t Bits(__m256i first, __m256i second) {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(first))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(second))} << 32;
  }

  __m256i zeros_ = _mm256_setzero_si256();
};

}  // namespace

bool EntryLines::ScanWithAvx2(EntryList& l, bool toTheEnd, std::size_t until) {
  return l.lineEnd_ == 2 ? ScanBlocks<2, true, WideMarks>(l, toTheEnd, until)
                         : ScanBlocks<1, true, WideMarks>(l, toTheEnd, until);
}

}  // namespace lexoran::detail
