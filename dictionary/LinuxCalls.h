#pragma once
// The Linux-only calls the dictionary makes, in one place: a port to another
// system starts here.

#include <cstddef>
#include <string>

namespace lexoran {

/// Maps in the whole pages of [block, block + size) for writing in one call
/// (madvise MADV_POPULATE_WRITE, Linux 5.14), so that filling them costs no
/// page fault per 4 KiB. Only a hint: where the kernel lacks it, nothing
/// happens and the pages fault in as they are written.
void PrefaultForWrite(char* block, std::size_t size);

/// The last byte `c` in [text, text + size), or null (memrchr).
const char* FindLastByte(const char* text, char c, std::size_t size);

/// The running program file's path, links resolved (/proc/self/exe);
/// empty when it cannot be read.
std::string RunningProgramPath();

}  // namespace lexoran
