#pragma once
// Writing a packed dictionary file so that a failure never damages what was
// there before.

#include <string>

#include "UDict.h"

namespace lexoran {

/// Writes `entries` as a packed dictionary file, one entry per line ending
/// in CR LF. A regular file (or a new one) is replaced in one step: the
/// lines go to a temporary file in the same folder, which is flushed to the
/// disk and then renamed over `path`; on any failure the temporary file is
/// removed and `path` is as it was. A link is followed and stays a link; a
/// file without write permission is refused; a device or a pipe, which
/// cannot be replaced, is written to directly. Throws PlatformError naming
/// the file and the cause.
void WritePackedFile(const EntryList& entries, const std::string& path);

}  // namespace lexoran
