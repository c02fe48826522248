#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ClassAnagrams.h"
#include "FakePlatform.h"
#include "SubAnagrams.h"
#include "TestFiles.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

using testing::FillDictionary;
using testing::FlaggedWord;
using Words = std::vector<std::string>;

Words Sub(TDic& dic, const std::string& rack, std::uint32_t minLength = 0,
          const AnagramFilter& filter = {}) {
  VectorResultList results;
  FindSubAnagrams(dic, *LetterPool::Parse(rack), filter, minLength, results);
  return results.Items;
}

TEST(SubAnagrams, LongestFirstThenDictionaryOrder) {
  TDic dic("/nowhere/");
  FillDictionary(dic, std::vector<FlaggedWord>{{"a"}, {"ant"}, {"antler"}, {"ear"}, {"earn"},
                                               {"eel"}, {"lane"}, {"learn"}, {"nat", false, false, true},
                                               {"rental"}, {"sternal"}, {"tea"}, {"zebra"}});
  struct Case {
    const char* rack;
    std::uint32_t min;
    Words expected;
  } cases[] = {
      {"aenrstl", 0, {"sternal", "antler", "rental", "learn", "earn", "lane", "ant", "ear", "tea", "a"}},
      {"aenrstl", 5, {"sternal", "antler", "rental", "learn"}},
      {"aenrstl", 8, {}},
      {"ee?", 0, {"eel", "a"}},            // a blank for any one letter
      {"ta", 0, {"a"}},                     // each letter at most as often as given
      {"??", 0, {"a"}},
      {"zebraa", 0, {"zebra", "ear", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rack);
    EXPECT_EQ(Sub(dic, c.rack, c.min), c.expected);
  }
  AnagramFilter filter;
  filter.UseCaps = true;
  filter.Excluded = ExcludedBytes::OfText("e");
  EXPECT_EQ(Sub(dic, "aenrstl", 0, filter), (Words{"ant", "Nat", "a"}));
}

// Against a test of every word: the rack's letter counts, blanks making up
// for what it lacks.
TEST(SubAnagrams, AgreeWithASubsetTestOfEveryWord) {
  std::mt19937 rng(99);
  Words words;
  for (int i = 0; i < 2000; ++i) {
    std::string w(1 + rng() % 9, 'a');
    for (char& c : w) c = "abcdeilnorst"[rng() % 12];
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  TDic dic("/nowhere/");
  FillDictionary(dic, words);
  for (int round = 0; round < 40; ++round) {
    std::string rack(1 + rng() % 10, 'a');
    for (char& c : rack) c = "abcdeilnorst??"[rng() % 14];
    const std::uint32_t minLength = rng() % 4;
    const auto pool = *LetterPool::Parse(rack);
    std::vector<Words> byLength(rack.size() + 1);
    for (const std::string& w : words) {
      if (w.size() > rack.size() || w.size() < minLength) continue;
      std::uint32_t blanks = 0;
      for (char c = 'a'; c <= 'z'; ++c) {
        const auto have = static_cast<std::uint32_t>(std::count(w.begin(), w.end(), c));
        if (have > pool.Counts[static_cast<std::size_t>(c - 'a')])
          blanks += have - pool.Counts[static_cast<std::size_t>(c - 'a')];
      }
      if (blanks <= pool.Blanks) byLength[w.size()].push_back(w);
    }
    Words expected;
    for (std::size_t n = rack.size(); n > 0; --n)
      expected.insert(expected.end(), byLength[n].begin(), byLength[n].end());
    ASSERT_EQ(Sub(dic, rack, minLength), expected) << rack;
  }
}

TEST(ClassAnagrams, AClassIsAKnownPositionOfItsLetters) {
  TDic dic("/nowhere/");
  FillDictionary(dic, std::vector<FlaggedWord>{{"acts"}, {"cart"}, {"cast"}, {"cats"}, {"chat"},
                                               {"scat"}, {"tact", true}});
  testing::FakePlatform platform;
  platform.request.Options.UseClasses = true;
  TSearchAnagrams anagrams(dic, platform);
  WordSearch search(dic, platform, platform, &anagrams);
  struct Case {
    const char* pattern;
    bool asks;
    Words expected;
  } cases[] = {
      // t, c, one of a/o, any letter: 'chat' (h added), 'cart', the four with 's'.
      {"tc[ao]?", true, {"acts", "cart", "cast", "cats", "chat", "scat"}},
      {"tc[h]?", true, {"chat"}},     // the class takes the h, the blank the a
      {"t[!cs]a?", true, {"cart", "chat"}},
      {"tc@#", false, {}},            // no wildcard: nothing to ask
      {"tc[ao]??", false, {}},
      {"t*c[ao]?", true, {"acts", "cart", "cast", "cats", "chat", "scat"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    platform.questions.clear();
    platform.confirmAnswers = {true};
    platform.request.Input.Pattern = c.pattern;
    search.DoSearch();
    EXPECT_EQ(platform.questions.size(), c.asks ? 1u : 0u);
    EXPECT_EQ(platform.results, c.expected.empty() ? Words{"No words found"} : c.expected);
  }
}

}  // namespace
}  // namespace lexoran
