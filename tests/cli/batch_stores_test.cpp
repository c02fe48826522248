#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BatchStores.h"
#include "EntryCodec.h"
#include "FakePlatform.h"
#include "Search.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::FillDictionary;
using testing::FlaggedWord;

// A clock that the test moves: each search in the dictionary takes as
// long as the test says, and making a copy no time at all.
struct TestClock {
  BatchStores::Clock::time_point now{};
  void Attach(BatchStores& stores) {
    stores.UseClock([this] { return now; });
  }
  void Pass(double seconds) {
    now += std::chrono::duration_cast<BatchStores::Clock::duration>(
        std::chrono::duration<double>(seconds));
  }
};

std::vector<std::string> WordsOf(TDic& store) {
  std::vector<std::string> words;
  store.StartRange('a', 1, 'z', 64);
  std::string_view word;
  bool a, f, c;
  while (store.NextWord(word, a, f, c)) words.emplace_back(word);
  return words;
}

// A batch's copies: none until the searches of their kind have taken as
// long as making them takes, the right words then, and none that the
// memory limit would cut short.
TEST(BatchStores, CopiesWaitUntilTheyPayAndKeepWithinTheLimit) {
  TDic dic("");
  FillDictionary(dic, {"act", "ant", "cat", "cot", "cut", "scat", "tact", "zoo"});
  struct Case {
    const char* pattern;
    std::vector<std::string> words;
  } cases[] = {
      {"?a?", {"act", "ant", "cat", "cot", "cut", "zoo"}},  // by length
      {"ca*", {"cat"}},                                     // by first two letters
      {"*at", {"cat", "scat"}},                             // by last two
  };
  // Searches that took a second each: a copy once its pattern comes again.
  TestClock slow;
  BatchStores stores(dic, 1 << 20);
  slow.Attach(stores);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(&stores.For(c.pattern, false), &dic);
    slow.Pass(1);
    TDic& store = stores.For(c.pattern, false);
    EXPECT_NE(&store, &dic);
    EXPECT_EQ(WordsOf(store), c.words);
  }
  // Searches that took a third of what the first copy takes to make
  // (sized, then filled: two walks): the copy comes with the fourth.
  const double making = BatchStores::kMakingRate * static_cast<double>(dic.Entries.Size()) * 2;
  TestClock quick;
  BatchStores later(dic, 1 << 20);
  quick.Attach(later);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(&later.For(i % 2 ? "c??" : "?a?", false), &dic) << i;
    quick.Pass(making / 2.9);
  }
  EXPECT_NE(&later.For("?a?", false), &dic);
  EXPECT_GT(later.BytesHeld(), 0u);

  // Where the patterns left are known, a copy comes as soon as they are
  // expected to repay it, searched in half the time, and never for a few.
  for (const std::size_t left : {std::size_t{10}, std::size_t{1}}) {
    SCOPED_TRACE(left);
    TestClock counted;
    BatchStores known(dic, 1 << 20);
    counted.Attach(known);
    known.PatternsLeft(left + 1);
    EXPECT_EQ(&known.For("?a?", false), &dic);
    counted.Pass(making);
    known.PatternsLeft(left);
    EXPECT_EQ(&known.For("c??", false) != &dic, left == 10);
  }

  // Searches that took no time never pay for a copy, however often asked.
  TestClock stopped;
  BatchStores lettered(dic, 1 << 20);
  stopped.Attach(lettered);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(&lettered.For("c?t", false), &dic);

  // A copy may fill the room to the last byte: the four-letter words take
  // 14, as the walk for the three-letter copy, too large, has learnt.
  TestClock exactClock;
  BatchStores exact(dic, 14);
  exactClock.Attach(exact);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(&exact.For("???", false), &dic);
    exactClock.Pass(1);
  }
  exact.For("????", false);
  exactClock.Pass(1);
  EXPECT_EQ(WordsOf(exact.For("????", false)), (std::vector<std::string>{"scat", "tact"}));
  EXPECT_EQ(exact.BytesHeld(), 14u);

  // The length-3 copy takes more than 10 bytes; "zoo" alone fits.
  TestClock clock;
  BatchStores small(dic, 10);
  clock.Attach(small);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(&small.For("?a?", false), &dic);
    clock.Pass(1);
  }
  EXPECT_EQ(small.BytesHeld(), 0u);
  small.For("*oo", false);
  clock.Pass(1);
  EXPECT_EQ(WordsOf(small.For("*oo", false)), std::vector<std::string>{"zoo"});
  EXPECT_LE(small.BytesHeld(), 10u);
  EXPECT_EQ(&small.For("?a?", false), &dic);
}

