#pragma once
// The Linux-only calls on memory, maps, signals and the processor, for the
// engine and the command line, in one place: a port to another system
// starts here, and at the file-system seam (FileSystem.cpp), whose calls on
// files read /proc/self/fd too.

#include <cstddef>
#include <cstdint>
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

/// The physical memory free at the moment, in bytes; 0 when the system
/// does not tell.
std::size_t FreeMemoryBytes();

/// Maps in the whole pages of [block, block + size) of a map for reading in
/// one call (madvise MADV_POPULATE_READ, Linux 5.14), so that reading them
/// costs no page fault per few pages. Only a hint, as PrefaultForWrite.
void PrefaultForRead(const char* block, std::size_t size);

/// Gives back the whole pages of [block, block + size) of a read-only map
/// (madvise MADV_DONTNEED): read again, they come from the file anew.
void ReleaseMapPages(const char* block, std::size_t size);

/// Whether the processor counts a word's bits in one instruction: on
/// x86-64, whether it has POPCNT, as the C library found at start-up;
/// elsewhere true, where the builtin is that instruction or as good.
bool HasFastPopcount();

/// Whether the processor and the system let code use AVX2, as the C library
/// found at start-up; false off x86-64.
bool HasAvx2();

/// The last byte `c` in [text, text + size), or null (memrchr).
const char* FindLastByte(const char* text, char c, std::size_t size);

/// When `fd` is a pipe that holds less than `bytes`, asks the kernel to let
/// it hold that much (F_SETPIPE_SZ), up to 1 MiB, what an unprivileged
/// process may ask by default, so that writing a list finished in memory
/// does not wait on its reader at every 64 KiB. Only a hint: a pipe the
/// system will not grow stays as it is.
void RoomInPipeFor(int fd, std::size_t bytes);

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
  // The file as it was when mapped, kept open so that a change in place
  // can be told from a replacement by rename, which leaves it as it was.
  int fd = -1;
  std::uint64_t modified = 0;
};

/// From now on a fault on a mapped file's pages (the file shrank under the
/// mapping, which would raise SIGBUS) writes `prefix` + "Read error on file
/// "<path>". The file changed while it was read" to stderr and ends the
/// process with `status`; faults anywhere else keep their usual effect.
/// Only a program that may end on a read error at any moment installs it.
/// Called again, only the prefix and the status change. Before it, such a
/// fault on a map of MapWholeFile finds zero bytes from the page it
/// touched to the map's end, and MapDamaged tells it.
void GuardFileMaps(const char* prefix, int status);

/// Maps the open file `fd` (named `path` in the fault's message) of at
/// most `largest` bytes, with `pad` zero bytes after it. Nothing is mapped
/// before GuardFileMaps, for an empty file, anything but a regular file, a
/// size past `largest`, or when too many maps are open at once.
FileMap MapFile(int fd, const std::string& path, std::size_t pad, std::size_t largest);

/// Maps the first `size` bytes (not 0) of the open regular file `fd`, named
/// `path` in the fault's message, or `kind` ("a WordNet file") where the
/// path is too long for it; before GuardFileMaps too, and without keeping
/// the file open (no change in place is noted). Nothing is mapped when too
/// many maps are open at once or the system refuses.
FileMap MapWholeFile(int fd, std::size_t size, const std::string& path, const char* kind);

/// Whether a fault found the map's file shorter than when it was mapped,
/// before GuardFileMaps: then what was read from it is not to be trusted.
bool MapDamaged(const FileMap& map);

/// Gives back what MapFile mapped; an empty map is left alone. A map whose
/// file was changed in place meanwhile is noted for
/// TakeChangedMapMessage.
void UnmapFile(const FileMap& map);

/// Whether the map's file was changed in place since it was mapped (its
/// size or modification time differ); false for an empty map.
bool MapChangedInPlace(const FileMap& map);

/// Ends the process as a fault on the map's pages would (GuardFileMaps)
/// when its file was changed in place since it was mapped: for what would
/// read lines a changed file no longer holds, where a fault need not come.
void EndIfMapChanged(const FileMap& map);

/// When the file of a map given back since the last call was changed in
/// place while it was mapped, which a fault need not have told: the read
/// error the fault's would have been, without the prefix, once; else
/// empty. For a program to ask when a command ends, once its stores are
/// gone.
std::string TakeChangedMapMessage();

/// Makes the map's pages, padding included, writable, and the pages of its
/// first `size` bytes the process's own: copied now, so that a later change
/// to the file no longer shows in them, and the file is never written.
/// False, with nothing changed, where the system refuses.
bool OwnMapPages(const FileMap& map, std::size_t size);
/// OwnMapPages in two steps: the map made writable, then the pages of
/// [from, from + size) copied. A stretch copied before it is first read
/// costs one fault per page rather than two.
bool MakeMapWritable(const FileMap& map);
void CopyMapPages(const FileMap& map, std::size_t from, std::size_t size);

}  // namespace lexoran
