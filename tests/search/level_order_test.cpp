/*
 * Runs searches over small packed dictionaries whose words carry levels, and checks which words
 * come back and in what order. The fixture packs a few lists, writes the word file and its
 * ".levels" companion to a temporary directory, loads the dictionary and keeps one search bound to
 * it. Most tests then fill the platform's request, call DoSearch and compare the results the
 * platform was given. Phrases are checked by handing held results straight to the levelling and
 * ordering functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>

#include "FakePlatform.h"
#include "PackedFileWriter.h"
#include "Search.h"
#include "TestFiles.h"
#include "WordListPacker.h"

namespace lexoran {
namespace {

using testing::FakePlatform;
using testing::TempDir;
using Words = std::vector<std::string>;

// Offers anagrams out of list order, as the one-missing search gives them.
struct FixedOffer : AnagramOffer {
  void OfferAnagrams(const std::string& pattern, ResultList& results) override {
    // Recorded before anything is added, so the count is what the search itself had left after its
    // filters.
    offers.push_back(pattern + " with " + std::to_string(results.Count()));
    if (results.Count() == 0)
      for (const std::string& w : words) results.Add(w);
  }
  Words words;
  Words offers;
};

// A packed dictionary with levels: a list per level, as the bundled ones.
struct LevelOrderFixture : ::testing::Test {
  LevelOrderFixture() {
    WordListPacker packer;
    packer.AddList("frenne\ngrande\nparis\n", ListKind::Words, "words", 80);
    packer.AddList("branle\n", ListKind::Words, "words", 70);
    packer.AddList("fringe\norange\nprince\n", ListKind::Words, "words", 20);
    packer.AddList("Paris\n", ListKind::Names, "names", 10);
    const EntryList entries = packer.Pack();
    WritePackedFile(entries, file);
    // The word file is written before its path goes to EncodeLevels, and both files are in place
    // before Load.
    dir.Write("Test.Dic.levels", EncodeLevels(entries, packer.Levels(), file));
    dic.Load(file);
    platform.request.Input.UseCaps = true;
  }
  // Sets all four fields on each call, so no case inherits a limit from the one before. A maxLevel
  // of -1 sets no limit.
  Words Search(const std::string& pattern, bool common, bool hideRare, int maxLevel = -1) {
    platform.request.Input.Pattern = pattern;
    platform.request.Input.CommonFirst = common;
    platform.request.Input.HideRare = hideRare;
    platform.request.Input.MaxLevel = maxLevel;
    search.DoSearch();
    return platform.results;
  }
  TempDir dir;
  std::string file = dir.Path() + "Test.Dic";
  TDic dic{dir.Path()};
  FakePlatform platform;
  FixedOffer offer;
  WordSearch search{dic, platform, platform, &offer};
};

// The limit is inclusive: with 70, branle at level 70 stays while frenne and grande at 80 go,
// though their letters fit ?r?n?e too. HideRare drops the level-80 words but keeps branle. Within
// a level the words stay in alphabetical order.
TEST_F(LevelOrderFixture, LevelsOrderAndFilterTheResults) {
  struct Case {
    const char* pattern;
    bool common, hideRare;
    int maxLevel;
    Words expected;
  } cases[] = {
      {"*", false, false, -1,
       {"branle", "frenne", "fringe", "grande", "orange", "paris", "Paris", "prince"}},
      {"*", true, false, -1,
       {"Paris", "fringe", "orange", "prince", "branle", "frenne", "grande", "paris"}},
      {"*", false, true, -1, {"branle", "fringe", "orange", "Paris", "prince"}},
      {"*", true, true, -1, {"Paris", "fringe", "orange", "prince", "branle"}},
      {"?r?n?e", true, false, 70, {"fringe", "orange", "prince", "branle"}},
      {"p*", false, false, 10, {"Paris"}},
      {"*", false, false, 0, {"No words found"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.common ? " common" : "") +
                 (c.hideRare ? " hide" : "") + " max " + std::to_string(c.maxLevel));
    EXPECT_EQ(Search(c.pattern, c.common, c.hideRare, c.maxLevel), c.expected);
  }
  EXPECT_EQ(search.LevelSource().TakeProblem(), "");
}

TEST_F(LevelOrderFixture, TheAnagramOfferFollowsFromTheWordsLeft) {
  // prince stands before fringe here and both are at level 20, so a sort that also went by name
  // would swap them. grande, at level 80, falls to hideRare.
  offer.words = {"prince", "grande", "fringe"};
  // Only rare words fit: the offer comes, and its words are put in order
  // too, their own order kept within a level.
  EXPECT_EQ(Search("fre??e", true, true), (Words{"prince", "fringe"}));
  EXPECT_EQ(offer.offers, Words{"fre??e with 0"});
  offer.offers.clear();
  EXPECT_EQ(Search("fre??e", false, false), Words{"frenne"});
  EXPECT_EQ(offer.offers, Words{"fre??e with 1"});
}

TEST_F(LevelOrderFixture, APhraseIsAsRareAsItsRarestWord) {
  HeldResults held;
  // In turn: orange and prince are both 20; branle at 70 outweighs fringe at 20; Paris and paris
  // differ by case alone, 10 against 80; zzz is in no list and gets the middle level.
  for (const char* item : {"orange prince", "branle fringe", "Paris", "paris", "zzz", "grande"})
    held.Add(item);
  std::vector<std::uint8_t> levels;
  for (const ItemLevel& item : LevelsOfItems(dic, search.LevelSource().For(dic), held))
    levels.push_back(item.Level);
  EXPECT_EQ(levels, (std::vector<std::uint8_t>{20, 70, 10, 80, kMiddleLevel, 80}));
}

TEST(ScoreOrder, WordsWithScoresGoByScoreAndLevelsStillFilter) {
  TempDir dir;
  const std::string file = dir.Path() + "Test.Dic";
  WordListPacker packer;
  packer.AddList("fringe\norange\nprince\n", ListKind::Words, "words", 20);
  packer.AddList("branle\nfrenne\ngrande\n", ListKind::Words, "words", 80);
  // grande is commoner than the level-20 words, branle than fringe;
  // prince and orange tie; no list holds frenne.
  packer.AddFrequencies("grande;50\norange;10\nprince;10\nfringe;1\nbranle;2\n", "counts");
  const EntryList entries = packer.Pack();
  WritePackedFile(entries, file);
  dir.Write("Test.Dic.levels", EncodeLevels(entries, packer.Levels(), file));
  TDic dic(dir.Path());
  dic.Load(file);
  FakePlatform platform;
  WordSearch search(dic, platform, platform);
  auto find = [&](const std::string& pattern, bool common, int maxLevel) {
    // Only a pattern with '[' turns classes on. The set b, f, g, o, p covers the first letters of
    // all six words, so both forms must give the same list.
    platform.request.Options.UseClasses = pattern.find('[') != std::string::npos;
    platform.request.Input.Pattern = pattern;
    platform.request.Input.CommonFirst = common;
    platform.request.Input.MaxLevel = maxLevel;
    search.DoSearch();
    return platform.results;
  };
  // The walk's buckets and the held results' sort agree.
  EXPECT_EQ(find("??????", true, -1),
            (Words{"grande", "orange", "prince", "branle", "fringe", "frenne"}));
  EXPECT_EQ(find("[bfgop]?????", true, -1),
            (Words{"grande", "orange", "prince", "branle", "fringe", "frenne"}));
  // grande has the highest score yet goes, because the limit looks at its level, 80, and not at
  // its score.
  EXPECT_EQ(find("??????", true, 20), (Words{"orange", "prince", "fringe"}));
  EXPECT_EQ(find("??????", true, 80).size(), 6u);
  EXPECT_EQ(find("??????", false, 20), (Words{"fringe", "orange", "prince"}));
  // A phrase goes by its rarest word, then by all its words.
  HeldResults held;
  // The rarest words of the three phrases score 1, 10 and 1, so "grande orange" leads. The tie at
  // 1 is settled by the other word, where grande's 50 beats orange's 10. frenne has no score and
  // comes last.
  for (const char* item : {"fringe orange", "grande orange", "fringe grande", "frenne"})
    held.Add(item);
  VectorResultList ordered;
  LevelChoice choice;
  choice.CommonFirst = true;
  PutInLevelOrder(dic, search.LevelSource().For(dic), choice, held, ordered);
  EXPECT_EQ(ordered.Items, (Words{"grande orange", "fringe grande", "fringe orange", "frenne"}));
}

// Enough words of interleaved levels to fill many chunks of each, and more
// than the first block holds, with one word longer than a chunk: the
// ordered list is the plain one, stably sorted by level.
TEST_F(LevelOrderFixture, ManyWordsOfInterleavedLevelsKeepTheirOrderWithinALevel) {
  const int levels[] = {10, 35, 80};
  std::string lists[3];
  std::unordered_map<std::string, int> levelOf;
  for (int i = 0; i < 60000; ++i) {
    std::string word;
    // Five base-26 digits, lowest first, so 27 gives "bbaaa". 26 to the fifth is far above 60000,
    // so no two words are the same.
    for (int n = i, k = 0; k < 5; ++k, n /= 26) word += static_cast<char>('a' + n % 26);
    if (i == 123) word = "q" + std::string(70000, 'x');
    const int list = (i * 7 + i / 3) % 3;
    lists[list] += word + "\n";
    levelOf[word] = levels[list];
  }
  WordListPacker packer;
  for (int l = 0; l < 3; ++l) packer.AddList(lists[l], ListKind::Words, "words", levels[l]);
  const EntryList entries = packer.Pack();
  WritePackedFile(entries, file);
  dir.Write("Test.Dic.levels", EncodeLevels(entries, packer.Levels(), file));
  dic.Load(file);

  Words expected = Search("*", false, false);
  // Only the new words may be there: a leftover from the fixture's lists would make levelOf.at
  // throw in the sort below.
  ASSERT_EQ(expected.size(), levelOf.size());
  std::stable_sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
    return levelOf.at(a) < levelOf.at(b);
  });
  EXPECT_EQ(Search("*", true, false), expected);
  EXPECT_EQ(search.LevelSource().TakeProblem(), "");
}

TEST(LevelOrder, ADictionaryWithoutLevelsHasEveryWordAtTheMiddleLevel) {
  FakePlatform platform;
  TDic dic{"/nowhere/"};
  testing::FillDictionary(dic, Words{"cat", "cot", "cut"});
  WordSearch search{dic, platform, platform};
  platform.request.Input.Pattern = "c?t";
  for (const LevelChoice& levels : {LevelChoice{true, true, -1}, LevelChoice{false, false, 50}}) {
    platform.request.Input.CommonFirst = levels.CommonFirst;
    platform.request.Input.HideRare = levels.HideRare;
    platform.request.Input.MaxLevel = levels.MaxLevel;
    search.DoSearch();
    EXPECT_EQ(platform.results, (Words{"cat", "cot", "cut"}));
  }
  // The limit of 50 above let the words through, so the middle level is at most 50; one below it
  // must drop them all.
  platform.request.Input.MaxLevel = kMiddleLevel - 1;
  search.DoSearch();
  EXPECT_EQ(platform.results, Words{"No words found"});
}

}  // namespace
}  // namespace lexoran
