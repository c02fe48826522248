#include "PackedLoader.h"

namespace lexoran {

// Reads the lines and builds the index from them in one pass.
bool LoadPacked(ByteReader& in, EntryList& entries, LetterIndex& index) {
  LetterIndexSink sink(entries, index);
  entries.ReadLines(in, &sink);
  return sink.Finish();
}

bool LoadPackedMap(const FileMap& map, EntryList& entries, LetterIndex& index,
                   LetterStartSink& starts) {
  if (entries.TakeMapUnscanned(map, starts)) {
    starts.Begin();
    return true;
  }
  LetterIndexSink sink(entries, index);
  entries.TakeMap(map, &sink);
  return sink.Finish();
}

}  // namespace lexoran
