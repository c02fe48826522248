#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "ClassSearch.h"
#include "Letters.h"
#include "LevelBuckets.h"
#include "MaskMatcher.h"
#include "NearMisses.h"
#include "PhraseMerge.h"
#include "PhraseSearch.h"
#include "PrefixFailure.h"
#include "RangeWalk.h"
#include "ResultBatch.h"
#include "Search.h"
#include "ShownWords.h"
#include "WordFilter.h"

namespace lexoran {

std::string NormalizePattern(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  std::string pattern(text.substr(b, e - b));
  for (char& c : pattern) c = LowerCase(c);
  return pattern;
}

bool IsValidPattern(std::string_view pattern) {
  for (char c : pattern) {
    if (IsLowerLetter(c)) continue;
    switch (c) {
      case ' ': case '*': case '-': case '/': case '?': case '_': continue;
      default: return false;
    }
  }
  return true;
}

std::string RewrittenPattern(std::string_view pattern) {
  std::string rewritten(pattern);
  for (char& c : rewritten)
    if (c != '*' && !IsLowerLetter(c)) c = '?';
  return rewritten;
}

namespace {

// The words a list is handed that are long enough, short enough and hold
// the letters to include; the rest is the list's own.
class FilteredResults : public ResultList {
 public:
  FilteredResults(ResultList& to, const WordFilter& filter) : to_(to), filter_(filter) {}
  void Clear() override { to_.Clear(); }
  void Add(std::string_view item) override {
    // A phrase's length is its letters'.
    const std::size_t length =
        item.size() - static_cast<std::size_t>(std::count(item.begin(), item.end(), ' ') +
                                               std::count(item.begin(), item.end(), '-'));
    if (length >= filter_.minLength && length <= filter_.maxLength && filter_.Includes(item))
      to_.Add(item);
  }
  std::size_t Count() const override { return to_.Count(); }
  void EndUpdate() override { to_.EndUpdate(); }

 private:
  ResultList& to_;
  const WordFilter& filter_;
};

// An offer whose words must also pass a filter's letters to include and
// its lengths, as a search's words do.
class FilteredOffer : public AnagramOffer {
 public:
  FilteredOffer(AnagramOffer* offer, WordFilter filter) : offer_(offer), filter_(filter) {}
  // A candidate no word of which could pass is not offered: the question
  // would only lead to "No words found".
  void OfferAnagrams(const std::string& pattern, ResultList& results) override {
    std::array<std::uint32_t, 26> known{};
    std::size_t length = 0, missing = 0;
    for (char c : pattern) {
      if (c == '*') continue;
      ++length;
      if (IsLowerLetter(c)) ++known[static_cast<std::size_t>(c - 'a')];
    }
    for (std::size_t i = 0; i < 26; ++i)
      if (filter_.include[i] > known[i]) missing += filter_.include[i] - known[i];
    if (!Fits(length) || missing > 1) return;
    FilteredResults filtered(results, filter_);
    offer_->OfferAnagrams(pattern, filtered);
  }
  void OfferPhrases(const PhraseStore* phrases) override {
    if (offer_) offer_->OfferPhrases(phrases);
  }
  void OfferClassAnagrams(const ClassPattern& pattern, ResultList& results) override {
    if (!Fits(pattern.MinLength())) return;
    FilteredResults filtered(results, filter_);
    offer_->OfferClassAnagrams(pattern, filtered);
  }

 private:
  bool Fits(std::size_t length) const {
    return length >= filter_.minLength && length <= filter_.maxLength;
  }

