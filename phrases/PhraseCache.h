#pragma once
// The phrases of the dictionary a store was loaded from, read from the
// phrase file beside it the first time a search asks for them after each
// load, and kept until the store's entries change.

#include <string>

#include "FileSystem.h"
#include "PhraseStore.h"
#include "UDict.h"

namespace lexoran {

class PhraseCache {
 public:
  explicit PhraseCache(FileSystem* files = nullptr) : files_(files) {}

  /// The phrases beside `dic`'s file; none when it has no phrase file, or
  /// one that cannot be read or is out of form. A load, even of the same
  /// file (written over by pack meanwhile), reads them again.
  const PhraseStore& For(const TDic& dic) {
    return ForStore(dic, dic.Loaded ? dic.FileName : "");
  }
  /// The same for the dictionary file `dictionary`, read once while it is
  /// asked for by name; none for "".
  const PhraseStore& ForFile(const std::string& dictionary);
  /// Why the phrase file read last is not used, once; empty when it is, or
  /// there is none, or that was told already.
  std::string TakeProblem();

 private:
  // For, with the name `dic` was loaded from ("" for none).
  const PhraseStore& ForStore(const TDic& dic, const std::string& dictionary);
  // Reads the phrases beside `dictionary`, none for "".
  const PhraseStore& Read(const std::string& dictionary);
  // Keeps the phrases read, or the problem.
  void Take(Result<PhraseStore> read);

  FileSystem* files_;
  bool read_ = false;
  // What was read last: a store at its entries' stamp, or else a name.
  const TDic* dic_ = nullptr;
  EntryStamp stamp_;
  std::string file_;
  PhraseStore phrases_;
  std::string problem_;
};

}  // namespace lexoran
