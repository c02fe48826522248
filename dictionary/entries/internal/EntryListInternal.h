#pragma once
// Internal to the store's layers and their benchmark: how an EntryList's
// lines are read from a packed file, mapped and scanned, and what a walk
// over them needs beyond the list's interface. Nothing here is for callers.

#include <cstdlib>
#include <cstring>
#include <new>

#include "EntryList.h"
#include "FileSystem.h"

namespace lexoran::detail {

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

/// Shown, in order, where each entry begins that shares nothing with the
/// one before it (its p is 0), and the first entry, as a scan of mapped
/// lines finds them.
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
  /// Where the lines that the caller will read begin, as far as the sink
  /// knows: a scan may give back the pages of those before it, which are
  /// read from the file again should anything need them after all.
  virtual std::size_t UnneededBefore() const { return 0; }
  /// The entries shown so far are void: the lines were rewritten, and the
  /// scan starts again from the first.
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

/// The reading of a packed file's lines into an EntryList, mapped or read,
/// and the lazy scan and measuring of mapped lines.
class EntryLines {
 public:
  /// The zero bytes a map taken over needs after the file's: the padding,
  /// and room for the line end a last line may lack.
  static constexpr std::size_t kMapPad = EntryList::kPad + 2;

  /// Replaces the entries with the lines of a packed file read from `in`:
  /// each of CR, LF and their runs ends a line, empty lines add nothing,
  /// and a byte 0 ends the text. The last line needs no line end. Each
  /// entry is shown to `sink` when one is given. Throws what `in` throws.
  static ReadCost ReadLines(EntryList& list, ByteReader& in, LineSink* sink = nullptr);
  /// Replaces the entries with the lines of the packed file `map` holds,
  /// exactly as ReadLines would read them, and takes the map over. Lines
  /// already in the form the list keeps (one line end throughout, none
  /// empty, no byte 0, a line end last, no entry of kLongEntry bytes or
  /// more) stay where they are mapped, until a change to the list copies
  /// them; others are rewritten at once where they are mapped, once every
  /// page of the text (up to a byte 0) is the list's own copy. `map` needs
  /// kMapPad bytes of padding.
  static void TakeMap(EntryList& list, const FileMap& map, LineSink* sink = nullptr);
  /// True while the lines are read from a map taken over, as the file
  /// holds them; lines rewritten in the map are the list's own.
  static bool Mapped(const EntryList& list) { return list.map_.bytes && !list.mapOwned_; }

