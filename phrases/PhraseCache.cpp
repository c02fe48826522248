#include "PhraseCache.h"

#include <memory>
#include <utility>

#include "LinuxCalls.h"

#include "Platform.h"

namespace lexoran {
namespace {

// Far beyond any list of phrases: a larger file is no phrase file, and is
// not read into memory.
constexpr std::size_t kMaxPhraseFile = std::size_t{1} << 28;

}  // namespace

const PhraseStore& PhraseCache::ForStore(const TDic& dic, const std::string& dictionary) {
  if (read_ && dic_ == &dic && stamp_.Current(dic.Entries)) return phrases_;
  Read(dictionary);
  dic_ = &dic;
  stamp_.Take(dic.Entries);
  return phrases_;
}

const PhraseStore& PhraseCache::ForFile(const std::string& dictionary) {
  if (read_ && !dic_ && file_ == dictionary) return phrases_;
  dic_ = nullptr;
  return Read(dictionary);
}

const PhraseStore& PhraseCache::Read(const std::string& dictionary) {
  read_ = true;
  file_ = dictionary;
  phrases_ = PhraseStore();
  problem_.clear();
  if (dictionary.empty()) return phrases_;
  FileSystem& files = files_ ? *files_ : RealFileSystem();
  const std::string name = PhrasesFileName(dictionary);
  try {
    if (!files.FileExists(name)) return phrases_;
    if (!files.IsRegularFile(name)) throw PlatformError(name + " is not a regular file");
    // Mapped, a search reads only the pages of the columns it needs.
    auto in = files.OpenRead(name);
    const FileMap map = MapFile(in->Descriptor(), name, 0, kMaxPhraseFile);
    if (map.bytes) {
      std::shared_ptr<const void> hold(map.bytes, [map](const void*) { UnmapFile(map); });
      Take(ReadPhrases(std::move(hold), std::string_view(map.bytes, map.size), name));
      return phrases_;
    }
    std::string bytes = ReadWholeFile(files, name, kMaxPhraseFile + 1);
    if (bytes.size() > kMaxPhraseFile)
      throw PlatformError("the phrases \"" + name + "\" are not used: the file is too large");
    Take(DecodePhrases(std::move(bytes), name));
  } catch (const PlatformError& e) {
    phrases_ = PhraseStore();
    problem_ = e.what();
  }
  return phrases_;
}

void PhraseCache::Take(Result<PhraseStore> read) {
  if (read) phrases_ = std::move(*read);
  else problem_ = read.Error();
}

std::string PhraseCache::TakeProblem() { return std::exchange(problem_, {}); }

}  // namespace lexoran
