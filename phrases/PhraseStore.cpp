#include "PhraseStore.h"

#include <algorithm>
#include <memory>

#include "Letters.h"
#include "PrintableText.h"

namespace lexoran {
namespace {

constexpr std::string_view kMagic = "LXPHRASE";
constexpr std::uint16_t kVersion = 3;
constexpr std::size_t kHeaderSize = 24;
constexpr std::uint8_t kKnownFlags = kAbbreviationBit | kForeignBit | kCapitalizedBit;

bool IsAsciiLetter(char c) { return IsLowerLetter(LowerCase(c)); }

void Put32(std::string& out, std::uint64_t v) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xff);
}

std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int b = 3; b >= 0; --b) v = v << 8 | static_cast<unsigned char>(bytes[at + b]);
  return v;
}

}  // namespace

bool PhraseTextValid(std::string_view text) {
  if (text.size() > 0xffff) return false;
  std::size_t words = 0, run = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && IsAsciiLetter(text[i])) {
      if (++run > kMaxPhraseWord) return false;
      continue;
    }
    if (run == 0) return false;  // an empty word: a break first, last or doubled
    run = 0;
    ++words;
    if (i < text.size() && text[i] != ' ' && text[i] != '-') return false;
  }
  return words >= 2 && words <= 255;
}

std::string PhraseLetters(std::string_view text) {
  std::string letters;
  letters.reserve(text.size());
  for (char c : text)
    if (IsAsciiLetter(c)) letters += LowerCase(c);
  return letters;
}

std::string PhrasesFileName(const std::string& dictionary) { return dictionary + ".phrases"; }

bool PhraseStore::Whole(std::size_t i) const {
  const std::string_view letters = Letters(i), text = Text(i);
  std::size_t at = 0, k = 0;
  const std::size_t words = WordCount(i);
  std::size_t spelt = 0;
  for (std::size_t w = 0; w < words; ++w) spelt += Word(i, w).letters;
  if (spelt != letters.size()) return false;
  for (std::size_t w = 0; w < words; ++w) {
    const PhraseWord word = Word(i, w);
    // Setting bit 5 lowers a capital and keeps a small letter, and makes a
    // small letter of no other byte: one test for both.
    bool same = true;
    for (std::size_t n = 0; n < word.letters; ++n, ++at, ++k) {
      const char c = static_cast<char>(text[at] | 0x20);
      same &= IsLowerLetter(letters[k]) & (c == letters[k]);
    }
    if (!same) return false;
    if (w + 1 < words && text[at++] != (word.hyphen ? '-' : ' ')) return false;
  }
  return true;
}

std::size_t PhraseStore::LetterStart(char letter) const {
  // Opening made sure the first letters never fall: a search halves.
  std::size_t low = 0, high = count_;
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (letters_[LetterAt(mid)] < letter) low = mid + 1;
    else high = mid;
  }
  return low;
}

std::string EncodePhrases(std::vector<PhraseRecord> records, bool levelled, std::uint8_t rareFrom) {
  std::vector<std::pair<std::string, const PhraseRecord*>> keyed;
  keyed.reserve(records.size());
  for (const PhraseRecord& r : records) keyed.emplace_back(PhraseLetters(r.text), &r);
  std::sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return x.second->text < y.second->text;
  });
  const bool scored = levelled && !records.empty() &&
                      std::all_of(records.begin(), records.end(),
                                  [](const PhraseRecord& r) { return r.score > 0; });
  std::string letterAt, wordAt, flags, levels, scores, letters, words, texts;
  Put32(letterAt, 0);
  Put32(wordAt, 0);
  for (const auto& [spelt, r] : keyed) {
    letters += spelt;
    texts += r->text;
    std::size_t run = 0;
    for (std::size_t i = 0; i <= r->text.size(); ++i) {
      if (i < r->text.size() && IsAsciiLetter(r->text[i])) {
        ++run;
        continue;
      }
      const bool hyphen = i < r->text.size() && r->text[i] == '-';
      words += static_cast<char>(run | (hyphen ? 0x80 : 0));
      run = 0;
    }
    Put32(letterAt, letters.size());
    Put32(wordAt, words.size());
    flags += static_cast<char>(r->flags & kKnownFlags);
    levels += static_cast<char>(levelled ? std::min(r->level, kMaxLevel) : kMiddleLevel);
    if (scored) scores += static_cast<char>(r->score);
  }
  std::string out(kMagic);
  out += static_cast<char>(kVersion & 0xff);
  out += static_cast<char>(kVersion >> 8);
  out += static_cast<char>(levelled ? std::min(rareFrom, kNoneRare) : kNoneRare);
  out += static_cast<char>(scored ? 2 : levelled ? 1 : 0);
  Put32(out, keyed.size());
  Put32(out, letters.size());
  Put32(out, words.size());
  for (const std::string* part :
       {&letterAt, &wordAt, &flags, &levels, &scores, &letters, &words, &texts})
    out += *part;
  return out;
}

