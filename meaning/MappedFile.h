#pragma once
// A whole file mapped read-only, for as long as the object lives.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace lexoran {

class MappedFile {
 public:
  /// Maps `path`; null when it is not a readable regular file, with
  /// `problem` naming the file and the reason. An empty file maps to no
  /// bytes.
  static std::unique_ptr<MappedFile> Open(const std::string& path, std::string& problem);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view Text() const { return {bytes_, size_}; }

 private:
  MappedFile(const char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  const char* bytes_;
  std::size_t size_;
};

}  // namespace lexoran
