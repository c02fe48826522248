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
#include <cstring>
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
/// entry. Entry i is Bytes[Offsets[i] .. Offsets[i+1]). At least kPad
/// readable bytes follow the last entry, so a decoder may copy 16 bytes at a
/// time without checking for the end.
class TEntryList {
 public:
  static constexpr std::size_t kPad = 16;

  TEntryList();
  ~TEntryList();
  TEntryList(TEntryList&& other) noexcept;
  TEntryList& operator=(TEntryList&& other) noexcept;
  TEntryList(const TEntryList&) = delete;
  TEntryList& operator=(const TEntryList&) = delete;

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  std::string_view operator[](std::size_t i) const {
    return {bytes_ + offsets_[i], offsets_[i + 1] - offsets_[i]};
  }
  /// Changes whenever the entries do.
  std::uint64_t Version() const { return version_; }
  /// The entry bytes and the Count() + 1 offsets, for tight walks.
  const char* Data() const { return bytes_; }
  const std::uint32_t* Offsets() const { return offsets_; }
  /// Appends one entry. Throws PlatformError when the list would pass its
  /// 4 GiB / 2^31-entry capacity.
  void Add(std::string_view entry);
  /// Appends the entry made of `header` and `suffix`.
  void AddEntry(char header, std::string_view suffix);
  /// Appends `count` entries held back to back in `bytes`; entry k ends at
  /// ends[k], counted from `bytes`.
  void AddEntries(const char* bytes, std::size_t size, const std::uint32_t* ends,
                  std::size_t count);
  /// Appends bytes to the entry being built; EndEntry closes it.
  void AppendToEntry(std::string_view bytes);
  void EndEntry();
  void Clear();
  /// Gives back spare capacity once a load is complete.
  void ShrinkToFit();
  /// Bytes held: entry bytes and offsets, spare capacity included.
  /// Reserve(bytes, entries) makes room for that many in all.
  std::size_t ByteSize() const {
    return bytesCap_ + (offsetsCap_ ? offsetsCap_ : 1) * sizeof(std::uint32_t);
  }
  void Reserve(std::size_t bytes, std::size_t entries);

  /// Appends the lines of a packed file as they are read: each of CR, LF and
  /// byte 0 ends a line, empty lines add nothing, and a byte 0 ends the text.
  /// Returns false once a byte 0 was met. Finish closes the last line.
  bool AppendLines(const char* data, std::size_t size);
  void FinishLines();

 private:
  void CheckRoom(std::size_t moreBytes, std::size_t moreEntries) const;
  void GrowBytes(std::size_t needed);
  void GrowOffsets(std::size_t needed);
  char* bytes_ = nullptr;          // bytesCap_ + kPad allocated
  std::uint32_t* offsets_ = nullptr;  // offsetsCap_ allocated, count_ + 1 used
  std::size_t bytesUsed_ = 0;
  std::size_t bytesCap_ = 0;
  std::size_t offsetsCap_ = 0;
  std::size_t count_ = 0;
  std::uint64_t version_ = 0;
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

/// The dictionary chooser's settings, opening in `initialDir` (empty:
/// wherever it was last).
inline ChooserOptions DictionaryChooser(const std::string& initialDir) {
  return ChooserOptions{kChooserTitle, kChooserFilter, kChooserDefaultExt, initialDir};
}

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
  bool NextWord(std::string_view& word, bool& abbreviation, bool& foreign, bool& capitalized) {
    return NextWordIf([](std::string_view, std::uint8_t) { return true; }, word, abbreviation,
                      foreign, capitalized);
  }

  /// NextWord, passing over the words of the range for which
  /// `accept(word, header)` is false, exactly as a caller skipping them
  /// would: every entry is still decoded in order. `header` is the entry's
  /// first byte, with its flags.
  template <class Accept>
  bool NextWordIf(Accept&& accept, std::string_view& word, bool& abbreviation, bool& foreign,
                  bool& capitalized) {
    if (prefixesFit_ == Entries.Version())
      return Walk<false>(accept, word, abbreviation, foreign, capitalized);
    return Walk<true>(accept, word, abbreviation, foreign, capitalized);
  }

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
  /// The word decoded last, in the store's decode buffer. Decoding happens
  /// in place, so before each decode this is the previous word. Valid until
  /// the next StartRange/NextWord.
  std::string_view CurWord;
  bool Loaded = false;
  std::string FileName;
  std::string DefaultFileName;
  std::string AppDir;

