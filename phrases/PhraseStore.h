#pragma once
// The phrases bundled beside a dictionary: answers of two or more words,
// kept apart from the dictionary's packed entries so that its file, its
// readers and a search without phrases stay as they are.
//
// Phrase file (NAME.phrases beside the dictionary NAME), integers
// little-endian, laid out as columns a search reads in place from a map:
//
//   bytes 0..7     "LXPHRASE"
//   bytes 8..9     version, 3
//   byte 10        the level from which phrases count as rare (101: none)
//   byte 11        the columns of commonness: 0 none, 1 levels, 2 levels
//                  and scores
//   bytes 12..15   N, the phrase count
//   bytes 16..19   L, the letters of all phrases
//   bytes 20..23   W, the words of all phrases
//   (N + 1) u32    where each phrase's letters start, the first 0, the last L
//   (N + 1) u32    where each phrase's words start, the first 0, the last W
//   N bytes        flags: kAbbreviationBit, kForeignBit, kCapitalizedBit
//   N bytes        levels, 0..100
//   N bytes        with scores, the scores, 1..255 as words' (WordLevels.h)
//   L bytes        letters in lower case, the breaks removed
//   W bytes        words, one byte each: its letters, 0x80 when a hyphen
//                  rather than a space follows it
//   L + W - N      texts as shown: the same letters, capitals kept, with
//                  their breaks
//
// A phrase has two to 255 words of one to kMaxPhraseWord letters. Phrases
// are in ascending order of their letters (then of their texts), the order
// in which they merge with words. Opening checks the columns' bounds and
// bytes; a phrase's words and text are checked against its letters when it
// is about to be listed (Whole), so that opening touches neither letters
// nor texts.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EntryCodec.h"
#include "Result.h"
#include "WordLevels.h"

namespace lexoran {

/// One phrase as a phrase file holds it.
struct PhraseRecord {
  std::string text;
  std::uint8_t flags = 0;  ///< kAbbreviationBit, kForeignBit, kCapitalizedBit
  std::uint8_t level = kMiddleLevel;
  std::uint8_t score = 0;  ///< 1..kMaxScore, the higher the commoner; 0: none
};

/// A word of a phrase's shape: its letters, and whether a hyphen (rather
/// than a space) follows it.
struct PhraseWord {
  std::uint8_t letters = 0;
  bool hyphen = false;
  bool operator==(const PhraseWord&) const = default;
};

/// The longest word a phrase may hold.
inline constexpr std::size_t kMaxPhraseWord = 127;

/// The phrases of a phrase file, read in place. Copies share the bytes.
class PhraseStore {
 public:
  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  /// Lower-case letters, the breaks removed: what a pattern is matched with.
  std::string_view Letters(std::size_t i) const {
    const std::uint32_t at = LetterAt(i);
    return {letters_ + at, LetterAt(i + 1) - at};
  }
  std::size_t LetterCount(std::size_t i) const { return LetterAt(i + 1) - LetterAt(i); }
  /// As a list shows it (before raising a capitalized phrase's first letter).
  std::string_view Text(std::size_t i) const {
    return {texts_ + LetterAt(i) + WordAt(i) - i, LetterCount(i) + WordCount(i) - 1};
  }
  /// One header byte as a packed entry's, for the category filter.
  std::uint8_t Flags(std::size_t i) const { return flags_[i]; }
  std::uint8_t Level(std::size_t i) const { return levels_[i]; }
  /// 0 when the file has no scores.
  std::uint8_t Score(std::size_t i) const { return scores_ ? scores_[i] : 0; }
  bool Scored() const { return scores_ != nullptr; }
  std::size_t WordCount(std::size_t i) const { return WordAt(i + 1) - WordAt(i); }
  PhraseWord Word(std::size_t i, std::size_t w) const {
    const std::uint8_t b = words_[WordAt(i) + w];
    return {static_cast<std::uint8_t>(b & 0x7f), (b & 0x80) != 0};
  }
  /// Whether the text of phrase `i` spells its letters with its words'
  /// breaks: a damaged file may hold one that does not, never listed.
  bool Whole(std::size_t i) const;
  /// The phrases whose letters begin with `letter` ('a'..'z') or a later
  /// letter start here; Count() past 'z'.
  std::size_t LetterStart(char letter) const;
  /// Whether the file gave levels, and from which one phrases are rare.
  bool Levelled() const { return levelled_; }
  std::uint8_t RareFrom() const { return rareFrom_; }

 private:
  friend Result<PhraseStore> ReadPhrases(std::shared_ptr<const void> hold,
                                         std::string_view bytes, const std::string& name);
  static std::uint32_t Load(const unsigned char* at, std::size_t i) {
    std::uint32_t v;
    std::memcpy(&v, at + 4 * i, 4);
    return v;  // the file's order is the machine's: both little-endian
  }
  std::uint32_t LetterAt(std::size_t i) const { return Load(letterAt_, i); }
  std::uint32_t WordAt(std::size_t i) const { return Load(wordAt_, i); }

  std::shared_ptr<const void> hold_;
  std::size_t count_ = 0;
  const unsigned char* letterAt_ = nullptr;
  const unsigned char* wordAt_ = nullptr;
  const std::uint8_t* flags_ = nullptr;
  const std::uint8_t* levels_ = nullptr;
  const std::uint8_t* scores_ = nullptr;  // null without scores
  const char* letters_ = nullptr;
  const std::uint8_t* words_ = nullptr;
  const char* texts_ = nullptr;
  bool levelled_ = false;
  std::uint8_t rareFrom_ = kNoneRare;
};

/// Words of ASCII letters, at least two, each of at most kMaxPhraseWord
/// letters, with one ' ' or '-' between two; at most 255 words and 65535
/// bytes.
bool PhraseTextValid(std::string_view text);

/// The phrase's letters in lower case, the breaks removed.
std::string PhraseLetters(std::string_view text);

/// Where the phrases of the dictionary file `dictionary` are kept.
std::string PhrasesFileName(const std::string& dictionary);

/// The phrase file for `records`, put in the file's order; `levelled` says
/// whether their levels mean anything, and scores are kept when every
/// record has one.
std::string EncodePhrases(std::vector<PhraseRecord> records, bool levelled, std::uint8_t rareFrom);

/// Reads a phrase file's bytes in place; `hold` keeps them alive as long
/// as the store or a copy of it. Any bytes give a store or a problem,
/// never more: the problem names the fault, with `name` for the file.
Result<PhraseStore> ReadPhrases(std::shared_ptr<const void> hold, std::string_view bytes,
                                const std::string& name);
/// The same for bytes the store then owns.
Result<PhraseStore> DecodePhrases(std::string bytes, const std::string& name);

}  // namespace lexoran
