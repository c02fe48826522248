#pragma once
// The dictionary store: a front-coded list of packed entries, an index by
// initial letter, ranged enumeration, and loading from files.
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
// LetterStart()[L] is the first entry whose initial letter is L or later,
// and LetterStart()[26] is the entry count.
//
// The codec is in EntryCodec.h, the lines in EntryList.h, the index in
// LetterIndex.h (built by IndexBuilder.h); the walk that NextWordIf inlines
// is in RangeWalk.h.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EntryList.h"
#include "LetterIndex.h"
#include "ProgramDir.h"
#include "RangeCursor.h"
#include "SilentPlatform.h"

namespace lexoran {

class FileSystem;
class LetterStartSink;
class Platform;
struct LetterStarts;

class TDic {
 public:
  /// `appDir` ends in a path separator. `files` defaults to the real file
  /// system; `platform` to one with no chooser, messages or cursor.
  explicit TDic(std::string appDir = ProgramDir(), Platform& platform = SilentPlatform::Instance(),
                FileSystem* files = nullptr);
  ~TDic();
  // Its cursor points back at it.
  TDic(const TDic&) = delete;
  TDic& operator=(const TDic&) = delete;

  /// The program's folder, where Dic.ini and the default dictionary are
  /// looked for; ends in '/' unless empty.
  const std::string& AppDir() const { return appDir_; }

  void SetPlatform(Platform& platform) { platform_ = &platform; }
  Platform& GetPlatform() const { return *platform_; }
  void SetFileSystem(FileSystem* files);

  /// The entries in list order. A caller may fill them itself, through a
  /// StoreFiller (StoreFiller.h), or by hand: then it calls BuildIndex, or
  /// lets the next StartRange do it, and sets Loaded.
  EntryList Entries;
  /// True once a file was loaded (or Entries were filled by the caller).
  bool Loaded = false;
  /// The file loaded last; kept as it was when a load finds no file.
  std::string FileName;
  /// The default dictionary LoadDefault found or was given last.
  std::string DefaultFileName;

  /// Recomputes the index from Entries.
  void BuildIndex();
  /// The index as the invariant above states it, for the entries it was
  /// built from.
  const std::array<std::int32_t, 27>& LetterStart() const {
    CompleteIndex();
    return index_.start;
  }
  /// Where each LetterStart() entry begins in Entries.Data().
  const std::array<std::size_t, 27>& LetterPos() const {
    CompleteIndex();
    return index_.pos;
  }
  /// The longest decoded word, as the index found it. For a file mapped
  /// unmeasured, the first call measures every entry.
  std::int32_t MaxWordLength() const {
    if (index_.lengthPending) FindMaxWordLength();
    return index_.maxWordLength;
  }
  /// True when Entries changed since the index was built, or it never was;
  /// the next StartRange builds it again.
  bool IndexStale() const { return !index_.builtFrom.Current(Entries); }

  /// Opens the words whose initial letter is in first..last (case-folded)
  /// and whose length is in minLength..maxLength. A non-letter bound opens
  /// an empty range. Lengths are not limited to 8 bits.
  void StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength);

  /// The next word of the open range in list order, with its flags. `word`
  /// stays valid until the next StartRange/NextWord. False when the range is
  /// exhausted, or when no range was ever opened. Never yields an empty word.
  bool NextWord(std::string_view& word, bool& abbreviation, bool& foreign, bool& capitalized);

  // The walks below are defined in RangeWalk.h, which only the searches
  // include: a search's loop inlines the walk and its test.

  /// NextWord, passing over the words of the range for which
  /// `accept(word, header)` is false, exactly as a caller skipping them
  /// would. `header` is the entry's first byte, with its flags. An `accept`
  /// with a member `FailingPrefix(word)` tells, for a word it turned away,
  /// a length k (1..15) such that every word beginning with the same k
  /// bytes would be turned away too, or 0; the walk then passes over the
  /// entries that share those bytes without decoding them. So does a walk
  /// past a word longer than maxLength.
  template <class Accept>
  bool NextWordIf(Accept&& accept, std::string_view& word, bool& abbreviation, bool& foreign,
                  bool& capitalized);
  /// The entry number of the word NextWord or NextWordIf gave last.
  std::int32_t LastEntry() const { return cursor_.Entry(); }
  /// The rest of the open range through RangeCursor::ForEachWordIf.
  template <class Accept, class Visit>
  void ForEachWordIf(Accept&& accept, Visit&& visit);
  /// The rest of the open range through RangeCursor::WriteWordsIf.
  template <class Accept, class Lines>
  void WriteWordsIf(Accept&& accept, Lines& lines);

  /// StartRange for a cursor of the caller's own: several ranges may be
  /// walked at once. A change to Entries, or a range opened later that
  /// finds lines to rewrite, leaves the other cursors to find their place
  /// by entry number.
  void OpenRange(RangeCursor& cursor, char first, std::uint32_t minLength, char last,
                 std::uint32_t maxLength);

  /// Replaces the contents with the dictionary in `fileName` (plain or
  /// packed). An empty name shows the chooser first. Read errors throw
  /// PlatformError after leaving Entries empty.
  void Load(const std::string& fileName);

  /// Whether Load maps a packed file rather than reading it: then only the
  /// pages a search touches are read, and nothing is copied. Only for a
  /// program that called GuardFileMaps (LinuxCalls.h), since a file that
  /// shrinks while mapped ends it with a read error (also at the next load,
  /// which keeps the longest word and may have to find it first); without
  /// that, files are read into memory whole.
  void MapPackedFiles(bool map) { mapPacked_ = map; }

  /// Like Load, but always reads the file as plain text.
  void LoadText(const std::string& fileName);

  /// Finds the default dictionary through Dic.ini in the program's folder,
  /// asks for one when it is missing (remembering the choice), and loads it.
  void LoadDefault();

  /// The default dictionary's path as LoadDefault would find it, without
  /// asking anything or writing anything.
  std::string FindDefaultFileName() const;

 private:
  enum class Form { Detect, Plain };
  void LoadFile(const std::string& fileName, Form form);

  void FindMaxWordLength() const;
  void CompleteIndex() const;
  // Builds the index when Entries changed since it was built; of a file
  // mapped unscanned, scans only as far as letters first..last need, from
  // the first letter's start where the file's starts say where that is.
  void PrepareIndex(char first, char last);
  // Begins the scan at slot `from`'s start, as the file's starts tell it,
  // where they land well and the scan has not begun.
  bool SkipToSlot(std::size_t from);
  // Reads the starts kept beside the file mapped unscanned.
  void ReadFileStarts();
  // Whether the slots from..upTo the scan found are where the file's
  // starts said they were.
  bool StartsAgree(std::size_t from, std::size_t upTo) const;
  void ScanUntilKnown(std::size_t slot);

  std::string appDir_;
  Platform* platform_;  // never null
  FileSystem* files_ = nullptr;
  // Mutable for the longest word, found when first asked for.
  mutable LetterIndex index_;
  bool mapPacked_ = false;

  // Finds the index of a file mapped unscanned, as far as it is scanned.
  std::unique_ptr<LetterStartSink> starts_;
  // The starts kept beside the file mapped unscanned, while they may be
  // used; and the slot a scan that skipped lines began at.
  std::unique_ptr<LetterStarts> fileStarts_;
  // The file whose starts are still to be read when a range first needs
  // them: a walk from the first letter never does.
  bool startsUnread_ = false;
  std::string startsOf_;
  std::size_t skippedFrom_ = 0;
  // The walk of StartRange and NextWord.
  RangeCursor cursor_;
};

}  // namespace lexoran
