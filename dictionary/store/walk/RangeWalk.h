#pragma once
// Internal to the engine: the walk behind RangeCursor::NextWordIf and
// TDic::NextWordIf, in a header so that a search's loop inlines it and its
// test (most entries are decoded and passed over here, and a call per entry
// would cost more than the decode). Only the libraries that link
// lexoran_walk include it (the searches, the anagrams, the batch's copies);
// the rest of the program walks through TDic::NextWord.

#include <cstring>
#include <type_traits>

#include "EntryListInternal.h"
#include "LineScan.h"
#include "UDict.h"
#include "WordHead.h"

namespace lexoran {

// The line ends of the 64 bytes from `block` on, of lines ending before
// `size`: past it, a file grown under its map may show more.
inline std::uint64_t RangeCursor::LineEndsAt(const char* bytes, std::size_t block,
                                            std::size_t size) {
  const std::uint64_t ends = detail::ByteBits64(bytes + block, '\n');
  return size - block >= 64 ? ends : ends & ~(~std::uint64_t{0} << (size - block));
}

// Where entry cursor + 1 begins.
inline std::size_t RangeCursor::WalkStart() {
  const EntryList& entries = dic_->Entries;
  if (!posFrom_.Current(entries)) [[unlikely]] {
    endsKept_ = false;
    // Entries changed since the walk began: the place is found by the
    // entry number.
    pos_ = entries.Start(static_cast<std::size_t>(cursor_ + 1));
    posFrom_.Take(entries);
  }
  return pos_;
}

// Where a walk decodes its words: the cursor's own buffer, which keeps the
// word decoded last for the next step.
class RangeCursor::BufferPlace {
 public:
  explicit BufferPlace(RangeCursor& cursor) : cursor_(cursor), buffer_(cursor.decode_.data()) {}
  void Begin() {}
  // A fixed 16-byte copy: the entry list is padded, and the buffer holds at
  // least 15 + 16 + 16 bytes, so it never reads or writes outside.
  const char* Decode(const char* e, std::size_t, std::size_t p, std::size_t) {
    std::memcpy(buffer_ + p, e + 1, 16);
    return buffer_;
  }
  const char* DecodeLong(const char* e, std::size_t, std::size_t p, std::size_t n,
                         std::size_t length) {
    if (p + n + 16 > cursor_.decode_.size()) {
      cursor_.word_ = {buffer_, length};
      cursor_.GrowDecodeBuffer(p + n + 16);
      buffer_ = cursor_.decode_.data();
    }
    std::memcpy(buffer_ + p, e + 1, n);
    return buffer_;
  }
  std::string_view Last(std::size_t length) const { return {buffer_, length}; }

 private:
  RangeCursor& cursor_;
  char* buffer_;
};

// Where a walk decodes its words when they go straight into lines: in
// place, in the room `lines` gives for each, with the first 16 bytes carried
// from word to word in a register. A word turned away is written over by the
// next.
template <class Lines>
class RangeCursor::LinesPlace {
 public:
  LinesPlace(RangeCursor& cursor, Lines& lines) : cursor_(cursor), lines_(lines) {}
  // The cursor's buffer begins with the word decoded last: its first 16
  // bytes are all that decoding carries over.
  void Begin() { head_.Load(cursor_.decode_.data()); }
  [[gnu::always_inline]] const char* Decode(const char* e, std::size_t at, std::size_t p,
                                            std::size_t n) {
    char* to = lines_.Room(p + n);
    head_.Take(p, Shifted(e, at, p));
    head_.Store(to);
    // A word of more than 16 bytes takes the rest from its suffix.
    if (p + n > 16) [[unlikely]]
      std::memcpy(to + 16, e + 17 - p, 16);
    return to;
  }
  const char* DecodeLong(const char* e, std::size_t at, std::size_t p, std::size_t n,
                         std::size_t) {
    char* to = lines_.Room(p + n);
    head_.Take(p, Shifted(e, at, p));
    head_.Store(to);
    std::memcpy(to + 16, e + 17 - p, p + n - 16);
    return to;
  }
  // The range is done with by then.
  std::string_view Last(std::size_t) const { return {}; }
  // Tells lines that ask which entry the next Room is for.
  [[gnu::always_inline]] void At(std::int32_t entry) {
    if constexpr (requires { lines_.At(entry); }) lines_.At(entry);
  }

