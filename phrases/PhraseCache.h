#pragma once
// The phrases of the dictionary a store was loaded from, read from the
// phrase file beside it the first time a search asks for them, and kept
// while the store holds the same file.

#include <string>

#include "FileSystem.h"
#include "PhraseStore.h"
#include "UDict.h"

namespace lexoran {

class PhraseCache {
 public:
  explicit PhraseCache(FileSystem* files = nullptr) : files_(files) {}

  /// The phrases beside `dic`'s file; none when it has no phrase file, or
  /// one that cannot be read or is out of form.
  const PhraseStore& For(const TDic& dic) { return ForFile(dic.Loaded ? dic.FileName : ""); }
  /// The same for the dictionary file `dictionary`; none for "".
  const PhraseStore& ForFile(const std::string& dictionary);
  /// Why the phrase file read last is not used, once; empty when it is, or
  /// there is none, or that was told already.
  std::string TakeProblem();

 private:
  // Keeps the phrases read, or the problem.
  void Take(Result<PhraseStore> read);

  FileSystem* files_;
  bool read_ = false;
  std::string file_;
  PhraseStore phrases_;
  std::string problem_;
};

}  // namespace lexoran
