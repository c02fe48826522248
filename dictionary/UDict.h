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

/// The leading letters `word` shares with `prev`, at most 15: the p that
/// front-codes it.
std::size_t SharedLetters(std::string_view prev, std::string_view word);

/// Front-codes `word` against `prev`: p = shared leading letters, at most 15.
std::string PackEntry(std::string_view prev, std::string_view word, bool abbreviation,
                      bool foreign, bool capitalized);

/// Decodes `entry` against `prev` into `word` (reusing its capacity). An empty
/// entry decodes to the empty word without flags.
void UnpackEntry(std::string_view prev, std::string_view entry, std::string& word,
                 bool& abbreviation, bool& foreign, bool& capitalized);

/// An ordered list of byte strings kept as lines in one buffer, each entry
/// followed by the list's line end: "\n", or "\r\n" when the list was read
/// from a file written with those throughout, which is then kept as read. No
/// heap string and no offset per entry: one byte gives each entry's size, so
/// a walk steps from entry to entry without searching. An entry never holds
/// a '\n'. At least kPad zero bytes follow the last line end.
class EntryList {
 public:
  static constexpr std::size_t kPad = 64;
  /// The size byte of an entry of this many bytes or more: its line end
  /// must be searched for.
  static constexpr std::uint8_t kLongEntry = 255;

  EntryList();
  ~EntryList();
  EntryList(EntryList&& other) noexcept;
  EntryList& operator=(EntryList&& other) noexcept;
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  std::size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  /// Entry i. The first call after a change indexes the entries, once.
  std::string_view operator[](std::size_t i) const;
  /// Where entry i begins in Data(); Start(Count()) is Size().
  std::size_t Start(std::size_t i) const;
  /// Changes whenever the entries do.
  std::uint64_t Version() const { return version_; }
  /// The lines, Size() bytes and the zero padding after them.
  const char* Data() const { return bytes_; }
  std::size_t Size() const { return used_; }
  /// Each entry's size in bytes, or kLongEntry for one of that size or more.
  const std::uint8_t* Sizes() const { return sizes_; }
  /// The size of the long entry that begins at `start`.
  std::size_t LongEntrySize(std::size_t start) const {
    const void* end = std::memchr(bytes_ + start + kLongEntry, '\n', used_ - start - kLongEntry);
    return static_cast<std::size_t>(static_cast<const char*>(end) - bytes_) + 1 - lineEnd_ - start;
  }
  /// The bytes a line end takes: 1, or 2 for "\r\n".
  std::size_t LineEndSize() const { return lineEnd_; }
  /// Appends one entry; a '\n' in it would end it there, so the entry is
  /// cut at one. Throws PlatformError past 2^31 - 2 entries.
  void Add(std::string_view entry);
  /// Appends the entry made of `header` and `suffix`.
  void AddEntry(char header, std::string_view suffix);
  /// Appends `count` entries given as '\n'-ended lines, `size` bytes.
  void AddLines(const char* lines, std::size_t size, std::size_t count);
  /// Shown each entry's size byte and first byte while lines are measured,
  /// a batch of entries at a time, in order: so that what is learnt of every
  /// entry takes no second pass over them.
  class LineSink {
   public:
    virtual ~LineSink() = default;
    /// Entries first..first + count - 1, the first of them beginning at
    /// `start` in Data(): sizes as Sizes() gives them, and first bytes.
    /// Data() holds them already; Count() may not count them yet.
    virtual void Lines(std::size_t first, std::size_t start, const std::uint8_t* sizes,
                       const std::uint8_t* firstBytes, std::size_t count) = 0;
    /// The entries shown so far are void; they are shown again from the
    /// first.
    virtual void Restart() = 0;
  };

  /// Replaces the entries with the lines of a packed file read from `in`:
  /// each of CR, LF and their runs ends a line, empty lines add nothing, and
  /// a byte 0 ends the text. The last line needs no line end. Each entry is
  /// shown to `sink` when one is given. Throws what `in` throws.
  void ReadLines(ByteReader& in, LineSink* sink = nullptr);
  void Clear();
  /// Gives back spare capacity once a load is complete.
  void ShrinkToFit();
  /// Bytes held: the lines and the sizes, spare capacity and padding included.
  std::size_t ByteSize() const { return cap_ + kPad + sizesCap_; }
  /// Makes room for `bytes` more bytes of lines and `entries` more entries.
  void Reserve(std::size_t bytes, std::size_t entries);

 private:
  void CheckRoom(std::size_t moreEntries) const;
  void Grow(std::size_t needed);
  void GrowSizes(std::size_t needed);
  void Pad() { std::memset(bytes_ + used_, 0, kPad); }
  void Append(const char* data, std::size_t size);
  void EndLine(std::size_t entrySize);
  void NormalizeLines(LineSink* sink);
  void MeasureLines(std::size_t from, std::size_t to);
  bool MeasureRead(std::size_t from, std::size_t to, LineSink* sink);
  template <bool kAsRead, std::size_t kLineEnd>
  bool MeasureBlocks(std::size_t from, std::size_t to, LineSink* sink);
  void IndexEntries() const;
  char* bytes_ = nullptr;  // cap_ + kPad allocated
  std::size_t used_ = 0;
  std::size_t cap_ = 0;
  std::uint8_t* sizes_ = nullptr;  // sizesCap_ allocated, count_ used
  std::size_t sizesCap_ = 0;
  std::size_t count_ = 0;
  std::size_t lineEnd_ = 1;
  std::uint64_t version_ = 0;
  // Where each entry begins, for random access only; built on demand.
  mutable std::vector<std::size_t> starts_;
  mutable std::uint64_t startsVersion_ = ~std::uint64_t{0};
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
    return Walk(accept, word, abbreviation, foreign, capitalized);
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

