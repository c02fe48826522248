#include "UDict.h"

#include <unistd.h>

#include <algorithm>
#include <limits>

namespace lexoran {

std::string PackEntry(std::string_view prev, std::string_view word, bool abbreviation,
                      bool foreign, bool capitalized) {
  std::size_t limit = std::min({prev.size(), word.size(), std::size_t{kPrefixMask}});
  std::size_t p = 0;
  while (p < limit && prev[p] == word[p]) ++p;
  std::uint8_t header = kPackedBit | static_cast<std::uint8_t>(p);
  if (abbreviation) header |= kAbbreviationBit;
  if (foreign) header |= kForeignBit;
  if (capitalized) header |= kCapitalizedBit;
  std::string entry;
  entry.reserve(1 + word.size() - p);
  entry += static_cast<char>(header);
  entry.append(word.substr(p));
  return entry;
}

void UnpackEntry(std::string_view prev, std::string_view entry, std::string& word,
                 bool& abbreviation, bool& foreign, bool& capitalized) {
  if (entry.empty()) {
    word.clear();
    abbreviation = foreign = capitalized = false;
    return;
  }
  auto header = static_cast<std::uint8_t>(entry[0]);
  std::size_t p = std::min<std::size_t>(header & kPrefixMask, prev.size());
  // `prev` may alias `word`: keep the prefix in place, then add the suffix.
  if (prev.data() == word.data()) {
    word.resize(p);
  } else {
    word.assign(prev.substr(0, p));
  }
  word.append(entry.substr(1));
  abbreviation = header & kAbbreviationBit;
  foreign = header & kForeignBit;
  capitalized = header & kCapitalizedBit;
}

// ---- TEntryList -----------------------------------------------------------

void TEntryList::CheckRoom(std::size_t more) const {
  if (bytes_.size() + more > std::numeric_limits<std::uint32_t>::max() ||
      offsets_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw PlatformError("Dictionary too large");
}

void TEntryList::Add(std::string_view entry) {
  AppendToEntry(entry);
  EndEntry();
}

void TEntryList::AppendToEntry(std::string_view bytes) {
  CheckRoom(bytes.size());
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void TEntryList::EndEntry() {
  CheckRoom(0);
  offsets_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void TEntryList::Clear() {
  std::vector<char>().swap(bytes_);
  offsets_.assign(1, 0);
  offsets_.shrink_to_fit();
}

void TEntryList::ShrinkToFit() {
  bytes_.shrink_to_fit();
  offsets_.shrink_to_fit();
}

// ---- TDic -----------------------------------------------------------------

std::string ProgramDir() {
  std::string path(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return "./";
  path.resize(static_cast<std::size_t>(n));
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

TDic::TDic(std::string appDir, Platform* platform, FileSystem* files)
    : AppDir(std::move(appDir)), platform_(platform), files_(files ? files : &RealFileSystem()) {
  if (!AppDir.empty() && AppDir.back() != '/') AppDir += '/';
}

void TDic::SetFileSystem(FileSystem* files) { files_ = files ? files : &RealFileSystem(); }

void TDic::BuildIndex() {
  const std::size_t count = Entries.Count();
  const auto total = static_cast<std::int32_t>(count);
  std::size_t nextSlot = 0;  // lowest slot not yet set
  std::size_t prevLength = 0;
  int initial = -1;  // initial byte of the current word, -1 for the empty word
  std::size_t maxLength = 0;
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view e = Entries[i];
    std::size_t p = e.empty() ? 0 : std::min<std::size_t>(e[0] & kPrefixMask, prevLength);
    std::size_t suffix = e.empty() ? 0 : e.size() - 1;
    // The initial letter changes only where nothing is shared with the
    // previous word (p = 0 in a well-formed list; a p beyond an empty
    // previous word shares nothing either).
    if (p == 0) initial = suffix ? static_cast<unsigned char>(e[1]) : -1;
    prevLength = p + suffix;
    maxLength = std::max(maxLength, prevLength);
    // Initial bytes outside 'a'..'z' get no slot: those below 'a' are never
    // a slot's start, those above 'z' start every slot still unset.
    if (initial >= 'a') {
      std::size_t upTo = std::min<std::size_t>(static_cast<std::size_t>(initial - 'a'), 25);
      while (nextSlot <= upTo) LetterStart[nextSlot++] = static_cast<std::int32_t>(i);
    }
  }
  while (nextSlot < LetterStart.size()) LetterStart[nextSlot++] = total;
  MaxWordLength = static_cast<std::int32_t>(
      std::min<std::size_t>(maxLength, std::numeric_limits<std::int32_t>::max()));
  IndexStale = false;
}

namespace {
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
}  // namespace

void TDic::StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength) {
  first = ToLower(first);
  last = ToLower(last);
  if (!IsLetter(first) || !IsLetter(last)) {
    Cursor = static_cast<std::int32_t>(Entries.Count());
    end_ = Cursor;
    return;
  }
  FirstLetter = first;
  LastLetter = last;
  MinLength = minLength;
  MaxLength = maxLength;
  if (IndexStale) BuildIndex();
  Cursor = LetterStart[first - 'a'] - 1;
  end_ = last == 'z' ? static_cast<std::int32_t>(Entries.Count()) : LetterStart[last - 'a' + 1];
  CurWord.clear();
}

bool TDic::NextWord(std::string_view& word, bool& abbreviation, bool& foreign,
                    bool& capitalized) {
  if (!IsLetter(LastLetter)) return false;
  // A failed load empties Entries but keeps the old index: the entry count
  // bounds the walk as well as the range's end.
  const auto count = static_cast<std::int32_t>(Entries.Count());
  const std::int32_t end = std::min(end_, count);
  while (Cursor + 1 < end) {
    ++Cursor;
    std::string_view e = Entries[static_cast<std::size_t>(Cursor)];
    if (e.empty()) {
      CurWord.clear();
      continue;
    }
    auto header = static_cast<std::uint8_t>(e[0]);
    std::size_t p = std::min<std::size_t>(header & kPrefixMask, CurWord.size());
    CurWord.resize(p);
    CurWord.append(e.data() + 1, e.size() - 1);
    if (CurWord.empty()) continue;
    if (static_cast<unsigned char>(CurWord[0]) > static_cast<unsigned char>(LastLetter)) {
      Cursor = end;
      return false;
    }
    if (CurWord.size() >= MinLength && CurWord.size() <= MaxLength) {
      word = CurWord;
      abbreviation = header & kAbbreviationBit;
      foreign = header & kForeignBit;
      capitalized = header & kCapitalizedBit;
      return true;
    }
  }
  Cursor = std::max(Cursor, end);
  return false;
}

ChooserOptions TDic::ChooserSettings(const std::string& initialDir) const {
  return ChooserOptions{kChooserTitle, kChooserFilter, kChooserDefaultExt, initialDir};
}

}  // namespace lexoran
