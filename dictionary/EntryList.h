#pragma once
// The store's entries as lines in one buffer, and the reading of a packed
// file's lines into it.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "FileSystem.h"
#include "LinuxCalls.h"

namespace lexoran {

class EntryList;

/// Marks what was worked out from an EntryList (where its entries begin, a
/// store's letter index, a walk's place in the lines) with the state of the
/// list it was worked out from. Every change to a list (a move too) gives it
/// a state it never had before, so a mark is current exactly while that list
/// is as it was when the mark was taken; a mark means nothing for another
/// list. A new mark is current for no list.
class EntryStamp {
 public:
  inline bool Current(const EntryList& list) const;
  inline void Take(const EntryList& list);
  void Forget() { version_ = kNever; }

 private:
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};
  std::uint64_t version_ = kNever;
};

/// An ordered list of byte strings kept as lines in one buffer, each entry
/// followed by the list's line end: "\n", or "\r\n" when the list was read
/// from a file written with those throughout, which is then kept as read. No
/// heap string and no offset per entry: one byte gives each entry's size, so
/// a walk steps from entry to entry without searching. An entry never holds
/// a '\n'. At least kPad zero bytes follow the last line end.
class EntryList {
 public:
  static constexpr std::size_t kPad = 64;
  /// The zero bytes a map taken over needs after the file's: the padding,
  /// and room for the line end a last line may lack.
  static constexpr std::size_t kMapPad = kPad + 2;
  /// The size byte of an entry of this many bytes or more: its line end
  /// must be searched for.
  static constexpr std::uint8_t kLongEntry = 255;

  EntryList();
  ~EntryList();
  EntryList(EntryList&& other) noexcept;
  EntryList& operator=(EntryList&& other) noexcept;
  EntryList(const EntryList&) = delete;
  EntryList& operator=(const EntryList&) = delete;

  /// The entry count; lines still to be scanned are scanned first, and
  /// rewritten, should they be out of form, where they lie: Data() stays.
  std::size_t Count() const {
    if (scanSink_) FinishScan();
    return count_;
  }
  bool Empty() const { return Count() == 0; }
  /// Entry i. The first call after a change indexes the entries, once.
  std::string_view operator[](std::size_t i) const;
  /// Where entry i begins in Data(); Start(Count()) is Size().
  std::size_t Start(std::size_t i) const;
  /// The lines, Size() bytes and the zero padding after them.
  const char* Data() const { return bytes_; }
  std::size_t Size() const { return used_; }
  /// Each entry's size in bytes, or kLongEntry for one of that size or more.
  /// The entries of an unmeasured list are measured first.
  const std::uint8_t* Sizes() const {
    if (unmeasured_) MeasureAll(nullptr);
    return sizes_;
  }
  /// Sizes() as far as entries are measured: all of them, or none for a
  /// list taken over unmeasured, whose walks find the line ends themselves.
  const std::uint8_t* MeasuredSizes() const { return sizes_; }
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

  /// What one ReadLines cost: the reads it made, and the calls and bytes of
  /// page prefaulting. Each byte of the buffer is prefaulted at most once,
  /// however short the reads.
  struct ReadCost {
    std::size_t reads = 0;
    std::size_t prefaultCalls = 0;
    std::size_t prefaultedBytes = 0;
  };

  /// Replaces the entries with the lines of a packed file read from `in`:
  /// each of CR, LF and their runs ends a line, empty lines add nothing, and
  /// a byte 0 ends the text. The last line needs no line end. Each entry is
  /// shown to `sink` when one is given. Throws what `in` throws.
  ReadCost ReadLines(ByteReader& in, LineSink* sink = nullptr);
  /// Replaces the entries with the lines of the packed file `map` holds,
  /// exactly as ReadLines would read them, and takes the map over. Lines
  /// already in the form the list keeps (one line end throughout, none
  /// empty, no byte 0, a line end last, no entry of kLongEntry bytes or
  /// more) stay where they are mapped, until a change to the list copies
  /// them; others are rewritten at once where they are mapped, once every
  /// page of the text (up to a byte 0) is the list's own copy. `map` needs
  /// kMapPad bytes of padding.
  void TakeMap(const FileMap& map, LineSink* sink = nullptr);
  /// True while the lines are read from a map taken over, as the file
  /// holds them; lines rewritten in the map are the list's own.
  bool Mapped() const { return map_.bytes != nullptr && !mapOwned_; }

