#include "WordCollector.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "EntryCodec.h"
#include "Platform.h"

namespace lexoran {
namespace {

// Runs merged early past this many, so that the final merge stays narrow.
constexpr std::size_t kMaxRuns = 16;

// LSD radix sort on the 60-bit keys, 12 bits a pass. Stable, so records
// with equal keys keep their order.
template <class T, class KeyOf>
void RadixSort(std::vector<T>& items, KeyOf key) {
  constexpr int kBits = 12, kPasses = 5;
  constexpr std::size_t kBuckets = std::size_t{1} << kBits;
  if (items.size() < 2) return;
  // Below this the passes over the buckets would cost more than the sort.
  constexpr std::size_t kFewItems = 2048;
  if (items.size() < kFewItems) {
    std::stable_sort(items.begin(), items.end(),
                     [&key](const T& a, const T& b) { return key(a) < key(b); });
    return;
  }
  std::vector<std::array<std::size_t, kBuckets>> counts(kPasses);
  for (auto& c : counts) c.fill(0);
  for (const T& item : items) {
    const std::uint64_t k = key(item);
    for (int pass = 0; pass < kPasses; ++pass) ++counts[pass][(k >> (kBits * pass)) & (kBuckets - 1)];
  }
  std::vector<T> other(items.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    auto& c = counts[pass];
    // A pass where every key has the same digit would change nothing.
    if (std::find(c.begin(), c.end(), items.size()) != c.end()) continue;
    std::size_t sum = 0;
    for (auto& n : c) sum += std::exchange(n, sum);
    for (const T& item : items) other[c[(key(item) >> (kBits * pass)) & (kBuckets - 1)]++] = item;
    items.swap(other);
  }
}

}  // namespace

void WordCollector::Batch::Put(EntryList& out, char header, const char* letters, std::size_t n) {
  if (used_ + 2 + n > kSize) {
    Flush(out);
    if (2 + n > kSize) {
      out.AddEntry(header, {letters, n});
      return;
    }
  }
  char* at = bytes_.data() + used_;
  at[0] = header;
  std::memcpy(at + 1, letters, n);
  at[1 + n] = '\n';
  used_ += 2 + n;
  ++lines_;
}

void WordCollector::Batch::Flush(EntryList& out) {
  if (lines_) out.AddLines(bytes_.data(), used_, lines_);
  used_ = lines_ = 0;
}

void WordCollector::Add(const char* text, std::size_t length) {
  if (length == 0) return;
  std::uint64_t key = 0;
  const std::size_t keyed = std::min(length, kKeyLetters);
  for (std::size_t i = 0; i < keyed; ++i)
    key |= static_cast<std::uint64_t>((text[i] | 0x20) - 'a' + 1) << (5 * (kKeyLetters - 1 - i));
  if (length <= kKeyLetters)
    AddKey(key);
  else if (ascending_)
    StreamLong(text, length, key);
  else
    Gather(text, length, key);
}

void WordCollector::Gather(const char* text, std::size_t length, std::uint64_t key) {
  if (arena_.size() + length > std::numeric_limits<std::uint32_t>::max())
    throw PlatformError("Dictionary too large");
  const auto at = static_cast<std::uint32_t>(arena_.size());
  arena_.resize(arena_.size() + length);
  char* out = arena_.data() + at;
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(text[i] | 0x20);
  long_.push_back({key, at, static_cast<std::uint32_t>(length)});
  gathered_ += sizeof(Long) + length;
  if (gathered_ > runBytes_) SpillRun();
}

namespace {

// The letters two keys share: their equal leading 5-bit codes. Exact for
// keys that differ, since a word's codes are never 0.
std::size_t SharedCodes(std::uint64_t a, std::uint64_t b) {
  return static_cast<std::size_t>(__builtin_clzll(a ^ b) - 4) / 5;
}

// A place in a run's lines, and the word there.
struct RunCursor {
  const char* at;
  const char* end;
  std::string word;

