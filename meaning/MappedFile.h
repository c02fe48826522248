#pragma once
// A whole WordNet file mapped read-only, for as long as the object lives,
// guarded against the file shrinking under the map (LinuxCalls.h).

#include <memory>
#include <string>
#include <string_view>

#include "LinuxCalls.h"
#include "Result.h"

namespace lexoran {

class MappedFile {
 public:
  /// Maps `path`; fails when it is not a readable regular file, with a
  /// message naming the file and the reason. An empty file maps to no
  /// bytes. A read past the end of a file that shrank under its map finds
  /// zero bytes, and the file counts as damaged (Damaged), unless the
  /// program called GuardFileMaps, which ends it then.
  static Result<std::unique_ptr<MappedFile>> Open(const std::string& path);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view Text() const {
    return map_.bytes ? std::string_view(map_.bytes, map_.size) : std::string_view(copy_);
  }

  /// Whether a read found the file shorter than when it was mapped: then
  /// what was read from it is not to be trusted.
  bool Damaged() const { return MapDamaged(map_); }
  /// "Read error on file "<path>". The file changed while it was read".
  std::string DamageMessage() const;

 private:
  explicit MappedFile(std::string path) : path_(std::move(path)) {}
  std::string path_;
  FileMap map_;
  std::string copy_;  // the bytes, when they could not be mapped
};

}  // namespace lexoran
