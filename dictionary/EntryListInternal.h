#pragma once
// Internal to the dictionary library and its benchmark: what a walk over an
// EntryList's lines needs beyond its interface. Nothing here is for callers.

#include <cstdlib>
#include <cstring>
#include <new>

#include "EntryList.h"

namespace lexoran::detail {

/// The list's buffers are malloc'ed rather than vectors: realloc grows and
/// shrinks a large block by remapping pages, without copying it or holding
/// two copies, and untouched capacity costs no memory.
inline void* Reallocate(void* block, std::size_t bytes) {
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) throw std::bad_alloc();
  return grown;
}

/// The size of the long entry (size byte EntryList::kLongEntry) that begins
/// at `start`: its line end is searched for past the first 255 bytes.
inline std::size_t LongEntrySize(const EntryList& list, std::size_t start) {
  const char* bytes = list.Data();
  const void* end = std::memchr(bytes + start + EntryList::kLongEntry, '\n',
                                list.Size() - start - EntryList::kLongEntry);
  return static_cast<std::size_t>(static_cast<const char*>(end) - bytes) + 1 -
         list.LineEndSize() - start;
}

}  // namespace lexoran::detail
