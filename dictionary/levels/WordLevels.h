#pragma once
// How common each word of a dictionary is: a level per entry, and where
// frequency lists were packed in, a score per entry, kept in a side file
// beside the dictionary (NAME.levels), so that the packed lines stay as they
// are and a search that does not ask for them never reads it.
//
// A level is 0..100, the lower the commoner: the size levels of the word
// lists a dictionary is packed from (10 the few thousand commonest words,
// 80 the rarest of the huge lists), or 100 minus a word's --scores score.
// A score is 1..255, the higher the commoner: 25 steps to each tenfold of
// a word's frequency (WordListPacker::AddFrequencies says how it is found).
// Words in level order go by score, where there are scores, else by level.
//
// Side file, integers little-endian:
//
//   bytes 0..7     "LXLEVELS"
//   bytes 8..9     version, 2
//   byte 10        the level from which words count as rare (101: none)
//   byte 11        n, the length of the dictionary's file name
//   bytes 12..15   the dictionary's entry count
//   bytes 16..23   the dictionary's size as packed (each entry and CR LF)
//   bytes 24..31   ContentHash of those bytes
//   byte 32        columns: 1 levels, 2 levels and scores
//   bytes 33..39   0
//   n bytes        the dictionary's file name, without its folder
//   count bytes    the entries' levels, in entry order
//   count bytes    with 2 columns, the entries' scores, in entry order
//   8 bytes        ContentHash of everything before it
//
// A file of version 1 (levels only, another hash) is not read: it asks to
// pack the dictionary again.
//
// The size and hash tie the file to its dictionary: a file written for
// other entries is never applied to them. The name only tells a file that
// is out of date from one that belongs to another dictionary.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EntryList.h"
#include "FileSystem.h"
#include "Result.h"

namespace lexoran {

inline constexpr std::uint8_t kMaxLevel = 100;
/// Every word of a dictionary without levels is at this one.
inline constexpr std::uint8_t kMiddleLevel = 50;
/// Words of levels from this one on are rare when the levels come from
/// scores, or all share one level: the rarest tenth of the scale.
inline constexpr std::uint8_t kRarestTenth = 91;
/// No word is rare.
inline constexpr std::uint8_t kNoneRare = kMaxLevel + 1;

/// The highest score, of the commonest words.
inline constexpr std::uint8_t kMaxScore = 255;

struct WordLevels {
  /// One per entry; empty when the dictionary has none.
  std::vector<std::uint8_t> Levels;
  /// One per entry, 1..kMaxScore; empty when the dictionary has none
  /// (always when it has no levels).
  std::vector<std::uint8_t> Scores;
  /// Words of this level or rarer count as rare.
  std::uint8_t RareFrom = kNoneRare;

  bool Present() const { return !Levels.empty(); }
  bool Scored() const { return !Scores.empty(); }
  std::uint8_t Level(std::size_t entry) const {
    return entry < Levels.size() ? Levels[entry] : kMiddleLevel;
  }
  /// 0 when the dictionary has no scores.
  std::uint8_t Score(std::size_t entry) const {
    return entry < Scores.size() ? Scores[entry] : 0;
  }
  /// Where an entry goes in level order, the lowest first: its score
  /// turned round when there are scores, else its level. Entries of one
  /// key keep list order.
  std::uint8_t OrderKey(std::size_t entry) const {
    return Scored() ? static_cast<std::uint8_t>(kMaxScore - Score(entry)) : Level(entry);
  }
  /// The highest OrderKey there may be.
  int MaxOrderKey() const { return Scored() ? kMaxScore : kMaxLevel; }
};

/// For what has a level but no score of its own (a phrase): the order key
/// of each level, the middle key of the entries of that level, or the level
/// itself when `levels` has no scores; a level no entry has takes the
/// nearest one's.
std::array<std::uint8_t, kMaxLevel + 1> OrderKeysOfLevels(const WordLevels& levels);

/// Where the levels of the dictionary file `dictionary` are kept.
std::string LevelsFileName(const std::string& dictionary);

/// The side file for `entries` written as a packed file named
/// `dictionaryName` (folders are dropped).
std::string EncodeLevels(const EntryList& entries, const WordLevels& levels,
                         const std::string& dictionaryName);

/// The side file of `entries` about to be written as the packed file
/// `dictionary`, so that the two are replaced both or neither: made before
/// the dictionary is replaced, it writes the side file's bytes to a
/// temporary file, and throws PlatformError when they cannot go there (a
/// folder in its place, no permission, a name too long), the dictionary
/// not yet touched. Nothing is written for a dictionary that is no regular
/// file (a device, a pipe).
class LevelsBesideWriter {
 public:
  LevelsBesideWriter(FileSystem& files, const EntryList& entries, const WordLevels& levels,
                     const std::string& dictionary);
  ~LevelsBesideWriter();
  /// Once the dictionary is replaced: puts the side file in its place, or,
  /// when the entries have no levels, removes one left there, which would
  /// only be out of date. Throws PlatformError, after removing the old side
  /// file, when the system refuses the last step. A writer destroyed
  /// without it leaves the side file as it was.
  void Commit();

 private:
  std::unique_ptr<ByteWriter> out_;
  std::string name_;
  bool removeOld_ = false;
};

enum class LevelsStatus { Applied, Missing, Stale, OtherDictionary, Truncated, Damaged, OldVersion };

/// Checks `bytes` as the side file of `entries`, loaded from a file named
/// `dictionaryName`, and on Applied fills `out`. Any bytes at all give a
/// status, never more.
LevelsStatus DecodeLevels(std::string_view bytes, const EntryList& entries,
                          const std::string& dictionaryName, WordLevels& out);

/// Reads the side file of `dictionary`, loaded as `entries`: its levels,
/// none when there is no side file, or why the one there is not used.
Result<WordLevels> ReadLevels(FileSystem& files, const std::string& dictionary,
                              const EntryList& entries);

/// The hash and size of `entries` written as a packed file, the two
/// numbers that tie a side file to them.
struct PackedIdentity {
  std::uint64_t Size = 0;
  std::uint64_t Hash = 0;
};
PackedIdentity IdentityOf(const EntryList& entries);

}  // namespace lexoran
