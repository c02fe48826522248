#include "UDict.h"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "Letters.h"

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

// The buffers are malloc'ed rather than vectors: realloc grows and shrinks a
// large block by remapping pages, without copying it or holding two copies,
// and untouched capacity costs no memory.
namespace {
void* Reallocate(void* block, std::size_t bytes) {
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) throw std::bad_alloc();
  return grown;
}
}  // namespace

TEntryList::TEntryList() {
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  std::memset(bytes_, 0, kPad);
  offsets_ = static_cast<std::uint32_t*>(Reallocate(nullptr, sizeof(std::uint32_t)));
  offsets_[0] = 0;
  offsetsCap_ = 1;
}

TEntryList::~TEntryList() {
  std::free(bytes_);
  std::free(offsets_);
}

TEntryList::TEntryList(TEntryList&& other) noexcept : TEntryList() { *this = std::move(other); }

TEntryList& TEntryList::operator=(TEntryList&& other) noexcept {
  ++version_;
  ++other.version_;
  std::swap(bytes_, other.bytes_);
  std::swap(offsets_, other.offsets_);
  std::swap(bytesUsed_, other.bytesUsed_);
  std::swap(bytesCap_, other.bytesCap_);
  std::swap(offsetsCap_, other.offsetsCap_);
  std::swap(count_, other.count_);
  return *this;
}

void TEntryList::CheckRoom(std::size_t moreBytes, std::size_t moreEntries) const {
  if (bytesUsed_ + moreBytes > std::numeric_limits<std::uint32_t>::max() ||
      count_ + moreEntries > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw PlatformError("Dictionary too large");
}

void TEntryList::GrowBytes(std::size_t needed) {
  if (needed <= bytesCap_) return;
  std::size_t cap = std::max({needed, bytesCap_ * 2, std::size_t{256}});
  bytes_ = static_cast<char*>(Reallocate(bytes_, cap + kPad));
  bytesCap_ = cap;
  // Only the padding needs defined bytes; the rest is written before use.
  std::memset(bytes_ + cap, 0, kPad);
}

void TEntryList::GrowOffsets(std::size_t needed) {
  if (needed <= offsetsCap_) return;
  std::size_t cap = std::max({needed, offsetsCap_ * 2, std::size_t{64}});
  offsets_ = static_cast<std::uint32_t*>(Reallocate(offsets_, cap * sizeof(std::uint32_t)));
  offsetsCap_ = cap;
}

void TEntryList::Reserve(std::size_t bytes, std::size_t entries) {
  GrowBytes(bytes);
  GrowOffsets(entries + 1);
}

void TEntryList::Add(std::string_view entry) {
  AppendToEntry(entry);
  EndEntry();
}

void TEntryList::AppendToEntry(std::string_view bytes) {
  ++version_;
  CheckRoom(bytes.size(), 0);
  GrowBytes(bytesUsed_ + bytes.size());
  if (!bytes.empty()) std::memcpy(bytes_ + bytesUsed_, bytes.data(), bytes.size());
  bytesUsed_ += bytes.size();
}

void TEntryList::AddEntry(char header, std::string_view suffix) {
  ++version_;
  CheckRoom(1 + suffix.size(), 1);
  GrowBytes(bytesUsed_ + 1 + suffix.size());
  GrowOffsets(count_ + 2);
  bytes_[bytesUsed_] = header;
  if (!suffix.empty()) std::memcpy(bytes_ + bytesUsed_ + 1, suffix.data(), suffix.size());
  bytesUsed_ += 1 + suffix.size();
  offsets_[++count_] = static_cast<std::uint32_t>(bytesUsed_);
}

void TEntryList::EndEntry() {
  ++version_;
  CheckRoom(0, 1);
  GrowOffsets(count_ + 2);
  offsets_[++count_] = static_cast<std::uint32_t>(bytesUsed_);
}

void TEntryList::AddEntries(const char* bytes, std::size_t size, const std::uint32_t* ends,
                            std::size_t count) {
  ++version_;
  CheckRoom(size, count);
  GrowBytes(bytesUsed_ + size);
  GrowOffsets(count_ + count + 1);
  if (size) std::memcpy(bytes_ + bytesUsed_, bytes, size);
  const auto base = static_cast<std::uint32_t>(bytesUsed_);
  for (std::size_t k = 0; k < count; ++k) offsets_[count_ + 1 + k] = base + ends[k];
  bytesUsed_ += size;
  count_ += count;
}

bool TEntryList::AppendLines(const char* data, std::size_t size) {
  ++version_;
  // A byte 0 ends the text: cut there before anything else.
  bool more = true;
  if (const void* zero = std::memchr(data, 0, size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(zero) - data);
    more = false;
  }
  CheckRoom(size, size);
  GrowBytes(bytesUsed_ + size);
  GrowOffsets(count_ + size + 2);
  char* out = bytes_ + bytesUsed_;
  std::uint32_t* ends = offsets_ + count_ + 1;
  const std::uint32_t base = static_cast<std::uint32_t>(bytesUsed_);
  std::uint32_t start = offsets_[count_];  // where the open line began
  std::size_t w = 0;  // bytes kept so far
  // A line end closes the open line unless that line is empty, so CR LF ends
  // one line; written without a branch, as line ends come at random.
  auto lineEnd = [&] {
    const auto at = static_cast<std::uint32_t>(base + w);
    *ends = at;
    ends += at != start;
    start = at;
  };
  std::size_t r = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time, one step per run of line-end bytes (CR LF is
  // one run, and a run closes at most one line): the letters before a run
  // move with one 16-byte copy, which stays inside `data` while 32 bytes
  // remain and inside the output's capacity plus its padding.
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  unsigned carry = 0;  // 1 when the byte before the block ended a line
  for (; r + 32 <= size; r += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + r));
    const auto ends16 = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    if (ends16 == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w), v);
      w += 16;
      carry = 0;
      continue;
    }
    const unsigned kept = ~ends16 & 0xFFFFu;
    unsigned runs = ends16 & ~((ends16 << 1) | carry);
    // A run going on from the block before: its letters start after it.
    std::size_t from = r;
    if (carry && (ends16 & 1u)) from = kept ? r + static_cast<std::size_t>(__builtin_ctz(kept)) : r + 16;
    while (runs) {
      const unsigned k = static_cast<unsigned>(__builtin_ctz(runs));
      const std::size_t at = r + k;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)));
      w += at - from;
      lineEnd();
      const unsigned after = kept & (~0u << k);
      from = after ? r + static_cast<std::size_t>(__builtin_ctz(after)) : r + 16;
      runs &= runs - 1;
    }
    if (from < r + 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + w),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)));
      w += r + 16 - from;
    }
    carry = ends16 >> 15;
  }
