#include "WordCollector.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace lexoran {
namespace {

std::uint64_t Hash(std::string_view s) {
  // FNV-1a: cheap and good enough for short lower-case words.
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h ^ (h >> 29);
}

}  // namespace

WordCollector::WordCollector() : table_(1 << 16, 0) {}

void WordCollector::Grow() {
  std::vector<std::uint32_t> bigger(table_.size() * 2, 0);
  const std::size_t mask = bigger.size() - 1;
  for (std::uint32_t i = 0; i < words_.size(); ++i) {
    std::size_t slot = Hash(View(words_[i])) & mask;
    while (bigger[slot]) slot = (slot + 1) & mask;
    bigger[slot] = i + 1;
  }
  table_.swap(bigger);
}

void WordCollector::Add(const char* text, std::size_t length) {
  if (length == 0) return;
  if (length > std::numeric_limits<std::uint32_t>::max())
    throw PlatformError("Dictionary word too long");
  scratch_.resize(length);
  for (std::size_t i = 0; i < length; ++i) scratch_[i] = static_cast<char>(text[i] | 0x20);
  std::string_view word = scratch_;
  const std::size_t mask = table_.size() - 1;
  std::size_t slot = Hash(word) & mask;
  while (std::uint32_t idx = table_[slot]) {
    if (View(words_[idx - 1]) == word) return;
    slot = (slot + 1) & mask;
  }
  if (words_.size() >= std::numeric_limits<std::uint32_t>::max() - 1)
    throw PlatformError("Dictionary too large");
  words_.push_back({arena_.size(), static_cast<std::uint32_t>(length)});
  arena_.insert(arena_.end(), word.begin(), word.end());
  table_[slot] = static_cast<std::uint32_t>(words_.size());
  if (words_.size() * 2 > table_.size()) Grow();
}

void WordCollector::PackInto(TEntryList& out) {
  std::vector<std::uint32_t>().swap(table_);
  std::sort(words_.begin(), words_.end(),
            [this](const Word& a, const Word& b) { return View(a) < View(b); });
  std::string_view prev;
  std::size_t bytes = 0;
  for (const Word& w : words_) bytes += w.length + 1;
  out.Reserve(out.ByteSize() + bytes, out.Count() + words_.size());
  for (const Word& w : words_) {
    std::string_view word = View(w);
    std::size_t limit = std::min({prev.size(), word.size(), std::size_t{kPrefixMask}});
    std::size_t p = 0;
    while (p < limit && prev[p] == word[p]) ++p;
    const char header = static_cast<char>(kPackedBit | p);
    out.AppendToEntry({&header, 1});
    out.AppendToEntry(word.substr(p));
    out.EndEntry();
    prev = word;
  }
  std::vector<Word>().swap(words_);
  std::vector<char>().swap(arena_);
}

}  // namespace lexoran
