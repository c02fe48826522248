#include "PackedLoader.h"

namespace lexoran {

// Reads the lines and builds the index from them in one pass.
bool LoadPacked(ByteReader& in, EntryList& entries, LetterIndex& index) {
  LetterIndexSink sink(entries, index);
  entries.ReadLines(in, &sink);
  return sink.Finish();
}

}  // namespace lexoran
