#pragma once
// Copying a word: most are a few bytes long, and for those two copies of a
// fixed size that overlap cost less than a call to memcpy and its dispatch.

#include <cstddef>
#include <cstring>

namespace lexoran {

/// memcpy(to, from, size), for blocks that do not overlap.
inline void CopyShort(char* to, const char* from, std::size_t size) {
  if (size >= 8 && size <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4 && size < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else {
    std::memcpy(to, from, size);
  }
}

}  // namespace lexoran
