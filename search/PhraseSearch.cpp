#include "PhraseSearch.h"

#include <algorithm>

#include "ClassMatcher.h"
#include "LevelOrder.h"
#include "PhraseMerge.h"
#include "Letters.h"
#include "Search.h"

namespace lexoran {

struct PhraseMatcher::Impl {
  ClassMatcher letters;
  std::size_t least = 0;
  bool star = false;
  std::vector<ClassMatcher> words;
  std::vector<PhraseWord> enumeration;
  // The letters a fitting phrase may begin with, 'a'..'z' when any.
  char firstLow = 'a', firstHigh = 'z';
  // What the matchers were made from, for a position to be freed.
  std::vector<PatternToken> letterTokens;
  std::vector<std::vector<PatternToken>> wordTokens;

  static std::shared_ptr<Impl> Of(std::vector<PatternToken> letters,
                                  std::vector<std::vector<PatternToken>> words,
                                  std::vector<PhraseWord> enumeration) {
    const ClassPattern pattern(letters);
    auto impl = std::make_shared<Impl>(Impl{ClassMatcher(letters), pattern.MinLength(),
                                            pattern.HasStar(), {}, std::move(enumeration),
                                            'a', 'z', {}, {}});
    const LetterBits first = !letters.empty() && letters[0].kind == PatternToken::Kind::kLetters
                                 ? letters[0].letters & kAllLetters
                                 : 0;
    if (first) {
      impl->firstLow = static_cast<char>('a' + __builtin_ctz(first));
      impl->firstHigh = static_cast<char>('a' + 31 - __builtin_clz(first));
    }
    for (const std::vector<PatternToken>& word : words) impl->words.emplace_back(word);
    impl->letterTokens = std::move(letters);
    impl->wordTokens = std::move(words);
    return impl;
  }
};

Result<PhraseMatcher> PhraseMatcher::Make(const PhrasePattern& pattern, bool classes) {
  const Result<ClassPattern> letters = ClassPattern::Parse(pattern.letters, classes);
  if (!letters) return Failure{letters.Error()};
  std::vector<std::vector<PatternToken>> words;
  for (const std::string& word : pattern.words) {
    const Result<ClassPattern> w = ClassPattern::Parse(word, classes);
    if (!w) return Failure{w.Error()};
    words.push_back(w->Tokens());
  }
  return PhraseMatcher(Impl::Of(letters->Tokens(), std::move(words), pattern.enumeration));
}

std::size_t PhraseMatcher::Positions() const {
  std::size_t n = 0;
  for (const PatternToken& t : impl_->letterTokens) n += t.kind != PatternToken::Kind::kStar;
  return n;
}

std::optional<PhraseMatcher> PhraseMatcher::Freed(std::size_t position) const {
  // The position-th token that is no '*', in the letters and in the words
  // alike: the words' tokens are the letters' in turn.
  auto free = [position](std::vector<PatternToken>& tokens, std::size_t& seen) {
    for (PatternToken& t : tokens) {
      if (t.kind == PatternToken::Kind::kStar || ++seen != position) continue;
      if (t.kind != PatternToken::Kind::kLetters) return false;
      t = PatternToken{};
      return true;
    }
    return false;
  };
  std::vector<PatternToken> letters = impl_->letterTokens;
  std::size_t seen = 0;
  if (!free(letters, seen)) return std::nullopt;
  std::vector<std::vector<PatternToken>> words = impl_->wordTokens;
  seen = 0;
  bool inWords = words.empty();
  for (std::vector<PatternToken>& word : words)
    if (!inWords) inWords = free(word, seen);
  if (!inWords) return std::nullopt;
  return PhraseMatcher(Impl::Of(std::move(letters), std::move(words), impl_->enumeration));
}

bool PhraseMatcher::Fits(const PhraseStore& store, std::size_t i, const WordFilter& filter) const {
  const Impl& m = *impl_;
  const std::string_view letters = store.Letters(i);
  if (letters.size() < m.least || (!m.star && letters.size() != m.least)) return false;
  if (letters.size() < filter.minLength || letters.size() > filter.maxLength) return false;
  const std::size_t words = store.WordCount(i);
  if (!m.enumeration.empty()) {
    if (words != m.enumeration.size()) return false;
    for (std::size_t w = 0; w < words; ++w) {
      const PhraseWord have = store.Word(i, w);
      const PhraseWord want = m.enumeration[w];
      // The last word is followed by nothing, whatever the hyphen says.
      if (have.letters != want.letters || (w + 1 < words && have.hyphen != want.hyphen))
        return false;
    }
  }
  if (!m.words.empty() && words != m.words.size()) return false;
  if (!filter.Shown(store.Flags(i)) || !m.letters.Matches(letters)) return false;
  if (!m.words.empty()) {
    std::size_t at = 0;
    for (std::size_t w = 0; w < words; ++w) {
      const std::size_t n = store.Word(i, w).letters;
      // A damaged file's words may not add up to its letters.
      if (at + n > letters.size() || !m.words[w].Matches(letters.substr(at, n))) return false;
      at += n;
    }
  }
  return !filter.Excludes(letters) && filter.Includes(letters) && store.Whole(i);
}

std::pair<std::size_t, std::size_t> PhraseMatcher::Range(const PhraseStore& store) const {
  // Phrases are in order of their letters: only those of the first
  // letters the pattern allows need a look.
  return {store.LetterStart(impl_->firstLow),
          store.LetterStart(static_cast<char>(impl_->firstHigh + 1))};
}

std::vector<std::size_t> FittingPhrases(const PhraseStore& store, const PhraseMatcher& matcher,
                                        const WordFilter& filter) {
  std::vector<std::size_t> fits;
  const auto [from, to] = matcher.Range(store);
  for (std::size_t i = from; i < to; ++i)
    if (matcher.Fits(store, i, filter)) fits.push_back(i);
  return fits;
}

std::vector<PhraseNearMisses> FindPhraseNearMisses(const PhraseStore& store,
                                                   const PhraseMatcher& matcher,
                                                   const WordFilter& filter) {
  std::vector<PhraseNearMisses> groups;
  for (std::size_t position = 1; position <= matcher.Positions(); ++position) {
    const std::optional<PhraseMatcher> freed = matcher.Freed(position);
    if (!freed) continue;
    std::vector<std::size_t> found = FittingPhrases(store, *freed, filter);
    std::erase_if(found, [&](std::size_t i) { return matcher.Fits(store, i, filter); });
    if (!found.empty()) groups.push_back({position, std::move(found)});
  }
  return groups;
}

std::string ShownPhrase(const PhraseStore& store, std::size_t i) {
  std::string text(store.Text(i));
  if ((store.Flags(i) & kCapitalizedBit) && !text.empty() && IsLowerLetter(text[0]))
    text[0] = UpperCase(text[0]);
  return text;
}

Result<std::vector<std::string>> FindPhrases(const PhraseStore& store, std::string_view pattern,
                                             bool classes) {
  WordFilter all;
  all.allowed = kAbbreviationBit | kForeignBit | kCapitalizedBit;
  return FindPhrases(store, pattern, classes, all);
}

Result<std::vector<std::string>> FindPhrases(const PhraseStore& store, std::string_view pattern,
                                             bool classes, const WordFilter& filter) {
  const Result<PhrasePattern> parsed = ParsePhrasePattern(NormalizePattern(pattern));
  if (!parsed) return Failure{parsed.Error()};
  const Result<PhraseMatcher> matcher = PhraseMatcher::Make(*parsed, classes);
  if (!matcher) return Failure{matcher.Error()};
  std::vector<std::string> shown;
  for (std::size_t i : FittingPhrases(store, *matcher, filter)) shown.push_back(ShownPhrase(store, i));
  return shown;
}

void PutWordsAndPhrases(TDic& levelDic, const WordLevels& levels, const LevelChoice& choice,
                        const HeldResults& held, const PhraseStore& store,
                        const std::vector<std::size_t>& phrases, ResultList& results) {
  if (!choice.Any()) {
    MergedResults merged(results, store, phrases);
    for (std::size_t i = 0; i < held.Count(); ++i) merged.Add(held.Item(i));
    merged.Finish();
    return;
  }
  // By level: each word's from the dictionary, each phrase's its own.
  const std::vector<ItemLevel> wordLevels = LevelsOfItems(levelDic, levels, held);
  // A phrase goes by its score where words and phrases have scores; a
  // phrase of levels only goes where the words of its level go in the
  // middle.
  const auto keyOfLevel = OrderKeysOfLevels(levels);
  const bool scored = levels.Scored() && store.Scored();
  struct Item {
    std::uint8_t key;
    std::uint32_t keySum;
    std::size_t index;  // into held, or phrases after held.Count()
  };
  std::vector<Item> items;
  const std::uint8_t phraseRare = store.Levelled() ? store.RareFrom() : kNoneRare;
  const std::uint8_t wordRare = levels.Present() ? levels.RareFrom : kNoneRare;
  std::size_t w = 0, p = 0;
  while (w < held.Count() || p < phrases.size()) {
    const bool phraseNext =
        p < phrases.size() &&
        (w == held.Count() || PhraseBefore(store.Letters(phrases[p]), held.Item(w)));
    if (phraseNext) {
      const std::uint8_t level = store.Levelled() ? store.Level(phrases[p]) : kMiddleLevel;
      const std::uint8_t key =
          scored ? static_cast<std::uint8_t>(kMaxScore - store.Score(phrases[p]))
                 : keyOfLevel[std::min<int>(level, kMaxLevel)];
      if (choice.Keeps(level, phraseRare)) items.push_back({key, key, held.Count() + p});
      ++p;
    } else {
      if (choice.Keeps(wordLevels[w].Level, wordRare))
        items.push_back({wordLevels[w].Key, wordLevels[w].KeySum, w});
      ++w;
    }
  }
  if (choice.CommonFirst)
    std::stable_sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
      return x.key != y.key ? x.key < y.key : x.keySum < y.keySum;
    });
  for (const Item& item : items) {
    if (item.index < held.Count()) results.Add(held.Item(item.index));
    else results.Add(ShownPhrase(store, phrases[item.index - held.Count()]));
  }
}

}  // namespace lexoran