  AnagramOffer* offer_;  // never null when an offer is made
  WordFilter filter_;
};

}  // namespace

void WordSearch::DoSearch() {
  ResultList& results = view_.Results();
  results.Clear();
  // However the search ends, the list shows what it holds by then.
  struct EndUpdate {
    ResultList& list;
    ~EndUpdate() { list.EndUpdate(); }
  } endUpdate{results};
  const SearchRequest request = view_.ReadRequest();
  const SearchInput& input = request.Input;
  const SearchOptions& options = request.Options;
  std::string pattern = NormalizePattern(input.Pattern);
  lastPattern_.clear();
  lastPhrase_.reset();
  if (pattern.empty()) return;
  // With phrases, spaces break words and an enumeration may end the
  // pattern; the words see the letters alone.
  std::optional<PhrasePattern> phrase;
  if (options.UsePhrases) {
    Result<PhrasePattern> parsed = ParsePhrasePattern(pattern);
    if (!parsed) {
      dialogs_.ShowMessage(parsed.Error());
      return;
    }
    phrase = std::move(*parsed);
    pattern = phrase->letters;
    // "(7)" asks for a word.
    if (phrase->OneWord()) phrase.reset();
  }
  // Classes and the letters to include take a path of their own; every
  // other pattern takes the plain walk, within the length limits when
  // there are some: the walk passes over words of other lengths by their
  // size, before looking at their letters.
  const bool limited = !options.Include.empty() || options.MinLength != 0 ||
                       options.MaxLength != UINT32_MAX;
  std::optional<ClassPattern> positions;
  if (options.UseClasses || limited) {
    // A place in a message counts in the pattern as typed, blanks before it
    // too.
    std::size_t first = 1;
    if (!options.UsePhrases)
      while (first <= input.Pattern.size() &&
             static_cast<unsigned char>(input.Pattern[first - 1]) <= 32)
        ++first;
    Result<ClassPattern> parsed = ClassPattern::Parse(pattern, options.UseClasses, first);
    if (!parsed) {
      dialogs_.ShowMessage(parsed.Error() == kInvalidPatternMessage
                               ? InvalidPatternMessage(pattern, options.ClassesSwitch)
                               : parsed.Error());
      return;
    }
    positions = std::move(*parsed);
    if (!positions->HasClass() && options.Include.empty()) positions.reset();
  } else if (!IsValidPattern(pattern)) {
    dialogs_.ShowMessage(InvalidPatternMessage(pattern, options.ClassesSwitch));
    return;
  }
  lastPattern_ = pattern;
  Request = request;
  lastPhrase_ = phrase;
  // The offer's words pass the letters to include and the lengths as the
  // search's do (the excluded letters play no part in it).
  FilteredOffer filtered(anagrams_, Filter());
  struct RestoreOffer {
    AnagramOffer*& offer;
    AnagramOffer* saved;
    ~RestoreOffer() { offer = saved; }
  } restoreOffer{anagrams_, anagrams_};
  if (anagrams_ && limited) anagrams_ = &filtered;
  if (dictionary_.Loaded) {
    if (phrase) SearchWithPhrases(*phrase, positions, pattern, results);
    else if (positions) SearchPositions(dictionary_, *positions, results);
    else SearchDictionary(dictionary_, pattern, results);
  }
  if (results.Count() != 0) return;
  results.Add(kNoWordsFound);
  if (options.SuggestNear)
    for (const NearMissGroup& group : NearMisses()) {
      results.Add(NearMissHeading(group.position));
      for (const std::string& word : group.words) results.Add(word);
    }
}

std::string InvalidPatternMessage(std::string_view pattern, const std::string& classesSwitch) {
  std::string message = kInvalidPatternMessage;
  if (!classesSwitch.empty() && pattern.find_first_of("@#[]") != std::string_view::npos)
    message += "\n'@', '#' and '[...]' are letter classes: " + classesSwitch + " turns them on";
  return message;
}

bool IsWordItem(std::string_view item) {
  if (item == kNoWordsFound) return false;
  constexpr std::string_view opening = "Letter ", closing = " changed:";
  if (!item.starts_with(opening) || !item.ends_with(closing)) return true;
  const std::string_view number =
      item.substr(opening.size(), item.size() - opening.size() - closing.size());
  return number.empty() ||
         number.find_first_not_of("0123456789") != std::string_view::npos;
}

LevelChoice WordSearch::Levels() const {
  if (wordsAlone_) return {};
  const SearchInput& input = Request.Input;
  return {input.CommonFirst, input.HideRare, input.MaxLevel};
}

WordFilter WordSearch::Filter() const {
  const SearchInput& input = Request.Input;
  const SearchOptions& options = Request.Options;
  WordFilter filter;
  filter.allowed = AllowedFlags(input.UseAbbrevs, input.UseForeign, input.UseCaps);
  filter.excluded = ExcludedBytes::OfText(input.Exclude);
  for (char c : options.Include) {
    c = LowerCase(c);
    if (!IsLowerLetter(c)) continue;
    ++filter.include[static_cast<std::size_t>(c - 'a')];
    filter.anyInclude = true;
  }
  filter.minLength = options.MinLength;
  filter.maxLength = options.MaxLength;
  return filter;
}

void WordSearch::SearchWithPhrases(const PhrasePattern& phrase,
                                   const std::optional<ClassPattern>& positions,
                                   const std::string& pattern, ResultList& results) {
  TDic& phraseDic = phraseDic_ ? *phraseDic_ : dictionary_;
  const PhraseStore& store = PhraseSource().For(phraseDic);
  const Result<PhraseMatcher> matcher = PhraseMatcher::Make(phrase, Request.Options.UseClasses);
  if (!matcher) {
    dialogs_.ShowMessage(matcher.Error());
    return;
  }
  const WordFilter filter = Filter();
  const std::vector<std::size_t> phrases = FittingPhrases(store, *matcher, filter);
  // The words alone first, without the offer, which follows from all.
  AnagramOffer* const offer = std::exchange(anagrams_, nullptr);
  const LevelChoice choice = Levels();
  wordsAlone_ = true;
  struct Restore {
    WordSearch& s;
    AnagramOffer* offer;
    ~Restore() {
      s.anagrams_ = offer;
      s.wordsAlone_ = false;
    }
  } restore{*this, offer};
  auto words = [&](ResultList& to) {
    if (phrase.Shaped()) return;
    if (positions) SearchPositions(dictionary_, *positions, to);
    else SearchDictionary(dictionary_, pattern, to);
  };
  if (!choice.Any()) {
    // Words come in dictionary order: the phrases go in among them as
    // they pass.
    MergedResults merged(results, store, phrases);
    words(merged);
    merged.Finish();
  } else {
    HeldResults held;
    words(held);
    TDic& levelDic = levelDic_ ? *levelDic_ : dictionary_;
    PutWordsAndPhrases(levelDic, LevelSource().For(levelDic), choice, held, store, phrases,
                       results);
  }
  if (offer && results.Count() == 0 && !phrase.Shaped()) {
    anagrams_ = offer;
    wordsAlone_ = false;
    offer->OfferPhrases(&store);
    struct Forget {
      AnagramOffer* offer;
      ~Forget() { offer->OfferPhrases(nullptr); }
    } forget{offer};
    auto offerTo = [&](ResultList& to) {
      if (positions) OfferFor(*positions, to);
      else offer->OfferAnagrams(RewrittenPattern(pattern), to);
    };
    if (!choice.Any()) {
      offerTo(results);
      return;
    }
    // As the words: the offer's words pass the level choice and its order.
    HeldResults anagrams;
    offerTo(anagrams);
    TDic& levelDic = levelDic_ ? *levelDic_ : dictionary_;
    PutInLevelOrder(levelDic, LevelSource().For(levelDic), choice, anagrams, results);
  }
}

void WordSearch::OfferFor(const ClassPattern& pattern, ResultList& to) {
  if (!anagrams_) return;
  if (pattern.HasClass()) anagrams_->OfferClassAnagrams(pattern, to);
  else anagrams_->OfferAnagrams(pattern.Rewritten(), to);
}

void WordSearch::SearchPositions(TDic& dic, const ClassPattern& pattern, ResultList& results) {
  auto offer = [&](ResultList& to) { OfferFor(pattern, to); };
  const LevelChoice choice = Levels();
  if (!choice.Any()) {
    SearchClassPattern(dic, pattern, Filter(), results);
    offer(results);
    return;
  }
  // The fits, then the offer's words, put in order by their levels.
  TDic& levelDic = levelDic_ ? *levelDic_ : dic;
  const WordLevels& levels = LevelSource().For(levelDic);
  HeldResults held;
  SearchClassPattern(dic, pattern, Filter(), held);
  PutInLevelOrder(levelDic, levels, choice, held, results);
  if (results.Count() != 0) return;
  HeldResults anagrams;
  offer(anagrams);
  PutInLevelOrder(levelDic, levels, choice, anagrams, results);
}

std::vector<NearMissGroup> WordSearch::NearMisses() {
  bool complete = true;
  std::vector<NearMissGroup> groups = ListedNearMisses(complete);
  // Told once the list is known: a stop before any was found has none to
  // speak of.
  if (!complete) dialogs_.ShowMessage(groups.empty() ? kNearMissesStoppedBeforeAny
                                                     : kNearMissesStopped);
  return groups;
}

std::vector<NearMissGroup> WordSearch::ListedNearMisses(bool& complete) {
  if (lastPattern_.empty() || !dictionary_.Loaded) return {};
  const Result<ClassPattern> pattern =
      ClassPattern::Parse(lastPattern_, Request.Options.UseClasses);
  if (!pattern) return {};
  // A pattern with breaks or an enumeration has no words to miss.
  std::vector<NearMissGroup> groups;
  if (!lastPhrase_ || !lastPhrase_->Shaped())
    groups = FindNearMisses(dictionary_, *pattern, Filter(), complete);
  if (lastPhrase_) return WithPhraseNearMisses(std::move(groups));
  const LevelChoice choice = Levels();
  if (!choice.Any()) return groups;
  // Each group's words by level, as a search's are.
  TDic& levelDic = levelDic_ ? *levelDic_ : dictionary_;
  const WordLevels& levels = LevelSource().For(levelDic);
  std::vector<NearMissGroup> kept;
  for (NearMissGroup& group : groups) {
    HeldResults held;
    for (const std::string& word : group.words) held.Add(word);
    VectorResultList ordered;
    PutInLevelOrder(levelDic, levels, choice, held, ordered);
    if (ordered.Items.empty()) continue;
    kept.push_back({group.position, std::move(ordered.Items)});
  }
  return kept;
}

std::vector<NearMissGroup> WordSearch::WithPhraseNearMisses(std::vector<NearMissGroup> groups) {
  TDic& phraseDic = phraseDic_ ? *phraseDic_ : dictionary_;
  const PhraseStore& store = PhraseSource().For(phraseDic);
  const Result<PhraseMatcher> matcher =
      PhraseMatcher::Make(*lastPhrase_, Request.Options.UseClasses);
  if (!matcher) return groups;
  const std::vector<PhraseNearMisses> phrases = FindPhraseNearMisses(store, *matcher, Filter());
  TDic& levelDic = levelDic_ ? *levelDic_ : dictionary_;
  static const WordLevels kNone;
  const LevelChoice choice = Levels();
  const WordLevels& levels = choice.Any() ? LevelSource().For(levelDic) : kNone;
  // Each position's words and phrases in one order, as a search's are.
  std::vector<NearMissGroup> merged;
  std::size_t g = 0, p = 0;
  static const std::vector<std::size_t> kNoPhrases;
  while (g < groups.size() || p < phrases.size()) {
    const std::size_t position =
        std::min(g < groups.size() ? groups[g].position : SIZE_MAX,
                 p < phrases.size() ? phrases[p].position : SIZE_MAX);
    HeldResults held;
    if (g < groups.size() && groups[g].position == position)
      for (const std::string& word : groups[g++].words) held.Add(word);
    const std::vector<std::size_t>& found =
        p < phrases.size() && phrases[p].position == position ? phrases[p++].phrases : kNoPhrases;
    VectorResultList ordered;
    PutWordsAndPhrases(levelDic, levels, choice, held, store, found, ordered);
    if (!ordered.Items.empty()) merged.push_back({position, std::move(ordered.Items)});
  }
  return merged;
}

namespace {

// A word of the search: the mask, and flags the search allows. With
// kPrefixes, it also tells the walk how early a word it turned away failed.
template <class Matches, bool kPrefixes>
struct SearchTest {
  Matches matches;
  std::uint8_t allowed;
  const PrefixFailure* failing;

