#pragma once
// Internal to the dictionary library: reading a packed dictionary file.

#include "EntryList.h"
#include "FileSystem.h"
#include "IndexBuilder.h"

namespace lexoran {

/// Replaces `entries` with the lines of the packed file read from `in`.
/// True when `index` was built on the way (the lines are well formed); else
/// `index` is void and BuildLetterIndex must build it. Throws what `in`
/// throws.
bool LoadPacked(ByteReader& in, EntryList& entries, LetterIndex& index);

}  // namespace lexoran