  /// Shown, in order, where each entry begins that shares nothing with
  /// the one before it (its p is 0), and the first entry, as a scan of
  /// mapped lines finds them.
  class StartSink {
   public:
    virtual ~StartSink() = default;
    virtual void SharesNothing(std::size_t entry, std::size_t start) = 0;
    /// True once the sink has been shown what it waits for: the scan may
    /// stop there.
    virtual bool Enough() const = 0;
    /// The scan reached the end of the lines, all of them in form, and
    /// Count() is known.
    virtual void Finished() = 0;
  };
  /// Takes the lines of the packed file `map` holds over, without reading
  /// them yet: they are scanned when asked for, from the line ends and
  /// header bytes alone, many bytes at a time, and no entry is measured.
  /// A scan counts the lines and shows `sink` the entries that share
  /// nothing, and stops as soon as the sink has Enough(); ScanMore goes on
  /// from there, and Count(), or anything else that needs every entry,
  /// scans to the end. The sizes wait for MeasureAll, and walks find the
  /// line ends themselves. Should a scan find the lines out of the form the
  /// list keeps (see TakeMap), or an entry of the header alone with p = 0
  /// or first, or one kLongEntry bytes or more, the list rewrites them
  /// where they lie as TakeMap would, which is a change to it; the sink
  /// learns nothing more then. `sink` must outlive the list's scan. False,
  /// with nothing taken, for a map that ends without a line end or is too
  /// large to be counted so.
  bool TakeMapUnscanned(const FileMap& map, StartSink& sink);
  /// Scans on until the sink has Enough() or the lines end.
  void ScanMore() const;
  /// Scans what is left to scan.
  void ScanToTheEnd() const {
    if (scanSink_) FinishScan();
  }
  /// True while some lines of a map taken unscanned are not scanned yet.
  bool ScanPending() const { return scanSink_ != nullptr; }
  /// The entries scanned so far: Count() once no scan is pending.
  std::size_t ScannedCount() const { return count_; }
  /// True while some entries are not measured yet.
  bool Unmeasured() const { return unmeasured_; }
  /// Measures every entry, showing each to `sink` when one is given, as
  /// ReadLines would.
  void MeasureAll(LineSink* sink) const;
  /// The longest decoded word of an unmeasured list, found from its lines
  /// of 15 bytes or more alone, many bytes at a time: a shorter line
  /// decodes to at most 15 + 13 letters, so a long line that decodes to 28
  /// or more as its p has it is the longest, once its p is found within
  /// the word before it. False when that does not settle it.
  bool LongestFromLongLines(std::size_t& longest) const;
  void Clear();
  /// Gives back spare capacity once a load is complete. The entries and
  /// where they begin stay as they are: marks taken before stay current.
  void ShrinkToFit();
  /// Bytes held: the lines and the sizes, spare capacity and padding included.
  std::size_t ByteSize() const { return cap_ + kPad + sizesCap_; }
  /// Makes room for `bytes` more bytes of lines and `entries` more entries.
  void Reserve(std::size_t bytes, std::size_t entries);

 private:
  friend class EntryStamp;
  // Changes with every change to the entries; what EntryStamp compares.
  std::uint64_t version_ = 0;

  void Changed() { ++version_; }
  void CheckRoom(std::size_t moreEntries) const;
  void Grow(std::size_t needed);
  void GrowSizes(std::size_t needed);
  void Pad() { std::memset(bytes_ + used_, 0, kPad); }
  void Detach();
  void FreeBytes();
  void Append(const char* data, std::size_t size);
  void EndLine(std::size_t entrySize);
  void NormalizeLines(LineSink* sink);
  void MeasureLines(std::size_t from, std::size_t to);
  bool MeasureRead(std::size_t from, std::size_t to, LineSink* sink);
  template <bool kAsRead, std::size_t kLineEnd>
  bool MeasureBlocks(std::size_t from, std::size_t to, LineSink* sink, std::uint8_t* out,
                     std::size_t first, std::size_t& lines);
  void MeasureMapped(LineSink* sink);
  void ReadMapped(LineSink* sink);
  void OwnMap();
  template <std::size_t kLineEnd, bool kPopcount>
  bool ScanBlocks(bool toTheEnd);
  bool ScanPlain(bool toTheEnd);
  bool ScanWithPopcount(bool toTheEnd);
  void Scan(bool toTheEnd) const;
  void FinishScan() const { Scan(true); }
  void RewriteScanned();
  std::size_t DecodedLength(std::size_t start, std::size_t size) const;
  void IndexEntries() const;
  char* bytes_ = nullptr;  // cap_ + kPad allocated, or the map's bytes
  // The map the lines are read from in place; written through only once
  // it is the list's own (mapOwned_), every page of its lines copied.
  FileMap map_;
  bool mapOwned_ = false;
  std::size_t used_ = 0;
  std::size_t cap_ = 0;
  std::uint8_t* sizes_ = nullptr;  // sizesCap_ allocated, count_ used
  std::size_t sizesCap_ = 0;
  std::size_t count_ = 0;
  std::size_t lineEnd_ = 1;
  // Sizes not yet measured.
  mutable bool unmeasured_ = false;
  // The scan of lines taken unscanned: the sink while lines are left, the
  // next block, and what the block before it showed.
  mutable StartSink* scanSink_ = nullptr;
  struct ScanState {
    std::size_t base = 0;
    std::uint64_t lfBefore = 1, crBefore = 0, noneBefore = 0;
    std::ptrdiff_t lastEnd = -1;
  };
  mutable ScanState scan_;
  // Where each entry begins, for random access only; built on demand.
  mutable std::vector<std::size_t> starts_;
  mutable EntryStamp startsFor_;
};

bool EntryStamp::Current(const EntryList& list) const { return version_ == list.version_; }
void EntryStamp::Take(const EntryList& list) { version_ = list.version_; }

}  // namespace lexoran
