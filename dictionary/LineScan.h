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

/// Bits set in `bits`, without relying on a popcount instruction.
inline unsigned BitCount(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((bits * 0x0101010101010101ull) >> 56);
}

}  // namespace lexoran::detail
