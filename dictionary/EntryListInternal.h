#pragma once
// Internal to the dictionary library and its benchmark: what a walk over an
// EntryList's lines needs beyond its interface. Nothing here is for callers.

#include <cstring>

#include "EntryList.h"

namespace lexoran::detail {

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
