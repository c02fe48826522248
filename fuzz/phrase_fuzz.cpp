// The phrase pattern's reader and the phrase file's over arbitrary bytes.
// The first byte picks which. A pattern read keeps its promises (its words
// spell its letters, its enumeration counts them), the matcher's letter
// range never drops a phrase that fits, and a freed position only widens
// what fits. A phrase file gives a store or a problem, and every phrase of
// a store reads within its bytes; a whole one spells its letters, and the
// matcher takes any phrase of it without reading past them.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "PhrasePattern.h"
#include "PhraseSearch.h"
#include "PhraseStore.h"

using namespace lexoran;

namespace {

const PhraseStore& Phrases() {
  static const PhraseStore store = [] {
    return *DecodePhrases(
        EncodePhrases({{"piece of cake", 0, 20}, {"red herring", 0, 35},
                       {"New York", kCapitalizedBit, 10}, {"x-ray", 0, 40},
                       {"red-eye", kForeignBit, 50}, {"a la mode", 0, 70},
                       {"give up", 0, 15}, {"Red Sea", kCapitalizedBit, 30},
                       {"zoot suit", kAbbreviationBit, 90}},
                      true, 60),
        "F.phrases");
  }();
  return store;
}

void Pattern(std::string_view text, bool classes) {
  const Result<PhrasePattern> parsed = ParsePhrasePattern(text);
  // A fault always says what it is.
  FUZZ_CHECK(parsed || !parsed.Error().empty());
  if (!parsed) return;
  if (!parsed->words.empty()) {
    std::string spelt;
    for (const std::string& w : parsed->words) spelt += w;
    FUZZ_CHECK(spelt == parsed->letters);
  }
  std::size_t total = 0;
  for (const PhraseWord& w : parsed->enumeration) {
    FUZZ_CHECK(w.letters >= 1 && w.letters <= kMaxEnumeratedWord);
    total += w.letters;
  }
  // Letters and '?' alone are one position each.
  if (!parsed->enumeration.empty() &&
      parsed->letters.find_first_not_of("abcdefghijklmnopqrstuvwxyz?") == std::string::npos)
    FUZZ_CHECK(parsed->letters.size() == total);
  const Result<PhraseMatcher> matcher = PhraseMatcher::Make(*parsed, classes);
  if (!matcher) return;
  const PhraseStore& store = Phrases();
  WordFilter all;
  all.allowed = kAbbreviationBit | kForeignBit | kCapitalizedBit;
  const auto [from, to] = matcher->Range(store);
  FUZZ_CHECK(from <= to && to <= store.Count());
  for (std::size_t i = 0; i < store.Count(); ++i) {
    const bool fits = matcher->Fits(store, i, all);
    FUZZ_CHECK(!fits || (i >= from && i < to));
    for (std::size_t p = 1; p <= matcher->Positions() && p <= 64; ++p)
      if (const std::optional<PhraseMatcher> freed = matcher->Freed(p))
        FUZZ_CHECK(!fits || freed->Fits(store, i, all));
  }
}

void File(std::string_view bytes) {
  const Result<PhraseStore> read = DecodePhrases(std::string(bytes), "F.phrases");
  // A fault always says what it is; the rest holds for no phrases too.
  FUZZ_CHECK(read || !read.Error().empty());
  static const PhraseStore kNone;
  const PhraseStore& store = read ? *read : kNone;
  std::size_t start = 0;
  for (char letter = 'a'; letter <= 'z' + 1; ++letter) {
    const std::size_t at = store.LetterStart(letter);
    FUZZ_CHECK(at >= start && at <= store.Count());
    start = at;
  }
  for (std::size_t i = 0; i < store.Count(); ++i) {
    const std::string_view letters = store.Letters(i), text = store.Text(i);
    std::size_t spelt = 0;
    FUZZ_CHECK(store.WordCount(i) >= 2 && store.Level(i) <= kMaxLevel);
    for (std::size_t w = 0; w < store.WordCount(i); ++w) spelt += store.Word(i, w).letters;
    if (store.Whole(i))
      FUZZ_CHECK(spelt == letters.size() && PhraseTextValid(text) && PhraseLetters(text) == letters);
  }
  // Words that do not add up to the letters are never read past them.
  static const Result<PhraseMatcher> words = [] {
    const Result<PhrasePattern> pattern = ParsePhrasePattern("* * *");
    FUZZ_CHECK(pattern.HasValue());
    return PhraseMatcher::Make(*pattern, false);
  }();
  FUZZ_CHECK(words.HasValue());
  WordFilter all;
  all.allowed = kAbbreviationBit | kForeignBit | kCapitalizedBit;
  for (std::size_t i = 0; i < store.Count(); ++i)
    if (words->Fits(store, i, all)) FUZZ_CHECK(store.Whole(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Pattern(rest, false); break;
    case 1: Pattern(rest, true); break;
    default: File(rest); break;
  }
  return 0;
}