  bool Next() {
    if (at == end) return false;
    const std::size_t p = static_cast<unsigned char>(*at) & kPrefixMask;
    const auto rest = static_cast<std::size_t>(end - at - 1);
    const char* nl = static_cast<const char*>(std::memchr(at + 1, '\n', rest));
    word.resize(p);
    word.append(at + 1, nl);
    at = nl + 1;
    return true;
  }
};

std::size_t KeyLength(std::uint64_t key) {
  // Codes past the end are 0: the trailing zero codes are the letters short
  // of 12. A key is never 0, since a word has a letter.
  return 12 - static_cast<std::size_t>(__builtin_ctzll(key)) / 5;
}

}  // namespace

void WordCollector::StreamKey(std::uint64_t key) {
  std::size_t p = 0;
  if (any_) {
    // A longer word with the same first 12 letters sorts after this one.
    if (key < lastKey_ || (key == lastKey_ && lastLong_)) {
      EndAscending();
      AddKey(key);
      return;
    }
    if (key == lastKey_) return;
    p = SharedCodes(lastKey_, key);
  }
  batch_.PutKey(streamed_, static_cast<char>(kPackedBit | p), key, p, KeyLength(key));
  any_ = true;
  lastLong_ = false;
  lastKey_ = key;
}

void WordCollector::StreamLong(const char* text, std::size_t length, std::uint64_t key) {
  word_.resize(length);
  for (std::size_t i = 0; i < length; ++i) word_[i] = static_cast<char>(text[i] | 0x20);
  std::size_t p = 0;
  if (any_) {
    bool before = false;
    if (key != lastKey_) {
      before = key < lastKey_;
      p = SharedCodes(lastKey_, key);
    } else if (!lastLong_) {
      p = kKeyLetters;  // the last word is this one's first 12 letters
    } else {
      const int order = std::string_view(word_).compare(last_);
      if (order == 0) return;
      before = order < 0;
      p = SharedLetters(last_, word_);
    }
    if (before) {
      EndAscending();
      Gather(text, length, key);
      return;
    }
  }
  batch_.Put(streamed_, static_cast<char>(kPackedBit | p), word_.data() + p, length - p);
  any_ = true;
  lastLong_ = true;
  lastKey_ = key;
  last_.swap(word_);
}

void WordCollector::EndAscending() {
  batch_.Flush(streamed_);
  ascending_ = false;
  std::string().swap(last_);
  std::string().swap(word_);
  EntryList streamed = std::move(streamed_);
  streamed_ = EntryList();
  // A text that is not a sorted list soon shows it: what came in order
  // then is gathered with the rest rather than merged as a run of its own.
  if (streamed.Size() > runBytes_ / 8) {
    runs_.push_back(std::move(streamed));
    return;
  }
  RunCursor words{streamed.Data(), streamed.Data() + streamed.Size(), {}};
  while (words.Next()) Add(words.word.data(), words.word.size());
}

void WordCollector::SortShort() {
  RadixSort(short_, [](std::uint64_t k) { return k; });
  gathered_ -= short_.size() * sizeof(std::uint64_t);
  short_.erase(std::unique(short_.begin(), short_.end()), short_.end());
  shortUnique_ = short_.size();
  gathered_ += shortUnique_ * sizeof(std::uint64_t);
}

void WordCollector::SortLong() {
  RadixSort(long_, [](const Long& w) { return w.key; });
  // Words sharing their first 12 letters, by the rest; then each once.
  for (std::size_t i = 0; i < long_.size();) {
    std::size_t j = i + 1;
    while (j < long_.size() && long_[j].key == long_[i].key) ++j;
    if (j - i > 1)
      std::sort(long_.begin() + static_cast<std::ptrdiff_t>(i),
                long_.begin() + static_cast<std::ptrdiff_t>(j),
                [this](const Long& a, const Long& b) { return View(a) < View(b); });
    i = j;
  }
  long_.erase(std::unique(long_.begin(), long_.end(),
                          [this](const Long& a, const Long& b) { return View(a) == View(b); }),
              long_.end());
}

void WordCollector::PackGathered(EntryList& out) {
  SortShort();
  SortLong();
  out.Reserve((kKeyLetters + 2) * short_.size() + arena_.size() + 2 * long_.size(),
              short_.size() + long_.size());

  Batch batch;

  // The previous word: its key when it was short, else its letters.
  bool prevShort = false;
  std::uint64_t prevKey = 0;
  std::string_view prevLong;
  char prevLetters[kKeyLetters];
  auto prevText = [&]() -> std::string_view {
    if (!prevShort) return prevLong;
    const std::size_t n = KeyLength(prevKey);
    for (std::size_t i = 0; i < n; ++i) prevLetters[i] = KeyLetter(prevKey, i);
    return {prevLetters, n};
  };

  // The two sorted lists merged: on equal keys the short word is the other's
  // first 12 letters, so it comes first.
  std::size_t s = 0, l = 0;
  const bool any = !short_.empty() || !long_.empty();
  bool first = true;
  while (any && (s < short_.size() || l < long_.size())) {
    if (l == long_.size() || (s < short_.size() && short_[s] <= long_[l].key)) {
      const std::uint64_t key = short_[s++];
      const std::size_t n = KeyLength(key);
      std::size_t p = 0;
      if (first) {
        p = 0;
      } else if (prevShort) {
        p = SharedCodes(prevKey, key);
      } else {
        char letters[kKeyLetters];
        for (std::size_t i = 0; i < n; ++i) letters[i] = KeyLetter(key, i);
        p = SharedLetters(prevLong, {letters, n});
      }
      batch.PutKey(out, static_cast<char>(kPackedBit | p), key, p, n);
      prevShort = true;
      prevKey = key;
    } else {
      // The letters lie in the order the words came: fetched ahead.
      constexpr std::size_t kAhead = 16;
      if (l + kAhead < long_.size()) __builtin_prefetch(arena_.data() + long_[l + kAhead].offset);
      std::string_view word = View(long_[l++]);
      const std::size_t p = first ? 0 : SharedLetters(prevText(), word);
      batch.Put(out, static_cast<char>(kPackedBit | p), word.data() + p, word.size() - p);
      prevShort = false;
      prevLong = word;
    }
    first = false;
  }
  batch.Flush(out);
  short_.clear();
  long_.clear();
  arena_.clear();
  shortUnique_ = 0;
  gathered_ = 0;
}

void WordCollector::MergeRuns(std::vector<EntryList>& runs, EntryList& out) {
  std::vector<RunCursor> cursors;
  cursors.reserve(runs.size());
  std::size_t bytes = 0, count = 0;
  for (const EntryList& run : runs) {
    // A word shares at least as many letters with the word before it in
    // the merge as in its run: the merge takes no more room than the runs.
    bytes += run.Size();
    count += run.Count();
    cursors.push_back({run.Data(), run.Data() + run.Size(), {}});
    if (!cursors.back().Next()) cursors.pop_back();
  }
  out.Reserve(bytes, count);
  // A heap of the cursors, the least word on top.
  std::vector<RunCursor*> heap;
  for (RunCursor& c : cursors) heap.push_back(&c);
  auto above = [](const RunCursor* a, const RunCursor* b) { return a->word > b->word; };
  std::make_heap(heap.begin(), heap.end(), above);
  Batch batch;
  std::string last;
  bool first = true;
  while (!heap.empty()) {
    std::pop_heap(heap.begin(), heap.end(), above);
    RunCursor* c = heap.back();
    if (first || c->word != last) {
      const std::size_t p = first ? 0 : SharedLetters(last, c->word);
      batch.Put(out, static_cast<char>(kPackedBit | p), c->word.data() + p, c->word.size() - p);
      last = c->word;
      first = false;
    }
    if (c->Next())
      std::push_heap(heap.begin(), heap.end(), above);
    else
      heap.pop_back();
  }
  batch.Flush(out);
}

void WordCollector::SpillRun() {
  runs_.emplace_back();
  PackGathered(runs_.back());
  if (runs_.size() >= kMaxRuns) {
    EntryList merged;
    MergeRuns(runs_, merged);
    runs_.clear();
    runs_.push_back(std::move(merged));
  }
}

EntryList WordCollector::Finish() {
  EntryList out;
  if (ascending_) {
    batch_.Flush(streamed_);
    out = std::move(streamed_);
  } else {
    if (!short_.empty() || !long_.empty()) SpillRun();
    std::vector<std::uint64_t>().swap(short_);
    std::vector<Long>().swap(long_);
    std::vector<char>().swap(arena_);
    if (runs_.size() == 1)
      out = std::move(runs_[0]);
    else
      MergeRuns(runs_, out);
  }
  *this = WordCollector(runBytes_);
  return out;
}

}  // namespace lexoran
