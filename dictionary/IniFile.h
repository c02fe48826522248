#pragma once
// The settings file: INI text read and written through a maintained parser
// so that a write keeps every other section, key and comment of the file.

#include <string>

#include "FileSystem.h"

namespace lexoran {

class TIniFile {
 public:
  TIniFile(std::string path, FileSystem& files) : path_(std::move(path)), files_(files) {}

  /// The value of `key` in `section` (both without regard to case), or
  /// `fallback` when the file, the section or the key is missing or the file
  /// cannot be read.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;

  /// Sets `key` in `section`, creating the file when missing, and replaces the
  /// file atomically. Throws PlatformError when the file cannot be read back
  /// (so its contents are never lost) or cannot be written.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  FileSystem& files_;
};

}  // namespace lexoran
