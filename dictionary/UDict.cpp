#include "UDict.h"

#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "Letters.h"

namespace lexoran {

std::size_t SharedLetters(std::string_view prev, std::string_view word) {
  const std::size_t limit = std::min({prev.size(), word.size(), std::size_t{kPrefixMask}});
  std::size_t p = 0;
  while (p < limit && prev[p] == word[p]) ++p;
  return p;
}

std::string PackEntry(std::string_view prev, std::string_view word, bool abbreviation,
                      bool foreign, bool capitalized) {
  const std::size_t p = SharedLetters(prev, word);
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

// ---- EntryList -----------------------------------------------------------

// The buffers are malloc'ed rather than vectors: realloc grows and shrinks a
// large block by remapping pages, without copying it or holding two copies,
// and untouched capacity costs no memory.
namespace {
void* Reallocate(void* block, std::size_t bytes) {
  void* grown = std::realloc(block, bytes ? bytes : 1);
  if (!grown) throw std::bad_alloc();
  return grown;
}
constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kLargestHint = std::size_t{256} << 20;

// Maps in the pages of a fresh block in one call, before a read fills it: a
// page fault per 4 KiB page costs more than the read itself. Only a hint; a
// kernel without it faults the pages in as they are written.
void Prefault(char* block, std::size_t size) {
#if defined(__linux__)
  constexpr int kPopulateWrite = 23;  // MADV_POPULATE_WRITE, Linux 5.14
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto from = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto to = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, kPopulateWrite);
#else
  (void)block;
  (void)size;
#endif
}

/// Bit k set where byte k of the 64 at `p` is `c`.
std::uint64_t ByteBits64(const char* p, char c) {
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi8(c);
  auto bits16 = [&](int k) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k)), v))));
  };
  return bits16(0) | bits16(1) << 16 | bits16(2) << 32 | bits16(3) << 48;
#else
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; ++k) bits |= std::uint64_t{p[k] == c} << k;
  return bits;
#endif
}

}  // namespace

EntryList::EntryList() {
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  Pad();
}

EntryList::~EntryList() {
  std::free(bytes_);
  std::free(sizes_);
}

EntryList::EntryList(EntryList&& other) noexcept : EntryList() { *this = std::move(other); }

EntryList& EntryList::operator=(EntryList&& other) noexcept {
  ++version_;
  ++other.version_;
  std::swap(bytes_, other.bytes_);
  std::swap(used_, other.used_);
  std::swap(cap_, other.cap_);
  std::swap(sizes_, other.sizes_);
  std::swap(sizesCap_, other.sizesCap_);
  std::swap(count_, other.count_);
  std::swap(lineEnd_, other.lineEnd_);
  return *this;
}

void EntryList::CheckRoom(std::size_t moreEntries) const {
  if (count_ + moreEntries > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1))
    throw PlatformError("Dictionary too large");
}

void EntryList::Grow(std::size_t needed) {
  if (needed <= cap_) return;
  std::size_t cap = std::max({needed, cap_ * 2, std::size_t{256}});
  bytes_ = static_cast<char*>(Reallocate(bytes_, cap + kPad));
  cap_ = cap;
}

void EntryList::GrowSizes(std::size_t needed) {
  if (needed <= sizesCap_) return;
  std::size_t cap = std::max({needed, sizesCap_ * 2, std::size_t{256}});
  sizes_ = static_cast<std::uint8_t*>(Reallocate(sizes_, cap));
  sizesCap_ = cap;
}

void EntryList::Reserve(std::size_t bytes, std::size_t entries) {
  Grow(used_ + bytes);
  GrowSizes(count_ + entries);
  Pad();
}

void EntryList::Append(const char* data, std::size_t size) {
  Grow(used_ + size + 2);
  if (size) std::memcpy(bytes_ + used_, data, size);
  used_ += size;
}

