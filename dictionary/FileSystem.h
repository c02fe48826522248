#pragma once
// The file services the dictionary uses, behind an interface so that tests
// can inject missing files, unreadable files and failures mid-read.

#include <cstddef>
#include <memory>
#include <string>

namespace lexoran {

/// A stream of bytes from one open file.
class ByteReader {
 public:
  virtual ~ByteReader() = default;
  /// Reads up to `size` bytes; returns 0 only at the end of the file.
  /// Throws PlatformError on a read error.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  /// The bytes the file held when opened, when known (0: not known). Only a
  /// hint for sizing buffers: the file may change while it is read.
  virtual std::size_t SizeHint() const { return 0; }
  /// The open file's descriptor, for mapping it; -1 when there is none.
  virtual int Descriptor() const { return -1; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// True when a file of that name exists. A folder is no file; a FIFO, a
  /// socket or a device is one, which OpenRead then refuses with its reason.
  virtual bool FileExists(const std::string& path) = 0;
  /// True only for what OpenRead reads: a regular file, or a pipe this
  /// process was handed under a /dev/fd/N name (`--dict <(...)`).
  virtual bool IsRegularFile(const std::string& path) { return FileExists(path); }
  /// Opens without ever waiting: a FIFO with no writer, a socket or a device
  /// is refused, not read. Throws PlatformError naming the file and the
  /// reason when it cannot be opened.
  virtual std::unique_ptr<ByteReader> OpenRead(const std::string& path) = 0;
  /// Replaces `path` with `contents` so that a crash leaves either the old
  /// or the new file, never a mix. A link is written through to its target
  /// (created when missing); an existing file keeps its owner, group and
  /// mode, and one the user may not write is refused. Temporary files left
  /// by an earlier write that crashed are removed. Throws PlatformError on
  /// failure.
  virtual void WriteFileAtomically(const std::string& path, const std::string& contents) = 0;
};

/// The process's real file system.
FileSystem& RealFileSystem();

/// Where a write to `name` lands: the end of its chain of links, which may
/// not exist yet (a dangling link is written by creating its target).
std::string LinkTarget(const std::string& name);

/// Reads a whole file, or its first `limit` bytes; throws PlatformError.
std::string ReadWholeFile(FileSystem& files, const std::string& path,
                          std::size_t limit = static_cast<std::size_t>(-1));

}  // namespace lexoran