 private:
  enum class Form { Detect, Plain };
  void LoadFile(const std::string& fileName, Form form);
  void LoadPacked(ByteReader& in);
  void LoadPlain(ByteReader& in);

  void GrowDecodeBuffer(std::size_t needed);
  template <bool kClamp, class Accept>
  bool Walk(Accept& accept, std::string_view& word, bool& abbreviation, bool& foreign,
            bool& capitalized);

  Platform* platform_ = nullptr;
  FileSystem* files_ = nullptr;
  std::int32_t end_ = 0;  // end bound of the open range
  // The length bounds as one unsigned comparison, length - low <= span: a
  // branch taken at random costs more than a decode, and two cost twice that.
  std::size_t lengthLow_ = 0;
  std::size_t lengthSpan_ = 0;
  // BuildIndex found every entry's p within the previous word and p = 0 at
  // every slot's first entry, for the entries of this version: decoding then
  // needs no clamp of p, which takes the previous length off the critical
  // path of the walk.
  std::uint64_t prefixesFit_ = ~std::uint64_t{0};
  // Holds CurWord with room for a 16-byte copy past its end; never below 64
  // bytes, so that suffixes of up to 16 bytes need no check.
  std::vector<char> decode_ = std::vector<char>(64);
};

// In the header so that a search's loop inlines it and its test: most entries
// are decoded and passed over here, and a call per entry would cost more than
// the decode.
template <bool kClamp, class Accept>
bool TDic::Walk(Accept& accept, std::string_view& word, bool& abbreviation, bool& foreign,
                bool& capitalized) {
  if (LastLetter < 'a' || LastLetter > 'z') return false;
  // A failed load empties Entries but keeps the old index: the entry count
  // bounds the walk as well as the range's end.
  const auto count = static_cast<std::int32_t>(Entries.Count());
  const std::int32_t end = end_ < count ? end_ : count;
  const char* bytes = Entries.Data();
  const std::uint32_t* offsets = Entries.Offsets();
  char* buffer = decode_.data();
  std::size_t capacity = decode_.size();
  std::size_t length = CurWord.size();
  const auto last = static_cast<unsigned char>(LastLetter);
  const std::size_t low = lengthLow_;
  const std::size_t span = lengthSpan_;
  std::int32_t i = Cursor;
  while (i + 1 < end) {
    ++i;
    const std::uint32_t begin = offsets[i];
    const std::size_t suffix = offsets[i + 1] - begin;
    if (suffix == 0) [[unlikely]] {  // an empty entry decodes to the empty word
      length = 0;
      continue;
    }
    const auto header = static_cast<std::uint8_t>(bytes[begin]);
    std::size_t p = header & kPrefixMask;
    if (kClamp && p > length) p = length;
    const std::size_t n = suffix - 1;
    // A fixed 16-byte copy covers almost every suffix: the entry list is
    // padded, and the buffer holds at least 15 + 16 + 16 bytes, so it never
    // reads or writes outside. Longer suffixes may need a larger buffer.
    if (n > 16) [[unlikely]] {
      if (p + n + TEntryList::kPad > capacity) {
        CurWord = {buffer, length};
        GrowDecodeBuffer(p + n + TEntryList::kPad);
        buffer = decode_.data();
        capacity = decode_.size();
      }
      std::memcpy(buffer + p, bytes + begin + 1, n);
    } else {
      std::memcpy(buffer + p, bytes + begin + 1, 16);
    }
    length = p + n;
    if (p == 0) [[unlikely]] {
      // Only a word sharing nothing can start a later letter.
      if (length == 0) continue;
      if (static_cast<unsigned char>(buffer[0]) > last) {
        CurWord = {buffer, length};
        Cursor = end;
        return false;
      }
    }
    if (length - low <= span && accept(std::string_view(buffer, length), header)) {
      Cursor = i;
      CurWord = {buffer, length};
      word = CurWord;
      abbreviation = header & kAbbreviationBit;
      foreign = header & kForeignBit;
      capitalized = header & kCapitalizedBit;
      return true;
    }
  }
  CurWord = {buffer, length};
  Cursor = i > end ? i : end;
  return false;
}

}  // namespace lexoran
