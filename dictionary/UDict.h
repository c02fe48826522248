#pragma once
// The dictionary: a front-coded list of packed entries, an index by initial
// letter, ranged enumeration, and loading from files.
//
// Packed entry (also one line of a packed dictionary file):
//
//   byte 0, the header       bit 7 (0x80)  always set by PackEntry: marks the
//                                          packed form of a file
//                            bit 6 (0x40)  abbreviation
//                            bit 5 (0x20)  foreign word
//                            bit 4 (0x10)  capitalized (shown with an upper-
//                                          case first letter)
//                            bits 3..0     p, letters shared with the
//                                          previous word, 0..15
//   bytes 1..end             the word from letter p+1 on (the suffix)
//
// An entry decodes against the word decoded before it (the empty word for
// the first of a walk): the first min(p, previous length) letters of the
// previous word, then the suffix. UnpackEntry never looks at bit 7.
//
// Index invariant: words are in ascending byte order, so each initial letter
// occupies one contiguous stretch that begins at an entry with p = 0;
// LetterStart[L] is the first entry whose initial letter is L or later, and
// LetterStart[26] is the entry count.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "Platform.h"

namespace lexoran {

inline constexpr std::uint8_t kPackedBit = 0x80;
inline constexpr std::uint8_t kAbbreviationBit = 0x40;
inline constexpr std::uint8_t kForeignBit = 0x20;
inline constexpr std::uint8_t kCapitalizedBit = 0x10;
inline constexpr std::uint8_t kPrefixMask = 0x0F;

/// Front-codes `word` against `prev`: p = shared leading letters, at most 15.
std::string PackEntry(std::string_view prev, std::string_view word, bool abbreviation,
                      bool foreign, bool capitalized);

/// Decodes `entry` against `prev` into `word` (reusing its capacity). An empty
/// entry decodes to the empty word without flags.
void UnpackEntry(std::string_view prev, std::string_view entry, std::string& word,
                 bool& abbreviation, bool& foreign, bool& capitalized);

/// An ordered list of byte strings kept in one buffer: no heap string per
/// entry. Entry i is Bytes[Offsets[i] .. Offsets[i+1]).
class TEntryList {
 public:
  std::size_t Count() const { return offsets_.size() - 1; }
  bool Empty() const { return Count() == 0; }
  std::string_view operator[](std::size_t i) const {
    return {bytes_.data() + offsets_[i], offsets_[i + 1] - offsets_[i]};
  }
  /// Appends one entry. Throws PlatformError when the list would pass its
  /// 4 GiB / 2^31-entry capacity.
  void Add(std::string_view entry);
  /// Appends bytes to the entry being built; EndEntry closes it.
  void AppendToEntry(std::string_view bytes);
  void EndEntry();
  void Clear();
  /// Gives back spare capacity once a load is complete.
  void ShrinkToFit();
  std::size_t ByteSize() const {
    return bytes_.capacity() + offsets_.capacity() * sizeof(std::uint32_t);
  }
  void Reserve(std::size_t bytes, std::size_t entries) {
    bytes_.reserve(bytes);
    offsets_.reserve(entries + 1);
  }

 private:
  void CheckRoom(std::size_t more) const;
  std::vector<char> bytes_;
  std::vector<std::uint32_t> offsets_{0};
};

/// Dialog texts of the dictionary chooser.
inline constexpr const char* kChooserTitle = "Select a dictionary";
inline constexpr const char* kChooserFilter =
    "Dictionaries (*.dic)|*.dic|Text files (*.txt)|*.txt|Any file (*.*)|*.*";
inline constexpr const char* kChooserDefaultExt = "*.dic";
inline constexpr const char* kSettingsFileName = "Dic.ini";
inline constexpr const char* kSettingsSection = "Files";
inline constexpr const char* kSettingsKey = "Default Dictionary";
inline constexpr const char* kDefaultDictionaryName = "Full.Dic";

/// The folder of the running program file, links resolved, ending in '/'.
std::string ProgramDir();

/// Every maximal run of 'a'..'z' in `line`, from 1-based `position` on.
/// Advances `position` past the word; sets it to 0 when no word remains.
std::string NextLineWord(std::string_view line, std::size_t& position);

class TDic {
 public:
  /// `appDir` ends in a path separator. `files` defaults to the real file
  /// system; `platform` may be null (no chooser, messages or cursor).
  explicit TDic(std::string appDir = ProgramDir(), Platform* platform = nullptr,
                FileSystem* files = nullptr);

  void SetPlatform(Platform* platform) { platform_ = platform; }
  Platform* GetPlatform() const { return platform_; }
  void SetFileSystem(FileSystem* files);

  /// Recomputes LetterStart and MaxWordLength from Entries.
  void BuildIndex();

  /// Opens the words whose initial letter is in first..last (case-folded)
  /// and whose length is in minLength..maxLength. A non-letter bound opens
  /// an empty range. Lengths are not limited to 8 bits.
  void StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength);

  /// The next word of the open range in list order, with its flags. `word`
  /// stays valid until the next StartRange/NextWord. False when the range is
  /// exhausted, or when no range was ever opened. Never yields an empty word.
  bool NextWord(std::string_view& word, bool& abbreviation, bool& foreign, bool& capitalized);

  /// Replaces the contents with the dictionary in `fileName` (plain or
  /// packed). An empty name shows the chooser first. Read errors throw
  /// PlatformError after leaving Entries empty.
  void Load(const std::string& fileName);

  /// Like Load, but always reads the file as plain text.
  void LoadText(const std::string& fileName);

  /// Finds the default dictionary through Dic.ini in AppDir, asks for one
  /// when it is missing (remembering the choice), and loads it.
  void LoadDefault();

  /// The default dictionary's path as LoadDefault would find it, without
  /// asking anything or writing anything.
  std::string FindDefaultFileName() const;

  TEntryList Entries;
  std::array<std::int32_t, 27> LetterStart{};
  std::int32_t MaxWordLength = 0;
  bool IndexStale = true;
  char FirstLetter = 0;  ///< 0 until a range with letter bounds is opened
  char LastLetter = 0;
  std::uint32_t MinLength = 0;
  std::uint32_t MaxLength = 0;
  std::int32_t Cursor = -1;
  /// The word decoded last. Decoding happens in place, so before each decode
  /// this buffer is the previous word.
  std::string CurWord;
  bool Loaded = false;
  std::string FileName;
  std::string DefaultFileName;
  std::string AppDir;

 private:
  enum class Form { Detect, Plain };
  void LoadFile(const std::string& fileName, Form form);
  void LoadPacked(ByteReader& in);
  void LoadPlain(ByteReader& in);
  ChooserOptions ChooserSettings(const std::string& initialDir) const;

  Platform* platform_ = nullptr;
  FileSystem* files_ = nullptr;
  std::int32_t end_ = 0;  // end bound of the open range
};

}  // namespace lexoran
