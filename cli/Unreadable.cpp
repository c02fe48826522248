#include "Unreadable.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace lexoran {

std::string CannotRead(const std::string& path, int error) {
  return "cannot read \"" + path + "\": " + std::strerror(error);
}

std::optional<std::string> Unreadable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return CannotRead(path, errno);
  if (S_ISDIR(st.st_mode)) return CannotRead(path, EISDIR);
  return std::nullopt;
}

}  // namespace lexoran