void EntryList::EndLine(std::size_t entrySize) {
  Grow(used_ + 2);
  GrowSizes(count_ + 1);
  if (lineEnd_ == 2) bytes_[used_++] = '\r';
  bytes_[used_++] = '\n';
  sizes_[count_++] = static_cast<std::uint8_t>(std::min<std::size_t>(entrySize, kLongEntry));
  Pad();
}

void EntryList::Add(std::string_view entry) {
  ++version_;
  CheckRoom(1);
  entry = entry.substr(0, entry.find('\n'));
  Append(entry.data(), entry.size());
  EndLine(entry.size());
}

void EntryList::AddEntry(char header, std::string_view suffix) {
  ++version_;
  CheckRoom(1);
  suffix = suffix.substr(0, suffix.find('\n'));
  Append(&header, 1);
  Append(suffix.data(), suffix.size());
  EndLine(1 + suffix.size());
}

void EntryList::AddLines(const char* lines, std::size_t size, std::size_t count) {
  ++version_;
  CheckRoom(count);
  if (lineEnd_ == 1) {
    const std::size_t from = used_;
    Append(lines, size);
    Pad();
    MeasureLines(from, used_);
    return;
  }
  for (std::string_view rest(lines, size); !rest.empty();) {
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    Append(rest.data(), cut);
    EndLine(cut);
    rest.remove_prefix(std::min(cut + 1, rest.size()));
  }
}

namespace {
// Bits set in `bits`, without relying on a popcount instruction.
unsigned BitCount(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555ull;
  bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<unsigned>((bits * 0x0101010101010101ull) >> 56);
}
}  // namespace

// Records the sizes of the entries held as '\n'-ended lines from `from` to
// `to`.
void EntryList::MeasureLines(std::size_t from, std::size_t to) {
  MeasureBlocks<false, 1>(from, to, nullptr);
}

// The lines as read from a file, in either of the forms the list keeps.
bool EntryList::MeasureRead(std::size_t from, std::size_t to, LineSink* sink) {
  return lineEnd_ == 2 ? MeasureBlocks<true, 2>(from, to, sink)
                       : MeasureBlocks<true, 1>(from, to, sink);
}

