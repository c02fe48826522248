#include "Unreadable.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace lexoran {

std::string CannotRead(const std::string& path, int error) {
  return "cannot read \"" + path + "\": " + std::strerror(error);
}

std::string NotFileOrPipe(const std::string& path) {
  return "cannot read \"" + path + "\": Not a regular file or pipe";
}

Result<void> Readable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Failure{CannotRead(path, errno)};
  if (S_ISDIR(st.st_mode)) return Failure{CannotRead(path, EISDIR)};
  if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) return Failure{NotFileOrPipe(path)};
  return {};
}

}  // namespace lexoran
