#pragma once
// Internal to the store: the walk behind RangeCursor::NextWordIf and
// TDic::NextWordIf, in a header so that a search's loop inlines it and its test (most entries are decoded and
// passed over here, and a call per entry would cost more than the decode).
// Included by UDict.h; include that instead.

#include <cstring>

#include "EntryListInternal.h"
#include "UDict.h"

namespace lexoran {

// Where entry cursor + 1 begins.
inline std::size_t RangeCursor::WalkStart() {
  const EntryList& entries = dic_->Entries;
  if (!posFrom_.Current(entries)) [[unlikely]] {
    // Entries changed since the walk began: the place is found by the
    // entry number.
    pos_ = entries.Start(static_cast<std::size_t>(cursor_ + 1));
    posFrom_.Take(entries);
  }
  return pos_;
}

template <class Accept>
bool RangeCursor::NextWordIf(Accept&& accept, std::string_view& word, bool& abbreviation,
                             bool& foreign, bool& capitalized) {
  if (last_ < 'a' || last_ > 'z') return false;
  const EntryList& entries = dic_->Entries;
  // Entries emptied since the range was opened (a failed load) bound the
  // walk as well as the range's end.
  const auto count = static_cast<std::int32_t>(entries.Count());
  const std::int32_t end = end_ < count ? end_ : count;
  std::int32_t i = cursor_;
  if (i + 1 >= end) {
    cursor_ = i > end ? i : end;
    return false;
  }
  const char* bytes = entries.Data();
  // StartRange measured the range.
  const std::uint8_t* sizes = entries.MeasuredSizes();
  const std::size_t lineEnd = entries.LineEndSize();
  char* buffer = decode_.data();
  std::size_t capacity = decode_.size();
  std::size_t length = word_.size();
  const auto last = static_cast<unsigned char>(last_);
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
      if (size == EntryList::kLongEntry) size = detail::LongEntrySize(entries, start);
      start += size + lineEnd;
      if (size == 0) {  // an empty entry decodes to the empty word
        length = 0;
        continue;
      }
      p = static_cast<std::uint8_t>(e[0]) & kPrefixMask;
      if (p > length) p = length;
      const std::size_t n = size - 1;
      if (p + n + 16 > capacity) {
        word_ = {buffer, length};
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
        word_ = {buffer, length};
        cursor_ = end;
        return false;
      }
    }
    if (length - low <= span && accept(std::string_view(buffer, length), header)) {
      cursor_ = i;
      pos_ = start;
      word_ = {buffer, length};
      word = word_;
      abbreviation = header & kAbbreviationBit;
      foreign = header & kForeignBit;
      capitalized = header & kCapitalizedBit;
      return true;
    }
  }
  word_ = {buffer, length};
  cursor_ = end;
  return false;
}

}  // namespace lexoran