  /// Takes the lines of the packed file `map` holds over, without reading
  /// them yet: they are scanned when asked for, from the line ends and
  /// header bytes alone, many bytes at a time, and no entry is measured.
  /// A scan counts the lines and shows `sink` the entries that share
  /// nothing, and stops as soon as the sink has Enough(); ScanMore goes on
  /// from there, and Count(), or anything else that needs every entry,
  /// scans to the end. The sizes wait for MeasureAll, and walks find the
  /// line ends themselves. Should a scan find the lines out of the form
  /// the list keeps (see TakeMap), or an entry of the header alone with
  /// p = 0 or first, or one kLongEntry bytes or more, the list rewrites
  /// them where they lie as TakeMap would, which is a change to it; the
  /// sink learns nothing more then. `sink` must outlive the list's scan.
  /// False, with nothing taken, for a map that ends without a line end or
  /// is too large to be counted so.
  static bool TakeMapUnscanned(EntryList& list, const FileMap& map, StartSink& sink);
  /// Scans on until the sink has Enough() or the lines end.
  static void ScanMore(const EntryList& list) {
    if (list.scanSink_) Scan(list, false);
  }
  /// Scans what is left to scan, the lines a scan skipped too.
  static void ScanToTheEnd(const EntryList& list) {
    ScanSkipped(list);
    if (list.scanSink_) Scan(list, true);
  }
  /// Scans on to the end of the lines, leaving those skipped unscanned.
  static void ScanRestToTheEnd(const EntryList& list) {
    if (list.scanSink_) Scan(list, true);
  }
  /// Before a scan has begun, begins it at `start`, a line start where
  /// entry `entry` begins as an index of the file tells: the lines before
  /// it are not scanned until a caller needs every entry (Count() while
  /// lines are left to scan, the sizes, random access), or asks for
  /// ScanSkipped. False, with nothing done, once a scan has begun or for a
  /// start that is no line start.
  static bool SkipTo(EntryList& list, std::size_t start, std::size_t entry);
  /// The lines before this were skipped (0: none).
  static std::size_t Skipped(const EntryList& list) { return list.scan_.skipped; }
  /// Should a scan have skipped lines, scans again from the first, the
  /// sink restarted: what it learnt beyond them is taken on trust no more.
  static void ScanSkipped(const EntryList& list);
  /// True while some lines of a map taken unscanned are not scanned yet.
  static bool ScanPending(const EntryList& list) { return list.scanSink_ != nullptr; }
  /// The entries scanned so far: Count() once no scan is pending.
  static std::size_t ScannedCount(const EntryList& list) { return list.count_; }
  /// True while some entries are not measured yet.
  static bool Unmeasured(const EntryList& list) { return list.unmeasured_; }
  /// Sizes() as far as entries are measured: all of them, or none for a
  /// list taken over unmeasured, whose walks find the line ends themselves.
  static const std::uint8_t* MeasuredSizes(const EntryList& list) { return list.sizes_; }
  /// Measures every entry, showing each to `sink` when one is given, as
  /// ReadLines would.
  static void MeasureAll(const EntryList& list, LineSink* sink);
  /// The longest decoded word of an unmeasured list, found from its lines
  /// of 15 bytes or more alone, many bytes at a time: a shorter line
  /// decodes to at most 15 + 13 letters, so a long line that decodes to 28
  /// or more as its p has it is the longest, once its p is found within
  /// the word before it. False when that does not settle it.
  static bool LongestFromLongLines(const EntryList& list, std::size_t& longest);

 private:
  friend class lexoran::EntryList;
  static bool NormalizeLines(EntryList& l, LineSink* sink, bool measure = true);
  static bool MeasureRead(EntryList& l, std::size_t from, std::size_t to, LineSink* sink);
  template <bool kAsRead, std::size_t kLineEnd>
  static bool MeasureBlocks(const EntryList& l, std::size_t from, std::size_t to, LineSink* sink,
                            std::uint8_t* out, std::size_t first, std::size_t& lines);
  static void MeasureMapped(EntryList& l, LineSink* sink);
  static void ReadMapped(EntryList& l, LineSink* sink);
  static void OwnMap(EntryList& l);
  static void RewriteUpTo(EntryList& l, std::size_t until);
  static void RewriteBlocks(EntryList& l, std::size_t& r, std::size_t& w, std::size_t& lastFrom,
                            std::size_t size);
  template <std::size_t kLineEnd, bool kPopcount, class Marks>
  static bool ScanBlocks(EntryList& l, bool toTheEnd, std::size_t until);
  static bool ScanPlain(EntryList& l, bool toTheEnd, std::size_t until);
  static bool ScanWithPopcount(EntryList& l, bool toTheEnd, std::size_t until);
  static bool ScanWithAvx2(EntryList& l, bool toTheEnd, std::size_t until);
  static void Scan(const EntryList& list, bool toTheEnd);
  static bool RewriteScanned(EntryList& l);
  static std::size_t DecodedLength(const EntryList& l, std::size_t start, std::size_t size);
};

/// The list's buffers are malloc'ed rather than vectors: realloc grows and
/// shrinks a large block by remapping pages, without copying it or holding
/// two copies, and untouched capacity costs no memory.
inline void* Reallocate(void* block, std::size_t bytes) {
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) throw std::bad_alloc();
  return grown;
}

/// The size of the long entry (size byte EntryList::kLongEntry) that begins
/// at `start`: its line end is searched for past the first 255 bytes.
inline std::size_t LongEntrySize(const EntryList& list, std::size_t start) {
  const char* bytes = list.Data();
  const void* end = std::memchr(bytes + start + EntryList::kLongEntry, '\n',
                                list.Size() - start - EntryList::kLongEntry);
  return static_cast<std::size_t>(static_cast<const char*>(end) - bytes) + 1 -
         list.LineEndSize() - start;
}

}  // namespace lexoran::detail
