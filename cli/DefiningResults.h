#pragma once
// `search --define`: each word of a result list followed by a tab and the
// definition of its first sense (nothing after the tab when WordNet has
// none), handed on to the list that writes them.

#include <string>

#include "SearchView.h"

namespace lexoran {

class WordNet;

class DefiningResults : public ResultList {
 public:
  DefiningResults(ResultList& shown, const WordNet& wordNet) : shown_(shown), wordNet_(wordNet) {}
  void Clear() override { shown_.Clear(); }
  /// "No words found" is no word: it goes on as it is.
  void Add(std::string_view item) override;
  std::size_t Count() const override { return shown_.Count(); }
  void EndUpdate() override { shown_.EndUpdate(); }

 private:
  ResultList& shown_;
  const WordNet& wordNet_;
  std::string line_;
};

}  // namespace lexoran