 private:
  // The suffix of the entry at `e` (`at` in the lines), less `p` bytes:
  // read from the lines, or from a copy for one of the first entries, where
  // that would read before them.
  const char* Shifted(const char* e, std::size_t at, std::size_t p) {
    if (at + 1 >= p) [[likely]]
      return e + 1 - p;
    std::memcpy(near_ + p, e + 1, 16);
    return near_;
  }

  RangeCursor& cursor_;
  Lines& lines_;
  detail::WordHead head_;
  char near_[32] = {};
};

template <class Accept>
bool RangeCursor::NextWordIf(Accept&& accept, std::string_view& word, bool& abbreviation,
                             bool& foreign, bool& capitalized) {
  auto take = [&](std::string_view found, std::uint8_t header) {
    word = found;
    abbreviation = header & kAbbreviationBit;
    foreign = header & kForeignBit;
    capitalized = header & kCapitalizedBit;
    return true;
  };
  // Lines mapped and not measured are walked from their line ends, found
  // on the way: a second pass to measure them first would read them twice.
  BufferPlace place(*this);
  if (dic_ && detail::EntryLines::Unmeasured(dic_->Entries))
    return Walk<true>(accept, take, place);
  return Walk<false>(accept, take, place);
}

// The rest of the range, walked to its end. Inlined, as the walk is, into
// the caller's loop.
template <class Accept, class Found, class Place>
[[gnu::always_inline]] inline void RangeCursor::WalkToTheEnd(Accept& accept, Found& found,
                                                             Place& place) {
  try {
    if (dic_ && detail::EntryLines::Unmeasured(dic_->Entries))
      Walk<true>(accept, found, place);
    else
      Walk<false>(accept, found, place);
  } catch (...) {
    // The decode buffer no longer holds the word before the cursor.
    cursor_ = end_;
    word_ = {};
    throw;
  }
}

template <class Accept, class Visit>
[[gnu::always_inline]] inline void RangeCursor::ForEachWordIf(Accept&& accept, Visit&& visit) {
  auto each = [&visit](std::string_view word, std::uint8_t header) {
    visit(word, header);
    return false;
  };
  BufferPlace place(*this);
  WalkToTheEnd(accept, each, place);
}

template <class Accept, class Lines>
[[gnu::always_inline]] inline void RangeCursor::WriteWordsIf(Accept&& accept, Lines& lines) {
  auto take = [&lines](std::string_view word, std::uint8_t header,
                       std::int32_t entry) __attribute__((always_inline)) {
    if constexpr (requires { lines.Take(word, header, entry); })
      lines.Take(word, header, entry);
    else
      lines.Take(word, header);
    return false;
  };
  LinesPlace<Lines> place(*this, lines);
  WalkToTheEnd(accept, take, place);
}

// On to the next 64 bytes of lines from `block`, with their line ends in
// `ends`; false past the last.
inline bool RangeCursor::NextBlock(const char* bytes, std::size_t size, std::size_t& block,
                                   std::uint64_t& ends) {
  block += 64;
  if (block >= size) [[unlikely]]
    return false;
  ends = LineEndsAt(bytes, block, size);
  return true;
}

// The entries after a word turned away for its first k bytes share them
// while their own prefix is k or more, and so fail as well: they are passed
// over by their line ends alone, 64 bytes at a time, up to the first line
// that may share fewer. Leaves `i` at the last entry passed over, `start`
// where the next begins (unless the range ends first); false when the lines
// ran out.
[[gnu::always_inline]] inline bool RangeCursor::SkipSharedByLineEnds(
    const char* bytes, std::size_t size, std::size_t k, std::int32_t end, std::int32_t& i,
    std::size_t& start, std::size_t& block, std::uint64_t& ends) {
  const auto h = static_cast<std::uint8_t>(bytes[start]);
  // An empty line ends a skip: the word after it shares nothing.
  if ((h & kPrefixMask) < k || h == '\r' || h == '\n') return true;
  std::uint64_t carry = 0;  // a line begins at the block's first byte
  for (;;) {
    const std::uint64_t starts = ends << 1 | carry;
    const std::uint64_t stops = starts & detail::SharesFewerBits64(bytes + block, k);
    const std::uint64_t before = stops ? (stops & -stops) - 1 : ~std::uint64_t{0};
    const std::uint64_t passed = ends & before;
    i += detail::BitCount(passed);
    if (i + 1 >= end) return true;
    if (stops) {
      start = block + static_cast<std::size_t>(__builtin_ctzll(stops));
      ends &= ~before;
      return true;
    }
    carry = ends >> 63;
    if (!NextBlock(bytes, size, block, ends)) return false;
  }
}

// As SkipSharedByLineEnds, for measured lines: entry by entry, by their
// sizes.
[[gnu::always_inline]] inline void RangeCursor::SkipSharedBySizes(const EntryList& entries,
                                                                  std::size_t k,
                                                                  std::int32_t end,
                                                                  std::int32_t& i,
                                                                  std::size_t& start) {
  const char* bytes = entries.Data();
  const std::uint8_t* sizes = detail::EntryLines::MeasuredSizes(entries);
  const std::size_t lineEnd = entries.LineEndSize();
  while (i + 1 < end) {
    std::size_t s = sizes[i + 1];
    if (s == 0 || (static_cast<std::uint8_t>(bytes[start]) & kPrefixMask) < k) break;
    if (s == EntryList::kLongEntry) s = detail::LongEntrySize(entries, start);
    start += s + lineEnd;
    ++i;
  }
}

// Decodes the range's entries from where the walk stands, and hands each
// word of the length bounds that `accept` takes to `found`, which returns
// true to stop the walk after it.
template <bool kFromLineEnds, class Accept, class Found, class Place>
bool RangeCursor::Walk(Accept& accept, Found& found, Place& place) {
  if (last_ < 'a' || last_ > 'z') return false;
  const EntryList& entries = dic_->Entries;
  // Entries emptied since the range was opened (a failed load) bound the
  // walk as well as the range's end; lines not scanned yet lie past it.
  const auto count = static_cast<std::int32_t>(detail::EntryLines::ScannedCount(entries));
  const std::int32_t end = end_ < count ? end_ : count;
  std::int32_t i = cursor_;
  if (i + 1 >= end) {
    cursor_ = i > end ? i : end;
    return false;
  }
  // Finding the place may measure the entries: the pointers come after it.
  std::size_t start = WalkStart();
  const char* bytes = entries.Data();
  const std::uint8_t* sizes = detail::EntryLines::MeasuredSizes(entries);
  const std::size_t lineEnd = entries.LineEndSize();
  std::size_t length = word_.size();
  place.Begin();
  const std::size_t low = lengthLow_;
  const std::size_t span = lengthSpan_;
  std::size_t block = start & ~std::size_t{63};
  std::uint64_t ends = 0;
  if constexpr (kFromLineEnds) {
    // Kept from the call before while the walk stays where it stopped.
    if (endsKept_ && block == block_) {
      ends = ends_;
    } else if (start < entries.Size()) {
      ends = LineEndsAt(bytes, block, entries.Size()) & (~std::uint64_t{0} << (start & 63));
    }
  }
  // Ends the walk: the range holds no more words.
  auto exhausted = [&] {
    word_ = place.Last(length);
    cursor_ = end;
    return false;
  };
  // At the top of each pass:
  //   i       the entry decoded last (the one before the range at first);
  //           the walk goes on while i + 1 < end
  //   start   where entry i + 1 begins in the lines
  //   length  the length of the word entry i decoded to, which `place`
  //           holds (its first 15 bytes are all the next entry may keep)
  //   block   (from line ends only) the aligned 64 bytes whose line ends
  //           `ends` holds
  //   ends    (from line ends only) those of them at or after `start`: the
  //           first, or when none is left the first of a later block, ends
  //           entry i + 1
  while (i + 1 < end) {
    ++i;
    const char* e = bytes + start;
    std::size_t size;
    std::size_t next;  // where the entry after it begins
    if constexpr (kFromLineEnds) {
      // The lines were in form when scanned; should the file have changed
      // under the map since, the walk still ends within them.
      while (ends == 0)
        if (!NextBlock(bytes, entries.Size(), block, ends)) return exhausted();
      const std::size_t lf =
          block + static_cast<unsigned>(__builtin_ctzll(ends));  // 0 to 63: no sign to extend
      ends &= ends - 1;
      next = lf + 1;
      // A line shorter than its line end wraps round to a size far beyond
      // 17, and is set right with the long entries below.
      size = next - lineEnd - start;
    } else {
      size = sizes[i];
      next = start + size + lineEnd;
    }
    const std::size_t at = start;
    std::size_t p;
    const char* word;
    if constexpr (requires { place.At(i); }) place.At(i);
    // One test sets apart every entry that is not 1 to 17 bytes: the empty
    // entry, long suffixes and entries whose size must be searched for.
    if (size - 1 > 16) [[unlikely]] {
      if constexpr (kFromLineEnds) {
        if (next < start + lineEnd) size = 0;
      } else {
        if (size == EntryList::kLongEntry) {
          size = detail::LongEntrySize(entries, start);
          next = start + size + lineEnd;
        }
      }
      start = next;
      if (size == 0) {  // an empty entry decodes to the empty word
        length = 0;
        continue;
      }
      p = static_cast<std::uint8_t>(e[0]) & kPrefixMask;
      if (p > length) p = length;
      word = place.DecodeLong(e, at, p, size - 1, length);
    } else {
      start = next;
      p = static_cast<std::uint8_t>(e[0]) & kPrefixMask;
      if (p > length) p = length;
      word = place.Decode(e, at, p, size - 1);
    }
    const auto header = static_cast<std::uint8_t>(e[0]);
    const std::size_t n = size - 1;
    length = p + n;
    if (p == 0) [[unlikely]] {
      // Only a word sharing nothing can start a later letter.
      if (length == 0) continue;
      if (static_cast<unsigned char>(word[0]) > static_cast<unsigned char>(last_))
        return exhausted();
    }
    const bool inBounds = length - low <= span;
    if (inBounds && accept(std::string_view(word, length), header)) {
      // A `found` that asks is told the entry's number too.
      bool stop;
      if constexpr (std::is_invocable_v<Found&, std::string_view, std::uint8_t, std::int32_t>)
        stop = found(std::string_view(word, length), header, i);
      else
        stop = found(std::string_view(word, length), header);
      if (!stop) continue;
      cursor_ = i;
      pos_ = start;
      if constexpr (kFromLineEnds) {
        // The next entry begins in this block, or ends lie ahead unread.
        endsKept_ = (start & ~std::size_t{63}) == block;
        block_ = block;
        ends_ = ends;
      }
      word_ = place.Last(length);
      return true;
    }
    // How many first bytes of the word turned away fail every word that
    // shares them. The word's first k bytes stay right for the entry a skip
    // stops at, which shares fewer.
    std::size_t k = 0;
    if constexpr (requires { accept.FailingPrefix(std::string_view(word, length)); }) {
      k = accept.FailingPrefix(std::string_view(word, length));
      // A word too long, with every word that shares one byte more than the
      // longest length; no entry shares more than kPrefixMask bytes.
      if (length > low && !inBounds && low + span < kPrefixMask && (k == 0 || k > low + span))
        k = low + span + 1;
    }
    if (k == 0) continue;
    if constexpr (kFromLineEnds) {
      if (!SkipSharedByLineEnds(bytes, entries.Size(), k, end, i, start, block, ends))
        return exhausted();
    } else {
      SkipSharedBySizes(entries, k, end, i, start);
    }
  }
  return exhausted();
}

// The store's own walk, through its cursor.
template <class Accept>
bool TDic::NextWordIf(Accept&& accept, std::string_view& word, bool& abbreviation, bool& foreign,
                      bool& capitalized) {
  return cursor_.NextWordIf(accept, word, abbreviation, foreign, capitalized);
}

template <class Accept, class Visit>
void TDic::ForEachWordIf(Accept&& accept, Visit&& visit) {
  cursor_.ForEachWordIf(accept, visit);
}

template <class Accept, class Lines>
void TDic::WriteWordsIf(Accept&& accept, Lines& lines) {
  cursor_.WriteWordsIf(accept, lines);
}

}  // namespace lexoran
