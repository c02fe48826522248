#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <random>

#include "EntryCodec.h"
#include "FakePlatform.h"
#include "ReferenceStore.h"
#include "Search.h"
#include "StoreFiller.h"
#include "TestFiles.h"
#include "WordFilter.h"

namespace lexoran {
namespace {

using testing::FakePlatform;
using testing::FillDictionary;
using testing::FlaggedWord;
using Words = std::vector<std::string>;

// Records each offer; finds nothing.
struct OfferSpy : AnagramOffer {
  void OfferAnagrams(const std::string& pattern, ResultList& results) override {
    offers.push_back(pattern + " with " + std::to_string(results.Count()));
  }
  Words offers;
};

struct SearchFixture : ::testing::Test {
  SearchFixture() {
    FillDictionary(dic, Words{"a", "ab", "abb", "abxc", "axb", "ca", "cartoon", "cat", "cot",
                              "cut", "ing", "lagoons", "maroons", "sing", "thing", "zap"});
  }
  Words Search(const std::string& pattern, const std::string& exclude = "") {
    platform.request.Input.Pattern = pattern;
    platform.request.Input.Exclude = exclude;
    search.DoSearch();
    return platform.results;
  }
  FakePlatform platform;
  TDic dic{"/nowhere/"};
  OfferSpy spy;
  WordSearch search{dic, platform, platform, &spy};
};

TEST_F(SearchFixture, PatternsFindTheFittingWordsInOrder) {
  struct Case {
    const char* pattern;
    const char* exclude;
    Words expected;
  } cases[] = {
      {"_a_o_n_", "", {"lagoons", "maroons"}},
      {"  C-T ", "", {"cat", "cot", "cut"}},
      {"  C-T ", "a", {"cot", "cut"}},
      {"c t", "", {"cat", "cot", "cut"}},
      {"c/t", "", {"cat", "cot", "cut"}},
      {"c_t", "", {"cat", "cot", "cut"}},
      {"\tc?t\r\n", "", {"cat", "cot", "cut"}},
      {"ca*", "", {"ca", "cartoon", "cat"}},
      {"*ing", "", {"ing", "sing", "thing"}},
      {"a*?b", "", {"abb", "axb"}},
      {"a*?b*c", "", {"abxc"}},
      {"a?*b*c", "", {}},
      {"*", "bcdeghilmnoprstuxyz", {"a"}},
      {"?", "", {"a"}},
      {"*", "ABCGHIMNORSTUXZ", {}},  // the exclusion box is case-folded
      {"?at", "c", {}},              // 'c' words fit but are excluded
      {"zap", "", {"zap"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.pattern + "' excluding '" + c.exclude + "'");
    Words expected = c.expected.empty() ? Words{"No words found"} : c.expected;
    EXPECT_EQ(Search(c.pattern, c.exclude), expected);
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(SearchFixture, InvalidCharactersShowTheMessageOnce) {
  for (const char* bad : {"c4t", "c\x01t", "caf\xe9", "a.b", "a\x7f"}) {
    SCOPED_TRACE(bad);
    platform.messages.clear();
    platform.results = {"stale"};
    EXPECT_EQ(Search(bad), Words{});
    EXPECT_EQ(platform.messages,
              Words{"Words may contain only letters or '_ - / ? \"space\" or *' characters"});
  }
  EXPECT_TRUE(spy.offers.empty());
}

TEST_F(SearchFixture, EmptyPatternOnlyClearsTheList) {
  platform.results = {"stale"};
  EXPECT_EQ(Search("   \t "), Words{});
  EXPECT_EQ(Search(""), Words{});
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(spy.offers.empty());
}

TEST_F(SearchFixture, TheRequestIsKeptOnlyFromAValidPattern) {
  Search("c?t", "a");
  EXPECT_EQ(search.Request.Input.Exclude, "a");
  Search("c4t", "o");
  Search("", "u");
  EXPECT_EQ(search.Request.Input.Exclude, "a");
  Search("c?t", "x-Y!");
  EXPECT_EQ(search.Request.Input.Exclude, "x-Y!");
  // Its letters in either case; the other characters exclude nothing.
  const std::bitset<256> letters = ExcludedBytes::LettersOf("x-Y!");
  EXPECT_TRUE(letters.test('x'));
  EXPECT_TRUE(letters.test('y'));
  EXPECT_EQ(letters.count(), 2u);
}

TEST_F(SearchFixture, TheOfferGetsTheRewrittenPatternAndTheResults) {
  Search("C t");
  Search("c-t", "c");  // first letter excluded: all letters searched, nothing fits
  Search("*");
  EXPECT_EQ(spy.offers, (Words{"c?t with 3", "c?t with 0", "* with 16"}));
}

TEST_F(SearchFixture, NothingLoadedFindsNothingAndOffersNothing) {
  TDic empty("/nowhere/");
  WordSearch none(empty, platform, platform, &spy);
  platform.request.Input.Pattern = "c?t";
  none.DoSearch();
  EXPECT_EQ(platform.results, Words{"No words found"});
  EXPECT_TRUE(spy.offers.empty());
}

TEST_F(SearchFixture, PatternsLongerThan255Letters) {
  const std::string longWord(300, 'q');
  FillDictionary(dic, Words{std::string(44, 'q'), longWord});
  EXPECT_EQ(Search(longWord), Words{longWord});
  EXPECT_EQ(Search(std::string(299, 'q') + "?"), Words{longWord});
  EXPECT_EQ(Search(std::string(256, '?') + "*"), Words{longWord});
  EXPECT_EQ(Search(std::string(301, '?')), Words{"No words found"});
}

// Masks with known letters near the start, and exclusions, on generated
// lists with long shared starts: the walk passes over the words that begin
// as a word turned away for its start, and must find what a check of every
// word finds. Every third list is as a packer elsewhere may have spoilt it,
// some entries claiming more shared letters than the word before holds.
TEST(GeneratedLists, FindWhatACheckOfEveryWordFinds) {
  std::mt19937 rng(1224);
  for (int round = 0; round < 30; ++round) {
    Words words = testing::GeneratedWords(rng, 600);
    TDic dic("/nowhere/");
    if (round % 3 == 2 && !words.empty()) {
      std::vector<std::string> entries;
      std::string prev;
      for (const std::string& w : words) {
        entries.push_back(PackEntry(prev, w, false, false, false));
        if (rng() % 8 == 0) entries.back()[0] |= static_cast<char>(rng() % 16);
        prev = w;
      }
      StoreFiller filler(dic);
      for (const std::string& e : entries) filler.AddEntry(e);
      filler.Finish();
      // The words as the list defines them.
      testing::ReferenceStore reference(entries);
      words.clear();
      reference.StartRange('a', 0, 'z', UINT32_MAX);
      std::string word;
      bool a, f, c;
      while (reference.NextWord(word, a, f, c)) words.push_back(word);
      if (words.empty()) continue;
    } else {
      FillDictionary(dic, words);
    }
    FakePlatform platform;
    WordSearch search(dic, platform, platform);
    for (int q = 0; q < 30; ++q) {
      // A word's letters, some kept, the rest wildcards, maybe a star.
      std::string pattern = words[rng() % words.size()];
      for (char& c : pattern)
        if (rng() % 3 == 0) c = '?';
      if (q % 3 == 1) pattern.insert(pattern.begin() + rng() % (pattern.size() + 1), '*');
      if (q % 5 == 2) pattern = "*" + pattern.substr(pattern.size() / 2);
      std::string exclude;
      for (int e = rng() % 4; e > 0; --e) exclude += static_cast<char>('a' + rng() % 8);
      // A star's wildcards after it set no length; the search's bounds do.
      const auto known = static_cast<std::size_t>(std::count_if(
          pattern.begin(), pattern.end(), [](char c) { return c != '*'; }));
      const bool star = pattern.find('*') != std::string::npos;
      Words expected;
      for (const std::string& w : words)
        if ((star ? w.size() >= known : w.size() == known) && MatchesMask(w, pattern) &&
            w.find_first_of(exclude) == std::string::npos)
          expected.push_back(w);
      if (expected.empty()) expected = {"No words found"};
      platform.request.Input = {pattern, exclude, false, false, false};
      search.DoSearch();
      ASSERT_EQ(platform.results, expected) << pattern << " excluding " << exclude;
    }
  }
}

// A result list that takes its words as lines, in batches.
struct LineTakingView : SearchView {
  struct Lines : VectorResultList {
    bool TakesLines() const override { return true; }
    void AddLines(std::string_view lines, std::size_t count) override {
      ++batches;
      VectorResultList::AddLines(lines, count);
    }
    int batches = 0;
  } list;
  SearchRequest request;
  SearchRequest ReadRequest() override { return request; }
  ResultList& Results() override { return list; }
};

// More words than one batch of results holds, one of them longer than a
// batch, and capitalized ones: listed whole and in order, whether the
// walk hands every word on or only those of a mask with letters, to a list
// that takes them one by one or as lines.
TEST(ManyResults, ComeWholeAndInOrder) {
  std::vector<FlaggedWord> words;
  Words plain, shown;
  for (int i = 0; i < 20000; ++i) {
    std::string w = "w" + std::to_string(100000 + i);
    const bool caps = i % 7 == 0;
    words.push_back({w, false, false, caps});
    if (i == 10000) words.push_back({w + std::string(70000, 'x')});
  }
  for (const FlaggedWord& w : words) {
    if (!w.capitalized) plain.push_back(w.word);
    shown.push_back(w.capitalized ? "W" + w.word.substr(1) : w.word);
  }
  TDic dic("/nowhere/");
  FillDictionary(dic, words);
  for (const char* pattern : {"*", "w*"}) {
    SCOPED_TRACE(pattern);
    for (bool caps : {false, true}) {
      FakePlatform platform;
      WordSearch search(dic, platform, platform);
      platform.request.Input = {pattern, "", false, false, caps};
      search.DoSearch();
      EXPECT_EQ(platform.results, caps ? shown : plain);
      LineTakingView view;
      WordSearch toLines(dic, platform, view);
      view.request = platform.request;
      toLines.DoSearch();
      EXPECT_EQ(view.list.Items, caps ? shown : plain);
      if (pattern[0] == '*') {
        EXPECT_GE(view.list.batches, 3);
      }
    }
  }
}

TEST(CategoryFilter, FlagsAndOptions) {
  TDic dic("/nowhere/");
  FillDictionary(dic, std::vector<FlaggedWord>{
                          {"nato", true, false, false},      // abbreviation
                          {"naïve"},                         // plain, odd bytes
                          {"paris", false, false, true},     // capitalized
                          {"pas", true, true, false},        // abbreviation + foreign
                          {"pat"},
                          {"peso", false, true, true},       // foreign + capitalized
                      });
  struct Case {
    bool abbrevs, foreign, caps;
    Words expected;
  } cases[] = {
      {false, false, false, {"naïve", "pat"}},
      {true, false, false, {"nato", "naïve", "pas", "pat"}},
      {false, true, false, {"naïve", "pas", "pat", "Peso"}},
      {false, false, true, {"naïve", "Paris", "pat", "Peso"}},
      {true, true, true, {"nato", "naïve", "Paris", "pas", "pat", "Peso"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.abbrevs) + std::to_string(c.foreign) + std::to_string(c.caps));
    FakePlatform platform;
    WordSearch search(dic, platform, platform);
    platform.request.Input = {"*", "", c.abbrevs, c.foreign, c.caps};
    search.DoSearch();
    EXPECT_EQ(platform.results, c.expected);
  }
}

}  // namespace
}  // namespace lexoran
