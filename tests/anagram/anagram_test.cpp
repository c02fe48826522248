#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "FakePlatform.h"
#include "Search.h"
#include "TestFiles.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

using testing::FakePlatform;
using testing::FillDictionary;
using testing::FlaggedWord;
using Words = std::vector<std::string>;

const char* const kQuestion = "Search for anagrammed words with missing letter in any position?";

struct AnagramFixture : ::testing::Test {
  explicit AnagramFixture(Words words = {"acts", "cart", "cast", "cats", "chat", "scat"}) {
    FillDictionary(dic, words);
  }
  Words Search(const std::string& pattern, bool answer, const std::string& exclude = "") {
    platform.confirmAnswers = {answer};
    platform.questions.clear();
    platform.request.Input.Pattern = pattern;
    platform.request.Input.Exclude = exclude;
    search.DoSearch();
    return platform.results;
  }
  FakePlatform platform;
  TDic dic{"/nowhere/"};
  TSearchAnagrams anagrams{dic, platform};
  WordSearch search{dic, platform, platform, &anagrams};
};

TEST_F(AnagramFixture, OrderedByAddedLetterThenInitialThenList) {
  EXPECT_EQ(Search("tca?", true), (Words{"chat", "cart", "acts", "cast", "cats", "scat"}));
  EXPECT_EQ(platform.questions, Words{kQuestion});
}

TEST_F(AnagramFixture, StarIsDroppedFromTheCandidate) {
  EXPECT_EQ(Search("ts*c?", true), (Words{"acts", "cast", "cats", "scat"}));
}

TEST_F(AnagramFixture, WhenTheQuestionIsAsked) {
  struct Case {
    const char* pattern;
    bool asks;
  } cases[] = {
      {"zq?x", true},
      {"zq??", false},
      {"c?st", false},  // has matches
      {"zqx", false},   // no unknown letter
      {"zq*x", false},  // '*' does not count
      {"*z?", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Search(c.pattern, false).size() >= 1, true);
    EXPECT_EQ(platform.questions.size(), c.asks ? 1u : 0u);
  }
}

TEST_F(AnagramFixture, NoOrNothingFoundEndsInNoWordsFound) {
  EXPECT_EQ(Search("tca?", false), Words{"No words found"});
  EXPECT_EQ(Search("zq?x", true), Words{"No words found"});
}

TEST_F(AnagramFixture, EmptiedButLoadedStoreAsksAndFindsNothing) {
  dic.Entries.Clear();
  EXPECT_EQ(Search("zq?x", true), Words{"No words found"});
  EXPECT_EQ(platform.questions, Words{kQuestion});
}

struct SmallWords : AnagramFixture {
  SmallWords() : AnagramFixture({"a", "chat", "i", "that"}) {}
};

TEST_F(SmallWords, MultisetTestRejectsRepeatedLetters) {
  EXPECT_EQ(Search("tca?", true), Words{"chat"});  // 'that' needs two 't'
}

TEST_F(SmallWords, ExclusionLettersPlayNoPart) {
  EXPECT_EQ(Search("?", true, "ai"), (Words{"a", "i"}));
}

TEST(AnagramFlags, FlaggedWordsAreNeverProposed) {
  TDic dic("/nowhere/");
  FillDictionary(dic, std::vector<FlaggedWord>{{"cast", true, false, false},
                                               {"cats", false, true, false},
                                               {"scat", false, false, true},
                                               {"acts"}});
  FakePlatform platform;
  TSearchAnagrams anagrams(dic, platform);
  WordSearch search(dic, platform, platform, &anagrams);
  platform.request.Input = {"tca?", "", true, true, true};
  platform.confirmAnswers = {true};
  search.DoSearch();
  EXPECT_EQ(platform.results, Words{"acts"});
}

TEST(AnagramHelpers, CountsSortsAndPools) {
  EXPECT_EQ(TSearchAnagrams::CountSingleUnknowns("a?b*?"), 2);
  EXPECT_EQ(TSearchAnagrams::CountSingleUnknowns("***"), 0);
  std::string letters = "tcah";
  TSearchAnagrams::SortLetters(letters);
  EXPECT_EQ(letters, "acht");

  TDic dic("/nowhere/");
  TSearchAnagrams anagrams(dic);
  anagrams.Prepare("Tcaht", 5, 5);
  EXPECT_EQ(anagrams.Letters, "tcaht");
  EXPECT_EQ(anagrams.Distinct, "acht");
  EXPECT_EQ(anagrams.DistinctCount, 4);
  EXPECT_TRUE(anagrams.IsAnagram("that"));
  EXPECT_TRUE(anagrams.IsAnagram("CHATT"));
  EXPECT_FALSE(anagrams.IsAnagram("thatt"));
}

TEST(AnagramLongCandidates, BeyondEightBitLengths) {
  // 299 known letters + the added one: the length bound must not wrap.
  const std::string known(299, 'q');
  TDic dic("/nowhere/");
  FillDictionary(dic, Words{std::string(44, 'q') + "s", "s" + known});
  FakePlatform platform;
  TSearchAnagrams anagrams(dic, platform);
  VectorResultList results;
  anagrams.FindWithOneMissing(known + "?", results);
  EXPECT_EQ(results.Items, Words{"s" + known});
}

// Against a brute-force scan: sorted letters equal, unflagged, no repeats.
TEST(AnagramDifferential, MatchesAScanOverGeneratedLists) {
  std::mt19937 rng(99);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i) {
      std::string w;
      for (int k = 1 + rng() % 5; k > 0; --k) w += static_cast<char>('a' + rng() % 6);
      words.push_back(w);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    TDic dic("/nowhere/");
    FillDictionary(dic, words);
    TSearchAnagrams anagrams(dic);
    std::string known;
    for (int k = rng() % 4; k > 0; --k) known += static_cast<char>('a' + rng() % 6);
    VectorResultList found;
    anagrams.FindWithOneMissing(known + "?", found);
    const Words& got = found.Items;
    Words expected;
    for (char x = 'a'; x <= 'z'; ++x) {
      std::string key = known + x;
      std::sort(key.begin(), key.end());
      for (char initial = 'a'; initial <= 'z'; ++initial)
        for (const auto& w : words) {
          std::string sorted = w;
          std::sort(sorted.begin(), sorted.end());
          if (w[0] == initial && sorted == key) expected.push_back(w);
        }
    }
    ASSERT_EQ(got, expected) << "known letters " << known;
  }
}

}  // namespace
}  // namespace lexoran
