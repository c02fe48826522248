#include "IndexBuilder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <limits>

#include "EntryCodec.h"
#include "EntryListInternal.h"

namespace lexoran {

namespace detail {

// Entry `i` at `at`, `size` bytes long (header included), as a well-formed
// list holds it: no entry empty and each p within the word before, so that
// its length is p plus its suffix, without waiting on the word before.
// False where the list is not well formed.
bool IndexScan::WellFormedEntry(std::size_t i, const char* e, std::size_t at, std::size_t size) {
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
void IndexScan::SharesNothing(std::size_t i, const char* e, std::size_t at, std::size_t size) {
  if (size < 2) return;
  const int initial = static_cast<unsigned char>(e[1]);
  if (initial < 'a') return;
  const std::size_t upTo = std::min<std::size_t>(static_cast<std::size_t>(initial - 'a'), 25);
  for (; nextSlot <= upTo; ++nextSlot) {
    index.start[nextSlot] = static_cast<std::int32_t>(i);
    index.pos[nextSlot] = at;
  }
}

void IndexScan::Finish(const EntryList& entries) {
  for (std::size_t slot = nextSlot; slot < index.start.size(); ++slot) {
    index.start[slot] = static_cast<std::int32_t>(entries.Count());
    index.pos[slot] = entries.Size();
  }
  index.maxWordLength = static_cast<std::int32_t>(
      std::min<std::size_t>(maxLength, std::numeric_limits<std::int32_t>::max()));
  index.lengthPending = false;
  index.builtFrom.Take(entries);
}

}  // namespace detail

void BuildLetterIndex(const EntryList& entries, LetterIndex& index) {
  const std::size_t count = entries.Count();
  const char* bytes = entries.Data();
  const std::uint8_t* sizes = entries.Sizes();
  const std::size_t lineEnd = entries.LineEndSize();
  auto sizeAt = [&](std::size_t i, std::size_t start) -> std::size_t {
    const std::size_t size = sizes[i];
    return size == EntryList::kLongEntry ? detail::LongEntrySize(entries, start) : size;
  };
  detail::IndexScan scan{index};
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
  scan.Finish(entries);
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
}  // namespace

// Most batches need only tests that run on many entries at once; one
// holding an entry that shares nothing or a long entry is gone through entry
// by entry.
void LetterIndexSink::Lines(std::size_t first, std::size_t start, const std::uint8_t* sizes,
                            const std::uint8_t* firstBytes, std::size_t count) {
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
        sizes[j] == EntryList::kLongEntry ? detail::LongEntrySize(entries_, at) : sizes[j];
    // Only a p beyond a long entry before can fail here.
    if (!scan_.WellFormedEntry(first + j, entries_.Data() + at, at, size)) {
      wellFormed_ = false;
      return;
    }
    at += size + lineEnd;
  }
}

// Every entry the sink is shown is at least 2 bytes long.
void LetterStartSink::SharesNothing(std::size_t entry, std::size_t start) {
  scan_.SharesNothing(entry, entries_.Data() + start, start, 2);
}

void LetterStartSink::Begin() {
  scan_.nextSlot = scan_.maxLength = scan_.prevLength = 0;
  wanted_ = from_ = 0;
  scan_.index.lengthPending = true;
  scan_.index.builtFrom.Take(entries_);
}

void LetterStartSink::Finished() {
  scan_.Finish(entries_);
  scan_.index.lengthPending = true;
}

void LetterIndexSink::Restart() {
  scan_.nextSlot = scan_.maxLength = scan_.prevLength = 0;
  wellFormed_ = true;
}

bool LetterIndexSink::Finish() {
  if (!wellFormed_) return false;
  scan_.Finish(entries_);
  return true;
}

}  // namespace lexoran
