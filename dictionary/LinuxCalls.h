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

/// Fresh memory for writing, `size` bytes from an address aligned to
/// 2 MiB, mapped in only as it is written. With `hugePages`, the kernel is
/// asked to back it with 2 MiB pages (MADV_HUGEPAGE), one fault each
/// rather than one per 4 KiB; only a hint. Null when the memory is not
/// there.
char* MapFreshBlock(std::size_t size, bool hugePages);

/// Gives back a block MapFreshBlock gave, of the same size.
void UnmapFreshBlock(char* block, std::size_t size);

/// Whether the processor counts a word's bits in one instruction: on
/// x86-64, whether it has POPCNT, as the C library found at start-up;
/// elsewhere true, where the builtin is that instruction or as good.
bool HasFastPopcount();

/// The last byte `c` in [text, text + size), or null (memrchr).
const char* FindLastByte(const char* text, char c, std::size_t size);

/// The running program file's path, links resolved (/proc/self/exe);
/// empty when it cannot be read.
std::string RunningProgramPath();

/// A regular file's bytes mapped read-only and copy-on-write, followed by
/// at least the padding asked for in zero bytes. Null `bytes` when nothing
/// is mapped.
struct FileMap {
  const char* bytes = nullptr;
  std::size_t size = 0;    // the file's bytes when it was mapped
  std::size_t length = 0;  // the whole reservation, padding included
};

/// From now on a fault on a mapped file's pages (the file shrank under the
/// mapping, which would raise SIGBUS) writes `prefix` + "Read error on file
/// "<path>". The file changed while it was read" to stderr and ends the
/// process with `status`; faults anywhere else keep their usual effect.
/// Only a program that may end on a read error at any moment installs it.
/// Called again, only the prefix and the status change.
void GuardFileMaps(const char* prefix, int status);

/// Maps the open file `fd` (named `path` in the fault's message) of at
/// most `largest` bytes, with `pad` zero bytes after it. Nothing is mapped
/// before GuardFileMaps, for an empty file, anything but a regular file, a
/// size past `largest`, or when too many maps are open at once.
FileMap MapFile(int fd, const std::string& path, std::size_t pad, std::size_t largest);

/// Gives back what MapFile mapped; an empty map is left alone.
void UnmapFile(const FileMap& map);

}  // namespace lexoran