// The line ends of each 64 bytes are taken eight at a time whether or not
// that many are there: how many lines a block holds varies at random, and a
// loop that stopped at the last would mispredict once per block.
//
// Lines as read (`kAsRead`) are also held to the form the list keeps them
// in, every line end lineEnd_ bytes and no line empty: false, with nothing
// recorded, as soon as they are not. Their first bytes go to `sink`, if
// any, in batches that stay in the cache.
template <bool kAsRead, std::size_t kLineEnd>
bool EntryList::MeasureBlocks(std::size_t from, std::size_t to, LineSink* sink) {
  // A line end takes at least kLineEnd bytes; eight more for the overshoot.
  GrowSizes(count_ + (to - from) / kLineEnd + 8);
  // Locals: stores through the byte pointers below could alias members.
  const char* const bytes = bytes_;
  const bool crlf = kLineEnd == 2;
  std::uint8_t* sizes = sizes_ + count_;
  std::uint8_t* const first = sizes;
  // A block adds at most 64 lines, the overshoot included.
  constexpr std::size_t kBatch = 512;
  std::uint8_t firstBytes[kAsRead ? kBatch + 64 : 1];
  std::size_t batched = 0;
  std::size_t batchStart = from;
  auto flush = [&] {
    const auto measured = static_cast<std::size_t>(sizes - first);
    if (sink)
      sink->Lines(count_ + measured - batched, batchStart, sizes - batched, firstBytes, batched);
    batched = 0;
  };
  // Whether the byte before the block is a line end, a CR: as if a line
  // ended before the first, so that an empty first line shows.
  std::uint64_t lfBefore = 1, crBefore = 0;
  std::size_t start = from;
  for (std::size_t base = from & ~std::size_t{63}; base < to; base += 64) {
    std::uint64_t ends = ByteBits64(bytes + base, '\n');
    std::uint64_t mask = ~std::uint64_t{0};
    if (base < from) mask &= ~std::uint64_t{0} << (from - base);
    if (to - base < 64) mask &= ~(~std::uint64_t{0} << (to - base));
    ends &= mask;
    if constexpr (kAsRead) {
      const std::uint64_t crs = ByteBits64(bytes + base, '\r') & mask;
      const std::uint64_t afterLf = ends << 1 | lfBefore;
      // "\r\n": each LF right after a CR, each CR right before an LF (one
      // ending the block is held to that by the next), no CR right after an
      // LF. "\n": no CR, no LF right after an LF.
      const bool bad = crlf ? (ends != (crs << 1 | crBefore)) | ((crs & afterLf) != 0)
                            : (crs != 0) | ((ends & afterLf) != 0);
      if (bad) return false;
      lfBefore = ends >> 63;
      crBefore = crs >> 63;
    }
    if (ends == 0) continue;
    const unsigned lines = BitCount(ends);
    const std::size_t next = base + 64 - static_cast<std::size_t>(__builtin_clzll(ends));
    std::uint8_t* out = sizes;
    std::uint8_t* firstOut = firstBytes + (kAsRead ? batched : 0);
    // Each line end's place in the block; the one before the block's first
    // line, before the block. A line begins just after the end before it.
    const char* const afterEnd = bytes + base + 1;
    auto before = static_cast<std::ptrdiff_t>(start) - static_cast<std::ptrdiff_t>(base) - 1;
    do {
#pragma GCC unroll 8
      for (int k = 0; k < 8; ++k) {
        const auto at =
            static_cast<std::ptrdiff_t>(__builtin_ctzll(ends | (std::uint64_t{1} << 63)));
        ends &= ends - 1;
        // Past the last line end of the block this goes below zero, and
        // the byte it writes is never counted.
        const auto size = static_cast<std::size_t>(at - before - std::ptrdiff_t{kLineEnd});
        out[k] = static_cast<std::uint8_t>(size < kLongEntry ? size : kLongEntry);
        if constexpr (kAsRead) firstOut[k] = static_cast<std::uint8_t>(afterEnd[before]);
        before = at;
      }
      out += 8;
      if constexpr (kAsRead) firstOut += 8;
    } while (ends);
    sizes += lines;
    start = next;
    if constexpr (kAsRead) {
      batched += lines;
      if (batched >= kBatch) {
        flush();
        batchStart = start;
      }
    }
  }
  if constexpr (kAsRead) {
    if (crlf && to > from && bytes[to - 1] == '\r') return false;  // a CR with no LF after it
    if (batched) flush();
  }
  const auto lines = static_cast<std::size_t>(sizes - first);
  CheckRoom(lines);
  count_ += lines;
  return true;
}

void EntryList::ReadLines(ByteReader& in, LineSink* sink) {
  Clear();
  // The file goes straight into the buffer, and its lines stay where they
  // are read unless their line ends need rewriting. With the file's size
  // known, one read takes it all, and the next finds the end.
  // A size beyond any word list (a sparse file, say) is not taken on trust.
  Grow(std::min(in.SizeHint(), kLargestHint) + 1);
  for (;;) {
    if (used_ == cap_) Grow(used_ + kReadBlock);
    Prefault(bytes_ + used_, cap_ - used_);
    const std::size_t n = in.Read(bytes_ + used_, cap_ - used_);
    if (n == 0) break;
    const char* zero = static_cast<const char*>(std::memchr(bytes_ + used_, 0, n));
    if (zero) {
      used_ = static_cast<std::size_t>(zero - bytes_);
      break;
    }
    used_ += n;
  }
  NormalizeLines(sink);
}