// A copy leaves out the words no search of the batch lists, and the room
// goes to the copy whose patterns took the longest for each byte, not to
// the one whose pattern came last.
TEST(BatchStores, CopiesHoldWhatIsListedAndTheRoomGoesWhereItSavesMost) {
  TDic flagged("");
  FillDictionary(flagged, std::vector<FlaggedWord>{{"act"}, {"bbc", true}, {"cat"},
                                                    {"oui", false, true}, {"zen", false, false, true}});
  struct Case {
    std::uint8_t shown;
    std::vector<std::string> words;
  } cases[] = {
      {0, {"act", "cat"}},
      {kForeignBit, {"act", "cat", "oui"}},
      {kFlagBits, {"act", "bbc", "cat", "oui", "zen"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.shown});
    TestClock clock;
    BatchStores stores(flagged, 1 << 20, c.shown);
    clock.Attach(stores);
    stores.For("???", false);
    clock.Pass(1);
    EXPECT_EQ(WordsOf(stores.For("???", false)), c.words);
  }

  // Three letters: 17 bytes for "act", "ant", "cat"; four: 21 for the rest.
  // Either fits in 21 bytes, not both.
  TDic dic("");
  FillDictionary(dic, {"act", "ant", "cat", "scat", "tact", "zoos"});
  TestClock clock;
  BatchStores stores(dic, 21);
  clock.Attach(stores);
  // The three-letter pattern took a second; the four-letter ones a tenth
  // each: when the copies of their kind are due, the four-letter one is
  // worth less per byte than the three-letter one.
  EXPECT_EQ(&stores.For("???", false), &dic);
  clock.Pass(1);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(&stores.For("s???", false), &dic);
    clock.Pass(0.1);
  }
  EXPECT_EQ(stores.BytesHeld(), 17u);
  EXPECT_EQ(WordsOf(stores.For("???", false)), (std::vector<std::string>{"act", "ant", "cat"}));
  EXPECT_EQ(&stores.For("s???", false), &dic);

  // With the patterns left known, copies no pattern asked for yet are made
  // too, the most words for each byte first, and only those the patterns
  // left are expected to ask for, as often as they hold words: "cat" (6
  // bytes) with the four-letter words (15 bytes for three) and not the
  // seven-letter one (10 bytes for one), where the room holds no more or
  // where two patterns are left for five words.
  TDic lengths("");
  FillDictionary(lengths, {"abcd", "abce", "abcf", "cat", "lengthy"});
  struct Left {
    std::size_t patterns, room;
  } lefts[] = {{10, 21}, {2, 1 << 20}};
  for (const auto& l : lefts) {
    SCOPED_TRACE(l.patterns);
    TestClock counted;
    BatchStores known(lengths, l.room);
    counted.Attach(known);
    known.PatternsLeft(l.patterns + 1);
    EXPECT_EQ(&known.For("c??", false), &lengths);
    counted.Pass(1);
    known.PatternsLeft(l.patterns);
    EXPECT_EQ(WordsOf(known.For("c??", false)), std::vector<std::string>{"cat"});
    EXPECT_EQ(known.BytesHeld(), 21u);
    EXPECT_EQ(WordsOf(known.For("a???", false)),
              (std::vector<std::string>{"abcd", "abce", "abcf"}));
    EXPECT_EQ(&known.For("l??????", false), &lengths);
  }
}

// The search takes a capital inside a stored word for its letter; so do the
// copies by a pair of letters.
TEST(BatchStores, CopiesByLettersFoldCapitalsAndTogetherHoldNoMoreThanTheDictionary) {
  TDic dic("");
  FillDictionary(dic, {"aDd", "aDo", "odD"});
  TestClock clock;
  BatchStores stores(dic, 1 << 20);
  clock.Attach(stores);
  struct Case {
    const char* pattern;
    std::vector<std::string> words;
  } cases[] = {{"ad*", {"aDd", "aDo"}}, {"*dd", {"aDd", "odD"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    stores.For(c.pattern, false);
    clock.Pass(1);
    TDic& copy = stores.For(c.pattern, false);
    EXPECT_NE(&copy, &dic);
    EXPECT_EQ(WordsOf(copy), c.words);
  }
  // Without a limit given, the dictionary's size is one: a copy of every
  // word takes a little more.
  BatchStores bounded(dic);
  clock.Attach(bounded);
  bounded.For("???", false);
  clock.Pass(1);
  EXPECT_EQ(&bounded.For("???", false), &dic);
}

// A copy answers a search with letters to include or length limits as the
// dictionary does: they only narrow the words the pattern meets. Classes
// and the near misses of a pattern with '*' may meet others.
TEST(BatchStores, ServedSearchesFindInTheCopyWhatTheDictionaryGives) {
  TDic dic("");
  FillDictionary(dic, {"act", "ant", "cane", "cat", "cater", "cot", "crane", "ease", "scat",
                       "tact", "tea", "trace", "zoo"});
  TestClock clock;
  BatchStores stores(dic, 1 << 20);
  clock.Attach(stores);
  auto search = [](TDic& store, const std::string& pattern, const SearchOptions& options) {
    testing::FakePlatform platform;
    platform.request.Input.Pattern = pattern;
    platform.request.Options = options;
    WordSearch(store, platform, platform).DoSearch();
    return platform.results;
  };
  SearchOptions include, shortest, longest;
  include.Include = "e";
  shortest.MinLength = 4;
  longest.MaxLength = 4;
  for (const char* pattern : {"ca*", "*ne", "???", "?a?e", "ca*e"}) {
    stores.For(pattern, false);
    clock.Pass(1);
    TDic& copy = stores.For(pattern, false);
    for (const SearchOptions* options : {&include, &shortest, &longest}) {
      SCOPED_TRACE(std::string(pattern) + " " + options->Include);
      ASSERT_TRUE(BatchStores::Serves(pattern, false));
      EXPECT_NE(&copy, &dic);
      EXPECT_EQ(search(copy, pattern, *options), search(dic, pattern, *options));
    }
  }
  EXPECT_FALSE(BatchStores::Serves("c[ae]*", false));
  EXPECT_FALSE(BatchStores::Serves("ca*e", true));
  EXPECT_TRUE(BatchStores::Serves("ca?e", true));
}

}  // namespace
}  // namespace lexoran