  // Forced inline, here and below: in the walk's loop, a call per word
  // costs more than the test.
  [[gnu::always_inline]] bool operator()(std::string_view word, std::uint8_t header) const {
    return FlagsShown(header, allowed) & matches(word);
  }
  std::size_t FailingPrefix(std::string_view word) const
    requires kPrefixes
  {
    return (*failing)(word);
  }
};

// A search's test with the excluded letters looked for as well.
template <class Test>
struct WithoutExcluded {
  const Test& test;
  const ExcludedBytes& excluded;
  bool any;  // a copy, kept in a register across the walk's stores

  [[gnu::always_inline]] bool operator()(std::string_view word, std::uint8_t header) const {
    return test(word, header) && !(any && excluded.Anywhere(word));
  }
  std::size_t FailingPrefix(std::string_view word) const
    requires requires(const Test& t) { t.FailingPrefix(word); }
  {
    return test.FailingPrefix(word);
  }
};

// A result batch as the lines a walk decodes its words into.
struct BatchLines {
  ResultBatch& batch;
  [[gnu::always_inline]] char* Room(std::size_t length) { return batch.Room(length); }
  [[gnu::always_inline]] void Take(std::string_view word, std::uint8_t header) {
    batch.Keep(word.size(), header & kCapitalizedBit);
  }
};

// Level buckets as the lines a walk decodes its words into: in list order,
// or by level.
template <bool kOrdered>
struct LevelledLines {
  LevelBuckets& buckets;
  [[gnu::always_inline]] char* Room(std::size_t length) {
    return kOrdered ? buckets.ScratchRoom(length) : buckets.FilteredRoom(length);
  }
  [[gnu::always_inline]] void Take(std::string_view word, std::uint8_t header,
                                   std::int32_t entry) {
    const bool capitalized = header & kCapitalizedBit;
    if constexpr (kOrdered) buckets.KeepCopied(word.size(), capitalized, entry);
    else buckets.KeepFiltered(word.size(), capitalized, entry);
  }
};

// A pattern's test with length limits folded in without a branch: where
// the words of a star pattern's lengths fall in and out of the limits at
// random, a bound the walk tests before the mask mispredicts on nearly every
// word, and the limits cost more than they cut.
template <class Matches>
struct WithinLengths {
  Matches matches;
  std::size_t low;
  std::size_t span;