void EntryList::NormalizeLines(LineSink* sink) {
  char* text = bytes_;
  const std::size_t size = used_;
  Pad();
  // The first line end tells which form the lines are held to.
  const char* firstEnd = static_cast<const char*>(std::memchr(text, '\n', size));
  lineEnd_ = firstEnd && firstEnd > text && firstEnd[-1] == '\r' ? 2 : 1;
  std::size_t lastFrom = 0;  // where a last line with no line end begins
  if (size > 0 && MeasureRead(0, size, sink)) {
    const void* nl = ::memrchr(text, '\n', size);
    lastFrom = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text) + 1 : 0;
  } else {
    // Rewritten in place to "\n" ends: CR, LF and their runs end a line,
    // and only a line with something in it is kept.
    if (sink) sink->Restart();
    lineEnd_ = 1;
    std::size_t w = 0;
    for (std::size_t r = 0; r < size; ++r) {
      const char ch = text[r];
      if (ch != '\n' && ch != '\r') {
        text[w++] = ch;
      } else if (w > lastFrom) {
        text[w++] = '\n';
        lastFrom = w;
      }
    }
    used_ = w;
    Pad();
    MeasureRead(0, lastFrom, sink);
  }
  if (used_ > lastFrom) {
    EndLine(used_ - lastFrom);
    if (sink) {
      const auto firstByte = static_cast<std::uint8_t>(bytes_[lastFrom]);
      sink->Lines(count_ - 1, lastFrom, sizes_ + count_ - 1, &firstByte, 1);
    }
  }
}

void EntryList::IndexEntries() const {
  if (startsVersion_ == version_) return;
  starts_.resize(count_ + 1);
  std::size_t start = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    starts_[i] = start;
    const std::size_t size = sizes_[i] == kLongEntry ? LongEntrySize(start) : sizes_[i];
    start += size + lineEnd_;
  }
  starts_[count_] = start;
  startsVersion_ = version_;
}

std::size_t EntryList::Start(std::size_t i) const {
  IndexEntries();
  return starts_[i];
}

std::string_view EntryList::operator[](std::size_t i) const {
  IndexEntries();
  return {bytes_ + starts_[i], starts_[i + 1] - lineEnd_ - starts_[i]};
}

void EntryList::Clear() {
  ++version_;
  std::free(bytes_);
  std::free(sizes_);
  bytes_ = nullptr;
  sizes_ = nullptr;
  used_ = cap_ = sizesCap_ = count_ = 0;
  lineEnd_ = 1;
  std::vector<std::size_t>().swap(starts_);
  bytes_ = static_cast<char*>(Reallocate(nullptr, kPad));
  Pad();
}

