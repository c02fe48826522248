#include "FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform.h"

namespace lexoran {
namespace {

std::string SystemText(int err) { return std::strerror(err); }

class FdReader : public ByteReader {
 public:
  FdReader(int fd, std::string path, std::size_t size)
      : fd_(fd), path_(std::move(path)), size_(size) {}
  ~FdReader() override { ::close(fd_); }
  std::size_t Read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno == EINTR) continue;
      throw PlatformError("Read error on file \"" + path_ + "\". " + SystemText(errno));
    }
  }
  std::size_t SizeHint() const override { return size_; }

 private:
  int fd_;
  std::string path_;
  std::size_t size_;
};

void WriteAll(int fd, const std::string& contents, const std::string& path) {
  std::size_t done = 0;
  while (done < contents.size()) {
    ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw PlatformError("Cannot write file \"" + path + "\". " + SystemText(errno));
    }
    done += static_cast<std::size_t>(n);
  }
}

class PosixFileSystem : public FileSystem {
 public:
  bool FileExists(const std::string& path) override {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
  }

  std::unique_ptr<ByteReader> OpenRead(const std::string& path) override {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw PlatformError("Cannot open file \"" + path + "\". " + SystemText(errno));
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      int err = errno;
      ::close(fd);
      throw PlatformError("Cannot open file \"" + path + "\". " + SystemText(err));
    }
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      throw PlatformError("Cannot open file \"" + path + "\". " + SystemText(EISDIR));
    }
    // A terminal or a device such as /dev/zero never ends: refuse it rather
    // than hang. Pipes end when their writer does, so they are read.
    if (S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode)) {
      ::close(fd);
      throw PlatformError("Cannot open file \"" + path + "\". Not a regular file");
    }
    const std::size_t size = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    return std::make_unique<FdReader>(fd, path, size);
  }

  void WriteFileAtomically(const std::string& name, const std::string& contents) override {
    // A settings file that is a link is replaced where the link points, so
    // the link stays.
    std::string path = name;
    struct stat link;
    if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      if (char* real = ::realpath(name.c_str(), nullptr)) {
        path = real;
        std::free(real);
      }
    }
    // The temporary file lives in the same folder so that rename() replaces
    // the target in one step.
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) throw PlatformError("Cannot create file \"" + path + "\". " + SystemText(errno));
    try {
      WriteAll(fd, contents, path);
      struct stat st;
      // Keep the permissions of the file being replaced.
      if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
      else ::fchmod(fd, 0644);
      if (::fsync(fd) != 0)
        throw PlatformError("Cannot write file \"" + path + "\". " + SystemText(errno));
    } catch (...) {
      ::close(fd);
      ::unlink(tmp.c_str());
      throw;
    }
    ::close(fd);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
      int err = errno;
      ::unlink(tmp.c_str());
      throw PlatformError("Cannot create file \"" + path + "\". " + SystemText(err));
    }
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem files;
  return files;
}

std::string ReadWholeFile(FileSystem& files, const std::string& path, std::size_t limit) {
  auto in = files.OpenRead(path);
  std::string data;
  char buffer[1 << 16];
  // Stops at the limit: a huge file is not read to its end only to be
  // refused.
  while (data.size() < limit) {
    std::size_t n = in->Read(buffer, sizeof buffer);
    if (n == 0) break;
    data.append(buffer, std::min(n, limit - data.size()));
  }
  return data;
}

}  // namespace lexoran
