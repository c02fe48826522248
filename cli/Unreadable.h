#pragma once
// How the command line says that a file it was named cannot be read, in
// one form for dictionaries, word lists and batch files alike.

#include <string>

#include "Result.h"

namespace lexoran {

/// "cannot read "PATH": REASON" for the error number `error`.
std::string CannotRead(const std::string& path, int error);

/// "cannot read "PATH": Not a regular file or pipe", for a device or a
/// socket, which is never read.
std::string NotFileOrPipe(const std::string& path);

/// Whether opening `path` is worth a try: fails with CannotRead when it is
/// not there to be opened (missing, a folder, a link loop, a folder
/// without search permission), or with NotFileOrPipe when it is no
/// regular file or pipe (a device, a socket).
Result<void> Readable(const std::string& path);

}  // namespace lexoran