Result<PhraseStore> ReadPhrases(std::shared_ptr<const void> hold, std::string_view bytes,
                                const std::string& name) {
  auto fail = [&](const std::string& why) {
    return Failure{"the phrases \"" + PrintableText(name) + "\" are not used: " + why};
  };
  if (!bytes.starts_with(kMagic)) return fail("it is no phrase file");
  if (bytes.size() < kHeaderSize) return fail("it ends early");
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  if ((byte(8) | byte(9) << 8) != kVersion) return fail("it is of another version");
  if (byte(10) > kNoneRare || byte(11) > 2) return fail("its header is out of form");
  const std::uint64_t scoreBytes = byte(11) == 2 ? 1 : 0;
  const std::uint64_t n = Get32(bytes, 12), l = Get32(bytes, 16), w = Get32(bytes, 20);
  // Every phrase has a letter and a text byte per letter, and two words.
  if (w < 2 * n || l < n) return fail("its header is out of form");
  const std::uint64_t size = kHeaderSize + 8 * (n + 1) + (2 + scoreBytes) * n + l + w + (l + w - n);
  if (bytes.size() < size) return fail("it ends early");
  if (bytes.size() > size) return fail("it holds more than its header counts");

  PhraseStore store;
  const auto* base = reinterpret_cast<const unsigned char*>(bytes.data());
  store.count_ = n;
  store.letterAt_ = base + kHeaderSize;
  store.wordAt_ = store.letterAt_ + 4 * (n + 1);
  store.flags_ = store.wordAt_ + 4 * (n + 1);
  store.levels_ = store.flags_ + n;
  if (scoreBytes) store.scores_ = store.levels_ + n;
  store.letters_ = reinterpret_cast<const char*>(store.levels_ + n + scoreBytes * n);
  store.words_ = reinterpret_cast<const std::uint8_t*>(store.letters_ + l);
  store.texts_ = reinterpret_cast<const char*>(store.words_ + w);
  store.levelled_ = byte(11) >= 1;
  store.rareFrom_ = store.levelled_ ? byte(10) : kNoneRare;
  if (store.LetterAt(0) != 0 || store.WordAt(0) != 0 || store.LetterAt(n) != l ||
      store.WordAt(n) != w)
    return fail("its columns are out of form");
  // What a search relies on: each phrase's letters and words within the
  // columns. That its words add up to its letters, and its text spells
  // them, is checked when it is about to be listed (Whole); its order is
  // taken on trust, for a search only to look in the wrong place.
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t l0 = store.LetterAt(i), l1 = store.LetterAt(i + 1);
    const std::uint32_t w0 = store.WordAt(i), w1 = store.WordAt(i + 1);
    if (l1 <= l0 || l1 > l || w1 < w0 + 2 || w1 > w || w1 - w0 > 255)
      return fail("phrase " + std::to_string(i + 1) + " is out of form");
  }
  // The byte columns in one sweep each, the first fault found only then.
  const auto firstBad = [n](auto bad) {
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) any |= bad(i);
    if (!any) return n;
    std::size_t i = 0;
    while (!bad(i)) ++i;
    return i;
  };
  std::size_t bad = firstBad([&](std::size_t i) {
    return (store.flags_[i] & ~kKnownFlags) != 0 || store.levels_[i] > kMaxLevel ||
           (scoreBytes && store.scores_[i] == 0);
  });
  if (bad < n) return fail("phrase " + std::to_string(bad + 1) + " is out of form");
  bool emptyWord = false;
  for (std::size_t k = 0; k < w; ++k) emptyWord |= (store.words_[k] & 0x7f) == 0;
  if (emptyWord) return fail("its words are out of form");
  store.hold_ = std::move(hold);
  return store;
}

Result<PhraseStore> DecodePhrases(std::string bytes, const std::string& name) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  const std::string_view view = *owned;
  return ReadPhrases(std::move(owned), view, name);
}

}  // namespace lexoran
