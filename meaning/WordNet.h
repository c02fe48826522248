#pragma once
// Meanings of words, read from WordNet's database files in place.
//
// Each part of speech has three text files, one record a line:
//   index.POS  "lemma pos synset_cnt p_cnt [ptr_symbol]... sense_cnt
//               tagsense_cnt synset_offset..." sorted by lemma (bytewise);
//               the offsets are those of the lemma's senses, commonest first.
//   data.POS   "synset_offset lex_filenum ss_type w_cnt [word lex_id]...
//               p_cnt [pointer]... [frames] | gloss"; a record starts at the
//               byte offset its first field names; w_cnt is two hex digits.
//   POS.exc    "inflected base..." sorted by the inflected form: the
//               irregular forms ("geese goose").
// Lemmas are lower case with '_' for a space; lines that start with two
// spaces are the licence and sort before every lemma. Forms not listed as
// exceptions lose their regular endings (Morphology.h).
//
// Nothing here holds a buffer of fixed size: a word of any length is looked
// up, and simply found or not.

#include <array>
#include <cstdint>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Result.h"

namespace lexoran {

enum class PartOfSpeech { Noun, Verb, Adjective, Adverb };
inline constexpr std::size_t kPartsOfSpeech = 4;

/// "noun", "verb", "adjective", "adverb".
std::string_view PartName(PartOfSpeech part);

/// A pointer from one synset to another: its symbol as WordNet writes it
/// ("@" hypernym, "~" hyponym, "%m" member meronym, "#p" part holonym, "&"
/// similar adjective, ...) and where the other synset lies.
struct SynsetLink {
  std::string Symbol;
  PartOfSpeech Part = PartOfSpeech::Noun;
  std::uint32_t Offset = 0;
};

/// One sense: the words of its synset (spaces, not '_'; adjective markers
/// such as "(a)" dropped), its gloss, examples included, and its pointers.
struct Sense {
  std::vector<std::string> Synonyms;
  std::string Gloss;
  std::vector<SynsetLink> Links;
};

/// The senses of one lemma in one part of speech, commonest first.
struct SenseGroup {
  std::string Lemma;  ///< as WordNet spells it, spaces for '_'
  PartOfSpeech Part = PartOfSpeech::Noun;
  bool OfBaseForm = false;  ///< the lemma is a base form of the word
  std::vector<Sense> Senses;
};

/// What WordNet holds for a word: first the word's own entries, then those
/// of its base forms ("oranges" has none of its own and orange's noun
/// senses), each by use: the part of speech whose senses were tagged most
/// often in WordNet's sense tag counts first (a verb first for "cut"),
/// parts of equal counts in the order noun, verb, adjective, adverb.
struct Meanings {
  std::string Word;
  std::vector<SenseGroup> Groups;
  bool Empty() const { return Groups.empty(); }
};

/// The three files of one part of speech, as text.
struct PartFiles {
  std::string_view Index;
  std::string_view Data;
  std::string_view Exceptions;
};
using WordNetFiles = std::array<PartFiles, kPartsOfSpeech>;

/// The folder read by default: $LEXORAN_WORDNET_DIR when set and not
/// empty, else the one the build was configured with.
std::string WordNetFolder();

class MappedFile;

class WordNet {
 public:
  /// Over texts the caller keeps alive for the object's lifetime;
  /// `senseCounts` is cntlist.rev's text ("lemma%pos:... sense count"
  /// lines, sorted), empty when there is none.
  explicit WordNet(const WordNetFiles& files, std::string_view senseCounts = {});
  ~WordNet();
  WordNet(const WordNet&) = delete;
  WordNet& operator=(const WordNet&) = delete;

  /// Maps the twelve files of `folder`, and cntlist.rev when it is there
  /// (without it, the parts come in their fixed order). Fails when one of
  /// the twelve cannot be read, saying which and why.
  static Result<std::unique_ptr<WordNet>> Open(const std::string& folder);

  /// The word's meanings, at most `maxSenses` senses in all. Case and
  /// spaces are folded as WordNet's lemmas have them; records that do not
  /// parse are left out, never read past.
  Meanings Lookup(std::string_view word,
                  std::size_t maxSenses = std::numeric_limits<std::size_t>::max()) const;

  /// Empty while every mapped file reads as it did when opened; else the
  /// read error of one that shrank under its map, after which what Lookup
  /// gave is not to be trusted.
  std::string Damage() const;

  /// From now on a read of a mapped file that shrank ends the process
  /// with `prefix` + the read error on stderr and `status`, rather than
  /// counting as Damage: GuardFileMaps (LinuxCalls.h), which guards the
  /// dictionaries' maps too.
  static void EndOnFault(const char* prefix, int status);

  /// Whether WordNet holds `word` or one of its base forms as a lemma, in
  /// any part of speech; cheaper than Lookup, which reads the senses.
  bool Knows(std::string_view word) const;

  /// Reads the synset a link points at into `sense`; false when there is
  /// no parsable record at that place.
  bool ReadLinked(const SynsetLink& link, Sense& sense) const;

 private:
  /// How often `lemma`'s senses of each part were tagged.
  std::array<std::uint64_t, kPartsOfSpeech> TagCounts(std::string_view lemma) const;

  WordNetFiles files_;
  std::string_view senseCounts_;
  std::vector<std::unique_ptr<MappedFile>> maps_;
};

}  // namespace lexoran
