#include "UDict.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "IndexBuilder.h"
#include "LetterStarts.h"
#include "Letters.h"
#include "RangeWalk.h"

namespace lexoran {

using Lines = detail::EntryLines;

TDic::TDic(std::string appDir, Platform& platform, FileSystem* files)
    : appDir_(std::move(appDir)),
      platform_(&platform),
      files_(files ? files : &RealFileSystem()),
      starts_(std::make_unique<LetterStartSink>(Entries, index_)) {
  if (!appDir_.empty() && appDir_.back() != '/') appDir_ += '/';
}

// The entries' scan may still hold the sink.
TDic::~TDic() { Entries.Clear(); }

void TDic::SetFileSystem(FileSystem* files) { files_ = files ? files : &RealFileSystem(); }

void TDic::BuildIndex() { BuildLetterIndex(Entries, index_); }

void TDic::PrepareIndex(char first, char last) {
  first = LowerCase(first);
  last = LowerCase(last);
  const bool letters = IsLowerLetter(first) && IsLowerLetter(last);
  const std::size_t from = letters ? static_cast<std::size_t>(std::min(first, last) - 'a') : 0;
  // A range before the lines a scan skipped needs them scanned.
  if (Lines::Skipped(Entries) && (!letters || from < skippedFrom_)) Lines::ScanSkipped(Entries);
  if (Lines::ScanPending(Entries) && letters) {
    // A range ends where the slot after its last letter begins; the last
    // letter's range, at the entry count.
    const std::size_t needed = static_cast<std::size_t>(std::max(first, last) - 'a') + 1;
    if (!starts_->Knows(needed)) {
      const bool skipped = SkipToSlot(from);
      starts_->Want(from, needed);
      ScanUntilKnown(needed);
      // Where the scan found the letters elsewhere, the starts were wrong:
      // the scan begins again from the first line.
          if (skipped && Lines::Skipped(Entries) && !StartsAgree(from, needed)) {
        fileStarts_.reset();
        Lines::ScanSkipped(Entries);
        starts_->Want(from, needed);
        ScanUntilKnown(needed);
      }
    }
  } else if (Lines::ScanPending(Entries)) {
    // Not a letter: the range is empty, and bounded by the entry count.
    Lines::ScanToTheEnd(Entries);
  }
  // A scan that found the lines out of form rewrote them.
  if (IndexStale()) BuildIndex();
}

void TDic::ScanUntilKnown(std::size_t slot) {
  if (slot == 26)
    Lines::ScanRestToTheEnd(Entries);
  else
    Lines::ScanMore(Entries);
}

bool TDic::SkipToSlot(std::size_t from) {
  if (Lines::ScannedCount(Entries) != 0 || Lines::Skipped(Entries)) return false;
  // The first letter's range begins with the first entry where that begins
  // with a letter: the starts could only move it.
  if (from == 0 && Entries.Size() >= 2 && static_cast<unsigned char>(Entries.Data()[1]) >= 'a')
    return false;
  if (startsUnread_) ReadFileStarts();
  if (!fileStarts_) return false;
  const LetterStarts& starts = *fileStarts_;
  if (starts.offset[from] == 0) return false;
  if (!StartLandsWell(starts, std::string_view(Entries.Data(), Entries.Size()), from) ||
      !Lines::SkipTo(Entries, static_cast<std::size_t>(starts.offset[from]), starts.entry[from])) {
    fileStarts_.reset();
    return false;
  }
  starts_->BeginAt(from);
  for (std::size_t slot = 0; slot < from; ++slot)
    starts_->SetSlot(slot, static_cast<std::int32_t>(starts.entry[slot]),
                     static_cast<std::size_t>(starts.offset[slot]));
  skippedFrom_ = from;
  return true;
}

void TDic::ReadFileStarts() {
  startsUnread_ = false;
  // Read against the lines as the file holds them, as they were loaded.
  if (!Lines::Mapped(Entries)) return;
  if (auto starts = ReadStarts(*files_, startsOf_, std::string_view(Entries.Data(), Entries.Size())))
    fileStarts_ = std::make_unique<LetterStarts>(*starts);
}

bool TDic::StartsAgree(std::size_t from, std::size_t upTo) const {
  // Slots the scan did not reach are known once it is done.
  const bool known = starts_->Knows(upTo) || !Lines::ScanPending(Entries);
  if (!fileStarts_ || !known) return false;
  for (std::size_t slot = from; slot <= upTo; ++slot) {
      if (index_.start[slot] != static_cast<std::int32_t>(fileStarts_->entry[slot]) ||
        index_.pos[slot] != fileStarts_->offset[slot])
      return false;
  }
  return true;
}

bool TDic::NextWord(std::string_view& word, bool& abbreviation, bool& foreign,
                    bool& capitalized) {
  return NextWordIf([](std::string_view, std::uint8_t) { return true; }, word, abbreviation,
                    foreign, capitalized);
}

void TDic::CompleteIndex() const {
  if (!Lines::ScanPending(Entries)) return;
  Lines::ScanToTheEnd(Entries);
  // Lines out of form were rewritten.
  if (IndexStale()) BuildLetterIndex(Entries, index_);
}

void TDic::StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength) {
  OpenRange(cursor_, first, minLength, last, maxLength);
}

void TDic::OpenRange(RangeCursor& cursor, char first, std::uint32_t minLength, char last,
                     std::uint32_t maxLength) {
  PrepareIndex(first, last);
  cursor.dic_ = this;
  first = LowerCase(first);
  last = LowerCase(last);
  if (!IsLowerLetter(first) || !IsLowerLetter(last)) {
    cursor.cursor_ = static_cast<std::int32_t>(Entries.Count());
    cursor.end_ = cursor.cursor_;
    return;
  }
  cursor.last_ = last;
  // An empty length range: no length minus this low bound is within 0.
  cursor.lengthLow_ =
      minLength <= maxLength ? minLength : std::numeric_limits<std::size_t>::max();
  cursor.lengthSpan_ = minLength <= maxLength ? maxLength - minLength : 0;
  cursor.cursor_ = index_.start[first - 'a'] - 1;
  cursor.end_ =
      last == 'z' ? static_cast<std::int32_t>(Entries.Count()) : index_.start[last - 'a' + 1];
  cursor.word_ = {};
  cursor.pos_ = index_.pos[first - 'a'];
  cursor.posFrom_ = index_.builtFrom;
  cursor.endsKept_ = false;
}

void TDic::FindMaxWordLength() const {
  // Finishing a scan completes the index with its longest word pending.
  Lines::ScanToTheEnd(Entries);
  index_.lengthPending = false;
  // Lines a scan rewrote give the index anew, and their longest word.
  if (IndexStale()) {
    BuildLetterIndex(Entries, index_);
    return;
  }
  std::size_t longest = 0;
  if (Lines::Unmeasured(Entries) && Lines::LongestFromLongLines(Entries, longest)) {
    index_.maxWordLength = static_cast<std::int32_t>(
        std::min<std::size_t>(longest, std::numeric_limits<std::int32_t>::max()));
    return;
  }
  LetterIndex all;
  LetterIndexSink sink(Entries, all);
  Lines::MeasureAll(Entries, &sink);
  if (!sink.Finish()) BuildLetterIndex(Entries, all);
  index_.maxWordLength = all.maxWordLength;
  index_.lengthPending = false;
}

void RangeCursor::GrowDecodeBuffer(std::size_t needed) {
  decode_.resize(std::max(needed, decode_.size() * 2));
}

}  // namespace lexoran
