#pragma once
// Packing the phrases of word lists beside the dictionary packed from them.

#include <memory>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "PhraseStore.h"
#include "WordListPacker.h"

namespace lexoran {

/// The phrases with their levels: a phrase whose lists gave it none takes
/// its rarest word's level among `words` (a word they lack counts at
/// kMiddleLevel). Without `levels`, every phrase is at kMiddleLevel
/// unless a list gave it a level. Where `levels` has scores, so has each
/// phrase: a tenfold below its rarest word's (a word the dictionary lacks
/// at the lowest), or the frequency lists' as they score a word
/// (PackedPhrase::listScore).
std::vector<PhraseRecord> PhraseRecordsOf(const std::vector<PackedPhrase>& phrases,
                                          const EntryList& words, const WordLevels& levels);

/// Adds the phrases of a packed dictionary's phrase file, `name`, to
/// `packer` as the file holds them. When a phrase is out of form none is
/// added, and the problem says so.
Result<void> AddPhrasesOf(const PhraseStore& store, const std::string& name,
                          WordListPacker& packer);

/// Whether any record has a level worth keeping: the words had some, or a
/// list gave one.
bool PhrasesLevelled(const std::vector<PackedPhrase>& phrases, const WordLevels& levels);

/// The phrase file for the dictionary `dictionary`, written before the
/// dictionary is replaced, so that one that cannot be written fails the
/// pack before the dictionary changes. Without phrases, nothing is written
/// or removed; nothing either for a dictionary that is no regular file.
/// Throws PlatformError.
class PhrasesBesideWriter {
 public:
  PhrasesBesideWriter(FileSystem& files, const std::vector<PackedPhrase>& phrases,
                      const EntryList& words, const WordLevels& levels,
                      const std::string& dictionary);
  /// Once the dictionary is replaced: puts the phrase file in its place,
  /// or, when the system refuses that, removes the old one and throws. A
  /// writer destroyed without it leaves the phrase file as it was.
  void Commit();

 private:
  std::unique_ptr<ByteWriter> out_;
  std::string name_;
};

}  // namespace lexoran
