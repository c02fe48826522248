#include "UDict.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "IndexBuilder.h"
#include "Letters.h"

namespace lexoran {

TDic::TDic(std::string appDir, Platform* platform, FileSystem* files)
    : appDir_(std::move(appDir)), platform_(platform), files_(files ? files : &RealFileSystem()) {
  if (!appDir_.empty() && appDir_.back() != '/') appDir_ += '/';
}

void TDic::SetFileSystem(FileSystem* files) { files_ = files ? files : &RealFileSystem(); }

void TDic::BuildIndex() { BuildLetterIndex(Entries, index_); }

void TDic::StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength) {
  first = LowerCase(first);
  last = LowerCase(last);
  if (!IsLowerLetter(first) || !IsLowerLetter(last)) {
    walk_.cursor = static_cast<std::int32_t>(Entries.Count());
    walk_.end = walk_.cursor;
    return;
  }
  walk_.last = last;
  // An empty length range: no length minus this low bound is within 0.
  walk_.lengthLow = minLength <= maxLength ? minLength : std::numeric_limits<std::size_t>::max();
  walk_.lengthSpan = minLength <= maxLength ? maxLength - minLength : 0;
  if (IndexStale()) BuildIndex();
  walk_.cursor = index_.start[first - 'a'] - 1;
  walk_.end =
      last == 'z' ? static_cast<std::int32_t>(Entries.Count()) : index_.start[last - 'a' + 1];
  walk_.word = {};
  walk_.pos = index_.pos[first - 'a'];
  walk_.posFrom = index_.builtFrom;
}

void TDic::GrowDecodeBuffer(std::size_t needed) {
  decode_.resize(std::max(needed, decode_.size() * 2));
}

}  // namespace lexoran
