#include "PackedFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "FileSystem.h"

namespace lexoran {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& path, int err) {
  throw PlatformError(std::string(what) + " file \"" + path + "\". " + std::strerror(err));
}

// Writes every line to `fd`, then makes sure the bytes reached the disk
// where the file is one that can be synced.
void WriteLines(int fd, const EntryList& entries, const std::string& path, bool sync) {
  std::string buffer;
  constexpr std::size_t kChunk = 1 << 16;
  buffer.reserve(kChunk + 512);
  auto flush = [&] {
    std::size_t done = 0;
    while (done < buffer.size()) {
      ssize_t n = ::write(fd, buffer.data() + done, buffer.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("Cannot write", path, errno);
      }
      done += static_cast<std::size_t>(n);
    }
    buffer.clear();
  };
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    buffer += entries[i];
    buffer += "\r\n";
    if (buffer.size() >= kChunk) flush();
  }
  flush();
  if (sync && ::fsync(fd) != 0) Fail("Cannot write", path, errno);
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void WritePackedFile(const EntryList& entries, const std::string& name) {
  // A link is replaced where it points, so the link stays, dangling or not.
  const std::string path = LinkTarget(name);
  struct stat st;
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) Fail("Cannot create", name, EISDIR);
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe cannot be replaced by renaming (and must not be):
    // its bytes go to it directly, and a failure is reported.
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) Fail("Cannot open", name, errno);
    try {
      WriteLines(fd, entries, name, false);
    } catch (...) {
      ::close(fd);
      throw;
    }
    if (::close(fd) != 0) Fail("Cannot write", name, errno);
    return;
  }
  // The rename would replace a write-protected file as easily as any other;
  // its protection is honoured, also for a user whom it does not bind.
  if (exists && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
                 ::access(path.c_str(), W_OK) != 0))
    Fail("Cannot write", name, EACCES);

  // The temporary file lives in the same folder so that rename() replaces
  // the target in one step.
  std::string tmp = path + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) Fail("Cannot create", name, errno);
  try {
    if (::fchmod(fd, exists ? st.st_mode & 07777 : NewFileMode()) != 0)
      Fail("Cannot create", name, errno);
    WriteLines(fd, entries, name, true);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) Fail("Cannot write", name, errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) Fail("Cannot create", name, errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  // The new name itself reaches the disk with its folder.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace lexoran
