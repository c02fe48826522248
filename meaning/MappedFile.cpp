#include "MappedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lexoran {
namespace {

// In the command line's form for a file it cannot read.
std::string Problem(const std::string& path, const char* reason) {
  return "cannot read WordNet data \"" + path + "\": " + reason;
}

// The whole file read, for when it cannot be mapped.
bool ReadWhole(int fd, std::size_t size, std::string& bytes) {
  bytes.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return got == size;
}

}  // namespace

Result<std::unique_ptr<MappedFile>> MappedFile::Open(const std::string& path) {
  // Non-blocking, so that a FIFO put in the data's place is refused below
  // rather than waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Failure{Problem(path, std::strerror(errno))};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Failure{
        Problem(path, S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file")};
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  std::unique_ptr<MappedFile> file(new MappedFile(path));
  if (size == 0) {
    ::close(fd);
    return file;
  }
  file->map_ = MapWholeFile(fd, size, path, "a WordNet file");
  if (file->map_.bytes) {
    ::close(fd);
    return file;
  }
  errno = 0;
  const bool read = ReadWhole(fd, size, file->copy_);
  const int error = errno;
  ::close(fd);
  if (!read)
    return Failure{Problem(path, error ? std::strerror(error) : "the file changed while it was read")};
  return file;
}

MappedFile::~MappedFile() { UnmapFile(map_); }

std::string MappedFile::DamageMessage() const {
  return "Read error on file \"" + path_ + "\". The file changed while it was read";
}

}  // namespace lexoran