  EntryList Entries;
  std::array<std::int32_t, 27> LetterStart{};
  /// Where each LetterStart entry begins in Entries.Data().
  std::array<std::size_t, 27> LetterPos{};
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
  /// Reads a packed file; true when its index was built on the way.
  bool LoadPacked(ByteReader& in);
  void EndIndex(std::size_t nextSlot, std::size_t maxLength);
  void LoadPlain(ByteReader& in);

  void GrowDecodeBuffer(std::size_t needed);
  template <class Accept>
  bool Walk(Accept& accept, std::string_view& word, bool& abbreviation, bool& foreign,
            bool& capitalized);
  // Where entry Cursor + 1 begins.
  std::size_t WalkStart() {
    if (walkVersion_ != Entries.Version()) [[unlikely]] {
      // Entries changed since the index was built or the walk began: the
      // place is found by the entry number.
      pos_ = Entries.Start(static_cast<std::size_t>(Cursor + 1));
      walkVersion_ = Entries.Version();
    }
    return pos_;
  }

  Platform* platform_ = nullptr;
  FileSystem* files_ = nullptr;
  std::int32_t end_ = 0;  // end bound of the open range
  // The length bounds as one unsigned comparison, length - low <= span: a
  // branch taken at random costs more than a decode, and two cost twice that.
  std::size_t lengthLow_ = 0;
  std::size_t lengthSpan_ = 0;
  std::size_t pos_ = 0;  // where entry Cursor + 1 begins
  std::uint64_t walkVersion_ = ~std::uint64_t{0};   // the entries pos_ belongs to
  std::uint64_t indexVersion_ = ~std::uint64_t{0};  // the entries LetterPos belongs to
  // Holds CurWord with room for a 16-byte copy past its end; never below 64
  // bytes, so that suffixes of up to 16 bytes need no check.
  std::vector<char> decode_ = std::vector<char>(64);
};

// In the header so that a search's loop inlines it and its test: most entries
// are decoded and passed over here, and a call per entry would cost more than
// the decode.
template <class Accept>
bool TDic::Walk(Accept& accept, std::string_view& word, bool& abbreviation, bool& foreign,
                bool& capitalized) {
  if (LastLetter < 'a' || LastLetter > 'z') return false;
  // A failed load empties Entries but keeps the old index: the entry count
  // bounds the walk as well as the range's end.
  const auto count = static_cast<std::int32_t>(Entries.Count());
  const std::int32_t end = end_ < count ? end_ : count;
  std::int32_t i = Cursor;
  if (i + 1 >= end) {
    Cursor = i > end ? i : end;
    return false;
  }
  const char* bytes = Entries.Data();
  const std::uint8_t* sizes = Entries.Sizes();
  const std::size_t lineEnd = Entries.LineEndSize();
  char* buffer = decode_.data();
  std::size_t capacity = decode_.size();
  std::size_t length = CurWord.size();
  const auto last = static_cast<unsigned char>(LastLetter);
  const std::size_t low = lengthLow_;
  const std::size_t span = lengthSpan_;
  std::size_t start = WalkStart();
  while (i + 1 < end) {
    ++i;
    const char* e = bytes + start;
    std::size_t size = sizes[i];
    std::size_t p;
    // One test sets apart every entry that is not 1 to 17 bytes: the empty
    // entry, long suffixes and entries whose size must be searched for.
    if (size - 1 > 16) [[unlikely]] {
      if (size == EntryList::kLongEntry) size = Entries.LongEntrySize(start);
      start += size + lineEnd;
      if (size == 0) {  // an empty entry decodes to the empty word
        length = 0;
        continue;
      }
      p = static_cast<std::uint8_t>(e[0]) & kPrefixMask;
      if (p > length) p = length;
      const std::size_t n = size - 1;
      if (p + n + 16 > capacity) {
        CurWord = {buffer, length};
        GrowDecodeBuffer(p + n + 16);
        buffer = decode_.data();
        capacity = decode_.size();
      }
      std::memcpy(buffer + p, e + 1, n);
    } else {
      start += size + lineEnd;
      p = static_cast<std::uint8_t>(e[0]) & kPrefixMask;
      if (p > length) p = length;
      // A fixed 16-byte copy: the entry list is padded, and the buffer holds
      // at least 15 + 16 + 16 bytes, so it never reads or writes outside.
      std::memcpy(buffer + p, e + 1, 16);
    }
    const auto header = static_cast<std::uint8_t>(e[0]);
    const std::size_t n = size - 1;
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
      pos_ = start;
      CurWord = {buffer, length};
      word = CurWord;
      abbreviation = header & kAbbreviationBit;
      foreign = header & kForeignBit;
      capitalized = header & kCapitalizedBit;
      return true;
    }
  }
  CurWord = {buffer, length};
  Cursor = end;
  return false;
}

}  // namespace lexoran