void EntryList::ShrinkToFit() {
  bytes_ = static_cast<char*>(Reallocate(bytes_, used_ + kPad));
  cap_ = used_;
  Pad();
  if (sizes_) {
    sizes_ = static_cast<std::uint8_t*>(Reallocate(sizes_, count_));
    sizesCap_ = count_;
  }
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

namespace {
// What an index needs of each entry: its initial where it starts a letter,
// and the longest decoded length.
struct IndexScan {
  std::array<std::int32_t, 27>& letterStart;
  std::array<std::size_t, 27>& letterPos;
  std::size_t nextSlot = 0;  // lowest slot not yet set
  std::size_t maxLength = 0;
  std::size_t prevLength = 0;  // of the entry before, as a well-formed list has it

  // Entry `i` at `at`, `size` bytes long (header included), as a well-formed
  // list holds it: no entry empty and each p within the word before, so that
  // its length is p plus its suffix, without waiting on the word before.
  // False where the list is not well formed.
  bool WellFormedEntry(std::size_t i, const char* e, std::size_t at, std::size_t size) {
    const std::size_t p = static_cast<std::size_t>(e[0] & kPrefixMask);
    const bool ok = (size != 0) & (p <= prevLength);
    prevLength = p + size - 1;
    maxLength = std::max(maxLength, prevLength);
    if (p == 0) [[unlikely]]
      SharesNothing(i, e, at, size);
    return ok;
  }

  // The entry `i` at `at` shares nothing with the word before it and is
  // `size` bytes long (header included). The initial letter changes only
  // there. Initial bytes outside 'a'..'z' get no slot: those below 'a' are
  // never a slot's start, those above 'z' start every slot still unset.
  void SharesNothing(std::size_t i, const char* e, std::size_t at, std::size_t size) {
    if (size < 2) return;
    const int initial = static_cast<unsigned char>(e[1]);
    if (initial < 'a') return;
    const std::size_t upTo = std::min<std::size_t>(static_cast<std::size_t>(initial - 'a'), 25);
    for (; nextSlot <= upTo; ++nextSlot) {
      letterStart[nextSlot] = static_cast<std::int32_t>(i);
      letterPos[nextSlot] = at;
    }
  }
};
}  // namespace

void TDic::BuildIndex() {
  const std::size_t count = Entries.Count();
  const char* bytes = Entries.Data();
  const std::uint8_t* sizes = Entries.Sizes();
  const std::size_t lineEnd = Entries.LineEndSize();
  auto sizeAt = [&](std::size_t i, std::size_t start) -> std::size_t {
    const std::size_t size = sizes[i];
    return size == EntryList::kLongEntry ? Entries.LongEntrySize(start) : size;
  };
  IndexScan scan{LetterStart, LetterPos};
  // First as a well-formed list would be.
  bool wellFormed = true;
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t size = sizeAt(i, start);
    wellFormed &= scan.WellFormedEntry(i, bytes + start, start, size);
    start += size + lineEnd;
  }
  if (!wellFormed) {
    // Every entry decoded as a walk would, but only its length and initial.
    scan.nextSlot = scan.maxLength = 0;
    start = 0;
    std::size_t prevLength = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char* e = bytes + start;
      const std::size_t at = start;
      const std::size_t size = sizeAt(i, start);
      start += size + lineEnd;
      if (size == 0) {  // the empty word
        prevLength = 0;
        continue;
      }
      std::size_t p = static_cast<std::size_t>(e[0] & kPrefixMask);
      if (p > prevLength) p = prevLength;
      prevLength = p + size - 1;
      scan.maxLength = std::max(scan.maxLength, prevLength);
      // A p beyond an empty previous word shares nothing either.
      if (p == 0) scan.SharesNothing(i, e, at, size);
    }
  }
  EndIndex(scan.nextSlot, scan.maxLength);
}

void TDic::EndIndex(std::size_t nextSlot, std::size_t maxLength) {
  for (std::size_t slot = nextSlot; slot < LetterStart.size(); ++slot) {
    LetterStart[slot] = static_cast<std::int32_t>(Entries.Count());
    LetterPos[slot] = Entries.Size();
  }
  indexVersion_ = Entries.Version();
  MaxWordLength = static_cast<std::int32_t>(
      std::min<std::size_t>(maxLength, std::numeric_limits<std::int32_t>::max()));
  IndexStale = false;
}