#endif
  for (; r < size; ++r) {
    const char c = data[r];
    if (c == '\n' || c == '\r') {
      lineEnd();
    } else {
      out[w++] = c;
    }
  }
  bytesUsed_ += w;
  count_ = static_cast<std::size_t>(ends - (offsets_ + 1));
  return more;
}

void TEntryList::FinishLines() {
  if (bytesUsed_ > offsets_[count_]) EndEntry();
}

void TEntryList::Clear() {
  ++version_;
  std::free(bytes_);
  std::free(offsets_);
  bytes_ = nullptr;
  offsets_ = nullptr;
  bytesUsed_ = bytesCap_ = offsetsCap_ = count_ = 0;
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  std::memset(bytes_, 0, kPad);
  offsets_ = static_cast<std::uint32_t*>(Reallocate(nullptr, sizeof(std::uint32_t)));
  offsets_[0] = 0;
  offsetsCap_ = 1;
}

void TEntryList::ShrinkToFit() {
  bytes_ = static_cast<char*>(Reallocate(bytes_, bytesUsed_ + kPad));
  bytesCap_ = bytesUsed_;
  std::memset(bytes_ + bytesUsed_, 0, kPad);
  offsets_ = static_cast<std::uint32_t*>(Reallocate(offsets_, (count_ + 1) * sizeof(std::uint32_t)));
  offsetsCap_ = count_ + 1;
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
  std::size_t maxLength = 0;
  const char* bytes = Entries.Data();
  const std::uint32_t* offsets = Entries.Offsets();
  bool prefixesFit = true;
  std::uint32_t begin = offsets[0];
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t end = offsets[i + 1];
    const std::size_t size = end - begin;
    const char* e = bytes + begin;
    begin = end;
    if (size == 0) [[unlikely]] {  // the empty word
      prefixesFit = false;
      prevLength = 0;
      continue;
    }
    std::size_t p = static_cast<std::size_t>(e[0] & kPrefixMask);
    prefixesFit &= p <= prevLength;
    if (p > prevLength) p = prevLength;
    prevLength = p + size - 1;
    maxLength = std::max(maxLength, prevLength);
    // The initial letter changes only where nothing is shared with the
    // previous word (p = 0 in a well-formed list; a p beyond an empty
    // previous word shares nothing either). Initial bytes outside 'a'..'z'
    // get no slot: those below 'a' are never a slot's start, those above 'z'
    // start every slot still unset.
    if (p == 0 && size > 1) [[unlikely]] {
      const int initial = static_cast<unsigned char>(e[1]);
      if (initial >= 'a') {
        const std::size_t upTo = std::min<std::size_t>(static_cast<std::size_t>(initial - 'a'), 25);
        while (nextSlot <= upTo) LetterStart[nextSlot++] = static_cast<std::int32_t>(i);
      }
    }
  }
  while (nextSlot < LetterStart.size()) LetterStart[nextSlot++] = total;
  // A walk starts at a slot's first entry with nothing decoded before it.
  for (std::int32_t start : LetterStart)
    if (start < total) prefixesFit &= (Entries[static_cast<std::size_t>(start)][0] & kPrefixMask) == 0;
  prefixesFit_ = prefixesFit ? Entries.Version() : ~std::uint64_t{0};
  MaxWordLength = static_cast<std::int32_t>(
      std::min<std::size_t>(maxLength, std::numeric_limits<std::int32_t>::max()));
  IndexStale = false;
}

void TDic::StartRange(char first, std::uint32_t minLength, char last, std::uint32_t maxLength) {
  first = LowerCase(first);
  last = LowerCase(last);
  if (!IsLowerLetter(first) || !IsLowerLetter(last)) {
    Cursor = static_cast<std::int32_t>(Entries.Count());
    end_ = Cursor;
    return;
  }
  FirstLetter = first;
  LastLetter = last;
  MinLength = minLength;
  MaxLength = maxLength;
  // An empty length range: no length minus this low bound is within 0.
  lengthLow_ = minLength <= maxLength ? minLength : std::numeric_limits<std::size_t>::max();
  lengthSpan_ = minLength <= maxLength ? maxLength - minLength : 0;
  if (IndexStale) BuildIndex();
  Cursor = LetterStart[first - 'a'] - 1;
  end_ = last == 'z' ? static_cast<std::int32_t>(Entries.Count()) : LetterStart[last - 'a' + 1];
  CurWord = {};
}

void TDic::GrowDecodeBuffer(std::size_t needed) {
  decode_.resize(std::max(needed, decode_.size() * 2));
}

}  // namespace lexoran
