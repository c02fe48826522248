#pragma once
// The words of one length, copied out of a dictionary into a store of their
// own: a pattern without '*' only ever meets words of its own length, so a
// batch of such patterns walks those alone instead of every entry.

#include <map>
#include <memory>
#include <string>

#include "UDict.h"

namespace lexoran {

class LengthStores {
 public:
  explicit LengthStores(TDic& dictionary) : dictionary_(dictionary) {}

  /// A store holding the words of the dictionary of exactly `length`
  /// letters, in the dictionary's order and with their flags: a search of a
  /// pattern of that length without '*' finds in it what it finds in the
  /// whole. Made on first use from one walk of that length's range.
  TDic& Of(std::uint32_t length);

 private:
  TDic& dictionary_;
  std::map<std::uint32_t, std::unique_ptr<TDic>> stores_;
};

}  // namespace lexoran
