#pragma once
// Temporary folders and files for tests, and a dictionary built in memory.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "UDict.h"

namespace lexoran::testing {

/// A fresh folder under the system's temporary folder, removed with the
/// object. Path() ends in '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  /// Writes `contents` to Path() + name and returns the full path.
  std::string Write(const std::string& name, const std::string& contents) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};

/// Entries packed from `words` in the given order, flags clear.
void FillDictionary(TDic& dic, const std::vector<std::string>& words);

/// A word with its flags, as "word" or "word/afc" (letters of the flags set).
struct FlaggedWord {
  std::string word;
  bool abbreviation = false, foreign = false, capitalized = false;
};
void FillDictionary(TDic& dic, const std::vector<FlaggedWord>& words);

/// Up to `maxCount` distinct sorted words over the first 2..26 letters,
/// a third of them extending an earlier word, so that long shared
/// prefixes test the 15-letter cap of the shared-prefix count.
/// The names in folder `dir`, sorted, without "." and ".."; empty when
/// it cannot be read.
std::vector<std::string> Listing(const std::string& dir);

std::vector<std::string> GeneratedWords(std::mt19937& rng, int maxCount);

/// Every word a range yields, in order; flagged words as "word/afc".
std::vector<std::string> Enumerate(TDic& dic, char first, unsigned minLength, char last,
                                   unsigned maxLength);

/// Delegates to the real file system, but readers of the named file fail
/// after `failAfter` bytes, as a disk error mid-file would.
class FailingFileSystem : public FileSystem {
 public:
  FailingFileSystem(std::string failingPath, std::size_t failAfter)
      : failingPath_(std::move(failingPath)), failAfter_(failAfter) {}
  bool FileExists(const std::string& path) override;
  std::unique_ptr<ByteReader> OpenRead(const std::string& path) override;
  void WriteFileAtomically(const std::string& path, const std::string& contents) override;

 private:
  std::string failingPath_;
  std::size_t failAfter_;
};

}  // namespace lexoran::testing