namespace {
// What a batch of entries shows at a glance. `special`: one is long, or
// shares nothing, or is 254 letters or longer (its length is then worked out
// exactly); `bad`: one is empty, or its p is beyond the word before; and the
// largest p + size.
struct BatchTests {
  bool special = false;
  bool bad = false;
  unsigned longestSum = 0;
};

BatchTests TestBatch(const std::uint8_t* sizes, const std::uint8_t* firsts, std::size_t count,
                     std::size_t prevLength) {
  unsigned special = 0, bad = 0, longest = 0;
  auto one = [&](std::size_t j, std::size_t before) {
    const unsigned size = sizes[j], p = firsts[j] & kPrefixMask, sum = p + size;
    special |= (size == EntryList::kLongEntry) | (p == 0) | (sum >= 255);
    bad |= (size == 0) | (p > before);
    longest = std::max(longest, sum);
  };
  one(0, prevLength);
  std::size_t j = 1;
#if defined(__SSE2__)
  // Bytes throughout: p + size saturates at 255, which counts as special.
  const __m128i low = _mm_set1_epi8(kPrefixMask), zero = _mm_setzero_si128(),
                full = _mm_set1_epi8(static_cast<char>(0xFF));
  __m128i specials = zero, bads = zero, most = zero;
  auto load = [](const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  };
  for (; j + 16 <= count; j += 16) {
    const __m128i s = load(sizes + j), p = _mm_and_si128(load(firsts + j), low);
    const __m128i sum = _mm_adds_epu8(p, s);
    const __m128i sumBefore = _mm_adds_epu8(_mm_and_si128(load(firsts + j - 1), low),
                                            load(sizes + j - 1));
    specials = _mm_or_si128(specials, _mm_or_si128(_mm_cmpeq_epi8(sum, full),
                                                   _mm_cmpeq_epi8(p, zero)));
    // p beyond the length before: p >= p + size of the entry before.
    bads = _mm_or_si128(bads, _mm_or_si128(_mm_cmpeq_epi8(s, zero),
                                           _mm_cmpeq_epi8(_mm_max_epu8(p, sumBefore), p)));
    most = _mm_max_epu8(most, sum);
  }
  special |= _mm_movemask_epi8(specials) != 0;
  bad |= _mm_movemask_epi8(bads) != 0;
  alignas(16) std::uint8_t lanes[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), most);
  for (std::uint8_t lane : lanes) longest = std::max<unsigned>(longest, lane);
#endif
  for (; j < count; ++j) one(j, (firsts[j - 1] & kPrefixMask) + sizes[j - 1] - std::size_t{1});
  return {special != 0, bad != 0, longest};
}

// The index of a well-formed list, worked out batch by batch as its lines
// are measured, as BuildIndex's first scan would. Most batches need only
// tests that run on many entries at once; one holding an entry that shares
// nothing or a long entry is gone through entry by entry.
class IndexSink final : public EntryList::LineSink {
 public:
  IndexSink(const EntryList& entries, IndexScan& scan) : entries_(entries), scan_(scan) {}
  bool WellFormed() const { return wellFormed_; }

  void Restart() override {
    scan_.nextSlot = scan_.maxLength = scan_.prevLength = 0;
    wellFormed_ = true;
  }

  void Lines(std::size_t first, std::size_t start, const std::uint8_t* sizes,
             const std::uint8_t* firstBytes, std::size_t count) override {
    if (!wellFormed_ || count == 0) return;
    const BatchTests tests = TestBatch(sizes, firstBytes, count, scan_.prevLength);
    const bool bad = tests.bad, special = tests.special;
    if (bad) {
      wellFormed_ = false;
      return;
    }
    if (!special) {
      scan_.maxLength = std::max<std::size_t>(scan_.maxLength, tests.longestSum - 1);
      scan_.prevLength = (firstBytes[count - 1] & kPrefixMask) + sizes[count - 1] - 1u;
      return;
    }
    const std::size_t lineEnd = entries_.LineEndSize();
    std::size_t at = start;
    for (std::size_t j = 0; j < count; ++j) {
      const std::size_t size =
          sizes[j] == EntryList::kLongEntry ? entries_.LongEntrySize(at) : sizes[j];
      // Only a p beyond a long entry before can fail here.
      if (!scan_.WellFormedEntry(first + j, entries_.Data() + at, at, size)) {
        wellFormed_ = false;
        return;
      }
      at += size + lineEnd;
    }
  }

 private:
  const EntryList& entries_;
  IndexScan& scan_;
  bool wellFormed_ = true;
};
}  // namespace

// Reads the lines and builds the index from them in one pass.
bool TDic::LoadPacked(ByteReader& in) {
  IndexScan scan{LetterStart, LetterPos};
  IndexSink sink(Entries, scan);
  Entries.ReadLines(in, &sink);
  if (!sink.WellFormed()) return false;
  EndIndex(scan.nextSlot, scan.maxLength);
  return true;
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
  pos_ = LetterPos[first - 'a'];
  walkVersion_ = indexVersion_;
}

void TDic::GrowDecodeBuffer(std::size_t needed) {
  decode_.resize(std::max(needed, decode_.size() * 2));
}

}  // namespace lexoran
