#include "DefiningResults.h"

#include "MeaningText.h"
#include "Search.h"
#include "WordNet.h"

namespace lexoran {

void DefiningResults::Add(std::string_view item) {
  if (item == kNoWordsFound) {
    shown_.Add(item);
    return;
  }
  line_.assign(item);
  line_ += '\t';
  // One sense is all the line shows: the rest is not read.
  line_ += FirstDefinition(wordNet_.Lookup(item, 1));
  shown_.Add(line_);
}

}  // namespace lexoran
