#pragma once
// Internal to the dictionary library: the tests on a block of 64 bytes that
// line measuring runs on.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdint>

namespace lexoran::detail {

/// Bit k set where byte k of the 64 at `p` is `c`.
inline std::uint64_t ByteBits64(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi8(c);
  auto bits16 = [&](int k) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), v))));
  };
  return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
#else
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; ++k) bits |= std::uint64_t{p[k] == c} << k;
  return bits;
#endif
}

/// What a scan of lines needs of a block of 64 bytes: where its line feeds
/// and carriage returns are, and its bytes with the low four bits clear
/// (the header of an entry that shares nothing); whether one is 0 is added
/// to `zeros` (nonzero then), to be looked at once at the end.
struct BlockMarks {
  std::uint64_t lf, cr, lowClear;
};
#if defined(__SSE2__)
inline BlockMarks MarkBlock64(const char* p, __m128i& zeros) {
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), low = _mm_set1_epi8(0x0F),
                zero = _mm_setzero_si128();
  BlockMarks marks{0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const auto shift = 16 * k;
    marks.lf |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
                << shift;
    marks.cr |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
                << shift;
    marks.lowClear |= std::uint64_t{static_cast<unsigned>(
                          _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, low), zero)))}
                      << shift;
    zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(v, zero));
  }
  return marks;
}
#endif

/// Bit k set where byte k of the 64 at `p` has its low four bits clear.
inline std::uint64_t LowNibbleZeroBits64(const char* p) {
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(0x0F), zero = _mm_setzero_si128();
  auto bits16 = [&](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    return static_cast<std::uint64_t>(static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, low), zero))));
  };
  return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
#else
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; ++k) bits |= std::uint64_t{(p[k] & 0x0F) == 0} << k;
  return bits;
#endif
}

/// Bit k set where byte k of the 64 at `p` could begin a line that shares
/// fewer than `shared` bytes with the line before (its low four bits below
/// `shared`, `shared` at most 16), or ends a line ('\r' or '\n').
inline std::uint64_t SharesFewerBits64(const char* p, unsigned shared) {
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi8(0x0F), limit = _mm_set1_epi8(static_cast<char>(shared)),
                cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  auto bits16 = [&](int k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i stop =
        _mm_or_si128(_mm_cmpgt_epi8(limit, _mm_and_si128(v, low)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(stop)));
  };
  return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
#else
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; ++k) {
    const auto b = static_cast<unsigned char>(p[k]);
    bits |= std::uint64_t{(b & 0x0Fu) < shared || b == '\r' || b == '\n'} << k;
  }
  return bits;
#endif
}

/// Bits set in `bits`: with kInstruction, by the popcount instruction,
/// for code built for a processor that has it (the builtin is a library
/// call otherwise); else without relying on it.
template <bool kInstruction = false>
[[gnu::always_inline]] inline unsigned BitCount(std::uint64_t bits) {
  if constexpr (kInstruction) return static_cast<unsigned>(__builtin_popcountll(bits));
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((bits * 0x0101010101010101ull) >> 56);
}

}  // namespace lexoran::detail
