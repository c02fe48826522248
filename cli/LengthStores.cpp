#include "LengthStores.h"

namespace lexoran {

TDic& LengthStores::Of(std::uint32_t length) {
  auto& store = stores_[length];
  if (store) return *store;
  store = std::make_unique<TDic>(dictionary_.AppDir, dictionary_.GetPlatform());
  store->FileName = dictionary_.FileName;
  dictionary_.StartRange('a', length, 'z', length);
  std::string_view word;
  bool a, f, c;
  std::string prev;
  while (dictionary_.NextWord(word, a, f, c)) {
    store->Entries.Add(PackEntry(prev, word, a, f, c));
    prev.assign(word);
  }
  store->BuildIndex();
  store->Loaded = dictionary_.Loaded;
  return *store;
}

}  // namespace lexoran
