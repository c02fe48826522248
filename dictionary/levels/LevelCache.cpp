#include "LevelCache.h"

#include "UDict.h"

#include <utility>

namespace lexoran {

const WordLevels& LevelCache::For(const TDic& dic) {
  // A store's file name changes only with its entries, as it loads.
  if (dic_ == &dic && stamp_.Current(dic.Entries)) return levels_;
  Result<WordLevels> read =
      ReadLevels(files_ ? *files_ : RealFileSystem(), dic.Loaded ? dic.FileName : std::string(),
                 dic.Entries);
  levels_ = read ? std::move(*read) : WordLevels{};
  problem_ = read ? std::string() : read.Error();
  dic_ = &dic;
  stamp_.Take(dic.Entries);
  return levels_;
}

std::string LevelCache::TakeProblem() { return std::exchange(problem_, {}); }

}  // namespace lexoran