  [[gnu::always_inline]] bool operator()(std::string_view word) const {
    return matches(word) & (word.size() - low <= span);
  }
};

// Whether a pattern's length limits are better tested with its mask than
// by the walk: a quick mask of a star pattern tests the least length itself,
// at the cost of a few comparisons a word. A slower mask, or one that fits
// every word, is left behind the walk's bounds, which spare it the words
// of other lengths.
bool FoldsLengths(std::string_view pattern, const SearchOptions& options, bool quickWithLetters) {
  return quickWithLetters && pattern.find('*') != std::string_view::npos &&
         options.MinLength <= options.MaxLength &&
         (options.MinLength != 0 || options.MaxLength != UINT32_MAX);
}

// Starts `dic`'s range over the words a rewritten pattern may fit: of its
// lengths, within the limits unless the test takes them, and of its first
// letter unless that is unknown or excluded. Apart from the walks, which run
// once per word.
void StartFitsRange(TDic& dic, std::string_view pattern, const ExcludedBytes& excluded,
                    const SearchOptions& options, bool lengthsInTest) {
  const auto stars = static_cast<std::size_t>(std::count(pattern.begin(), pattern.end(), '*'));
  const std::size_t n = pattern.size() - stars;
  // Lengths are not cut to 8 bits: a bound beyond every word simply finds
  // nothing, as it should. A star's upper bound is no bound: no word is
  // longer than the longest, and finding that would read the whole store.
  const auto length = static_cast<std::uint32_t>(std::min<std::size_t>(n, UINT32_MAX));
  const std::uint32_t minLength = lengthsInTest ? length : std::max(length, options.MinLength);
  const std::uint32_t maxLength =
      std::min(stars != 0 ? UINT32_MAX : length, lengthsInTest ? UINT32_MAX : options.MaxLength);
  const char first = pattern.empty() ? '*' : pattern[0];
  if (first == '*' || first == '?' || excluded.Holds(first))
    dic.StartRange('a', minLength, 'z', maxLength);
  else
    dic.StartRange(first, minLength, first, maxLength);
}

}  // namespace

void WordSearch::SearchDictionary(TDic& dic, const std::string& pattern,
                                   ResultList& results) {
  const LevelChoice choice = Levels();
  if (!choice.Any()) {
    const std::string offered = FindFits(dic, pattern, results, nullptr);
    if (anagrams_) anagrams_->OfferAnagrams(offered, results);
    return;
  }
  TDic& levelDic = levelDic_ ? *levelDic_ : dic;
  const WordLevels& levels = LevelSource().For(levelDic);
  std::string offered;
  if (&levelDic == &dic && levels.Present()) {
    // The words' entries give their levels as the walk finds them.
    LevelBuckets buckets(levels, choice, results);
    offered = FindFits(dic, pattern, results, &buckets);
    buckets.Finish();
  } else {
    HeldResults held;
    offered = FindFits(dic, pattern, held, nullptr);
    PutInLevelOrder(levelDic, levels, choice, held, results);
  }
  // The offer follows from the words left.
  if (anagrams_ && results.Count() == 0) {
    HeldResults anagrams;
    anagrams_->OfferAnagrams(offered, anagrams);
    PutInLevelOrder(levelDic, levels, choice, anagrams, results);
  }
}

std::string WordSearch::FindFits(TDic& dic, const std::string& patternIn, ResultList& results,
                                 LevelBuckets* levelled) {
  std::string pattern = RewrittenPattern(patternIn);
  const SearchInput& input = Request.Input;
  const ExcludedBytes excluded = ExcludedBytes::OfText(input.Exclude);
  const SearchOptions& options = Request.Options;
  const MaskMatcher mask(pattern);
  QuickMask quick;
  const bool isQuick = mask.Quick(quick);
  const bool lengthsInTest = FoldsLengths(pattern, options, isQuick && quick.count != 0);
  StartFitsRange(dic, pattern, excluded, options, lengthsInTest);
  const bool anyExcluded = excluded.any;
  const std::uint8_t allowed = AllowedFlags(input.UseAbbrevs, input.UseForeign, input.UseCaps);

  // The mask and the flags are tested inside the store's walk, so only
  // fitting words leave it.
  auto walk = [&](const auto& test, bool mostFit) {
    // A copy of the walk's own, kept in registers rather than read again
    // after every decode's stores.
    const auto fits = test;
    // Excluded letters are looked for only in the words the mask keeps, out
    // of the walk's loop: most words are turned away by a few comparisons.
    // Those turned away are looked at again only to pass over the words that
    // begin as they do.
    std::string shown;
    auto show = [&](std::string_view word, bool capitalized) {
      if (anyExcluded && excluded.Anywhere(word)) return;
      results.Add(ShownWord(word, capitalized, shown));
    };
    // A walk that leaves its loop for each word it finds keeps that loop
    // lean, which pays while few words fit; where most do, leaving and
    // coming back costs more than the rest, and the words are handed on
    // from within: into batches for a list that takes lines.
    if (!mostFit) {
      std::string_view word;
      bool abbreviation, foreign, capitalized;
      while (dic.NextWordIf(fits, word, abbreviation, foreign, capitalized))
        show(word, capitalized);
    } else if (results.TakesLines()) {
      // Decoded straight into the batch, and excluded letters looked for in
      // the walk: nearly every word is kept.
      ResultBatch batch(results);
      BatchLines lines{batch};
      dic.WriteWordsIf(WithoutExcluded<std::decay_t<decltype(fits)>>{fits, excluded, anyExcluded},
                       lines);
      batch.Flush();
    } else {
      dic.ForEachWordIf(fits, [&](std::string_view word, std::uint8_t header) {
        show(word, header & kCapitalizedBit);
      });
    }
  };
  // The same walks for a levelled search, apart so that the plain one
  // compiles as it would alone: each word goes to the buckets with its
  // entry.
  auto walkLevelled = [&](const auto& test, bool mostFit) {
    const auto fits = test;
    if (!mostFit) {
      std::string_view word;
      bool abbreviation, foreign, capitalized;
      std::string shown;
      while (dic.NextWordIf(fits, word, abbreviation, foreign, capitalized)) {
        if (anyExcluded && excluded.Anywhere(word)) continue;
        levelled->Add(ShownWord(word, capitalized, shown), dic.LastEntry());
      }
      return;
    }
    // Decoded straight into the buckets, each word by its entry's level.
    const WithoutExcluded<std::decay_t<decltype(fits)>> lean{fits, excluded, anyExcluded};
    if (levelled->Ordered()) {
      LevelledLines<true> lines{*levelled};
      dic.WriteWordsIf(lean, lines);
    } else {
      LevelledLines<false> lines{*levelled};
      dic.WriteWordsIf(lean, lines);
    }
  };
  const PrefixFailure failing(mask, anyExcluded ? &excluded.table : nullptr);
  // The walk's loop is inlined here, and how its code falls on cache lines
  // moved the benchmarks by up to 15 % with the same instructions, as other
  // code came and went before it: the search starts on a line of its own.
  auto search = [&](const auto& matches, bool mostFit) __attribute__((aligned(64))) {
    using Matches = std::decay_t<decltype(matches)>;
    if (levelled) {
      if (failing.Any())
        walkLevelled(SearchTest<Matches, true>{matches, allowed, &failing}, mostFit);
      else
        walkLevelled(SearchTest<Matches, false>{matches, allowed, nullptr}, mostFit);
    } else if (failing.Any()) {
      walk(SearchTest<Matches, true>{matches, allowed, &failing}, mostFit);
    } else {
      walk(SearchTest<Matches, false>{matches, allowed, nullptr}, mostFit);
    }
  };
  if (lengthsInTest) {
    const std::size_t low = options.MinLength;
    search(WithinLengths<QuickMask>{quick, low, std::size_t{options.MaxLength} - low}, false);
    return pattern;
  }
  // A mask with no letter in it fits every word of its lengths.
  if (isQuick)
    search(quick, quick.count == 0);
  else
    search([&mask](std::string_view word) { return mask.Matches(word); }, false);
  return pattern;
}

}  // namespace lexoran
