#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <tuple>

#include "ClassPattern.h"
#include "FakePlatform.h"
#include "NearMisses.h"
#include "Search.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::FakePlatform;
using testing::FillDictionary;
using Words = std::vector<std::string>;

// A search that ran and matched nothing lists this one line. A refused pattern leaves the list
// empty instead, so the tests tell the two apart by comparing with this or with Words{}.
const Words kNothing{"No words found"};

// Notes each offer and adds nothing to the results, so the lists compared below hold the search's
// own words only.
struct OfferSpy : AnagramOffer {
  void OfferAnagrams(const std::string& pattern, ResultList&) override {
    offers.push_back(pattern);
  }
  // The prefix keeps the two kinds of offer apart in the one list.
  void OfferClassAnagrams(const ClassPattern& pattern, ResultList&) override {
    offers.push_back("classes " + pattern.Rewritten());
  }
  Words offers;
};

struct ClassFixture : ::testing::Test {
  ClassFixture() {
    Words words{"ab",   "abb",  "abxc",  "axb",   "bat",   "bing",  "cade",  "cage",
                "cake", "ciao", "cine",  "crane", "crate", "crime", "crone", "ding",
                "dog",  "fizz", "queue", "taxi",  "zap",   "zoo"};
    std::sort(words.begin(), words.end());
    FillDictionary(dic, words);
    platform.request.Options.UseClasses = true;
  }
  Words Search(const std::string& pattern, const std::string& exclude = "") {
    platform.request.Input.Pattern = pattern;
    platform.request.Input.Exclude = exclude;
    platform.messages.clear();
    search.DoSearch();
    return platform.results;
  }
  FakePlatform platform;
  TDic dic{"/nowhere/"};
  OfferSpy spy;
  WordSearch search{dic, platform, platform, &spy};
};

TEST_F(ClassFixture, ClassesStandForOneLetterEach) {
  struct Case {
    const char* pattern;
    const char* exclude;
    Words expected;
  } cases[] = {
      {"c@#e", "", {"cade", "cage", "cake", "cine"}},
      {"C@#E", "", {"cade", "cage", "cake", "cine"}},
      {"c[a-e]?e", "", {"cade", "cage", "cake"}},
      {"c[!a]?e", "", {"cine"}},
      {"c[^a]?e", "", {"cine"}},
      {"c[ia]??", "", {"cade", "cage", "cake", "ciao", "cine"}},
      {"[bd]ing", "", {"bing", "ding"}},
      {"[bd]ing", "d", {"bing"}},        // the excluded letters still hold
      {"[bd]ing", "bd", {}},             // every letter of the first class excluded
      {"[xz]*", "", {"zap", "zoo"}},     // the range opens at the class's letters
      {"*@", "", {"cade", "cage", "cake", "ciao", "cine", "crane", "crate", "crime",
                  "crone", "queue", "taxi", "zoo"}},
      {"a*?[bc]", "", {"abb", "abxc", "axb"}},  // the '?' after '*' adds only a letter's length
      {"a*?b", "", {"abb", "axb"}},             // plain, as the plain walk
      {"*[xz]@#", "", {"zap"}},
      {"*[xz]?", "", {"abxc", "axb", "fizz", "taxi"}},  // the scarcest position is looked at first
      {"[xz]*@", "", {"zoo"}},                  // ... also before the '*'
      {"*[xz]@#", "z", {}},
      {"*[xz]", "", {"fizz"}},
      {"*[xz]???", "", {}},                      // longer than the words the class is in
      {"[!abc]*", "", {"ding", "dog", "fizz", "queue", "taxi", "zap", "zoo"}},
      {"??[x]?", "", {"abxc", "taxi"}},          // no '*': the length exactly
      {"#@#", "", {"bat", "dog", "zap"}},
      {"?#", "", {"ab"}},
      {"[a-a]b", "", {"ab"}},
      {"c/ e", "", {"cade", "cage", "cake", "cine"}},  // each stand-in for a letter
      {"c-_e", "", {"cade", "cage", "cake", "cine"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.pattern + "' excluding '" + c.exclude + "'");
    EXPECT_EQ(Search(c.pattern, c.exclude), c.expected.empty() ? kNothing : c.expected);
    EXPECT_TRUE(platform.messages.empty());
  }
}

TEST_F(ClassFixture, BadClassesNameTheFaultAndWhere) {
  struct Case {
    const char* pattern;
    std::string message;
  } cases[] = {
      {"[]", "The letter class \"[]\" at position 1 is empty"},
      {"c[!]t", "The letter class \"[!]\" at position 2 is empty"},
      {"c[^]", "The letter class \"[^]\" at position 2 is empty"},
      {"c[abt", "The '[' at position 2 has no closing ']'"},
      // Counted in the pattern as typed, the blanks before it too.
      {"  [ab", "The '[' at position 3 has no closing ']'"},
      {"\t c] ", "The ']' at position 4 closes no letter class"},
      {"ca]t", "The ']' at position 3 closes no letter class"},
      {"?[!a-z]", "The letter class \"[!a-z]\" at position 2 can match no letter"},
      {"[e-a]", "The range \"e-a\" in the letter class at position 1 runs backwards"},
      {"[a?]",
       "The letter class \"[a?]\" at position 1 may hold only letters and ranges such as a-e, "
       "after a '!' or '^' that negates it"},
      {"[a-]", "The letter class \"[a-]\" at position 1 may hold only letters and ranges such "
               "as a-e, after a '!' or '^' that negates it"},
      {"c4t", kInvalidClassPatternMessage},
      {"a!b", kInvalidClassPatternMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    platform.results = {"stale"};
    EXPECT_EQ(Search(c.pattern), Words{});
    EXPECT_EQ(platform.messages, Words{c.message});
  }
  EXPECT_TRUE(spy.offers.empty());
}

TEST_F(ClassFixture, WithoutTheOptionClassesAreInvalidCharactersAsBefore) {
  platform.request.Options.UseClasses = false;
  for (const char* pattern : {"c@#e", "[ab]", "a]", "#"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(Search(pattern), Words{});
    EXPECT_EQ(platform.messages, Words{kInvalidPatternMessage});
  }
}

TEST_F(ClassFixture, APatternWithClassesGetsTheOfferForClasses) {
  Search("zq?x");
  Search("zq[ab]?");
  EXPECT_EQ(spy.offers, (Words{"zq?x", "classes zq??"}));
}

TEST_F(ClassFixture, IncludedLettersAndLengths) {
  platform.request.Options.UseClasses = false;
  struct Case {
    const char* pattern;
    const char* include;
    std::uint32_t min, max;
    Words expected;
  } cases[] = {
      {"?????", "re", 0, UINT32_MAX, {"crane", "crate", "crime", "crone"}},
      {"?????", "RE", 0, UINT32_MAX, {"crane", "crate", "crime", "crone"}},
      {"*", "ee", 0, UINT32_MAX, {"queue"}},  // as often as listed
      {"*", "zz", 0, UINT32_MAX, {"fizz"}},
      {"*", "z", 0, UINT32_MAX, {"fizz", "zap", "zoo"}},
      {"*", "q-u!", 0, UINT32_MAX, {"queue"}},  // what is not a letter is passed over
      {"c*", "", 0, 4, {"cade", "cage", "cake", "ciao", "cine"}},
      {"*", "", 5, 5, {"crane", "crate", "crime", "crone", "queue"}},
      {"c*", "", 6, UINT32_MAX, {}},
      {"c???", "", 5, UINT32_MAX, {}},  // the pattern's own length stays
      {"*", "", 4, 3, {}},
      {"c*", "a", 0, 4, {"cade", "cage", "cake", "ciao"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " including " + c.include);
    platform.request.Options.Include = c.include;
    platform.request.Options.MinLength = c.min;
    platform.request.Options.MaxLength = c.max;
    EXPECT_EQ(Search(c.pattern), c.expected.empty() ? kNothing : c.expected);
  }
  platform.request.Options.MinLength = 0;
  platform.request.Options.MaxLength = UINT32_MAX;
  platform.request.Options.Include = "zz";
  EXPECT_EQ(Search("f[i]zz"), Words{});  // the limits keep the plain pattern's characters
  EXPECT_EQ(platform.messages, Words{kInvalidPatternMessage});
  platform.request.Options.UseClasses = true;
  EXPECT_EQ(Search("f[i]?z"), Words{"fizz"});
}

TEST_F(ClassFixture, NearMissesAreListedByTheFreedPosition) {
  platform.request.Options.SuggestNear = true;
  EXPECT_EQ(Search("crome"),
            (Words{"No words found", "Letter 3 changed:", "crime", "Letter 4 changed:", "crone"}));
  // Classes, the excluded letters and '*' too.
  EXPECT_EQ(Search("cr[ou]#e", "n"),
            (Words{"No words found", "Letter 3 changed:", "crate", "crime"}));
  EXPECT_EQ(Search("z*g"), (Words{"No words found", "Letter 1 changed:", "bing", "ding", "dog",
                                  "Letter 2 changed:", "zap", "zoo"}));
  EXPECT_EQ(Search("a*x"),
            (Words{"No words found", "Letter 2 changed:", "ab", "abb", "abxc", "axb"}));
  EXPECT_EQ(Search("zzzzz"), kNothing);
  EXPECT_EQ(Search("cake"), Words{"cake"});
  platform.request.Options.SuggestNear = false;
  EXPECT_EQ(Search("crome"), kNothing);
}

// A packed file may hold a capital inside a word: the pattern takes it for
// its letter, and so do the letters that must occur.
TEST(ClassReference, ACapitalInsideAStoredWordIsItsLetter) {
  FakePlatform platform;
  TDic dic("/nowhere/");
  FillDictionary(dic, Words{"aDd", "cat"});
  WordSearch search(dic, platform, platform);
  platform.request.Options.Include = "dd";
  for (const char* pattern : {"*", "a?d", "?d?"}) {
    platform.request.Input.Pattern = pattern;
    search.DoSearch();
    EXPECT_EQ(platform.results, Words{"aDd"}) << pattern;
  }
}

// The rules in a second form: the pattern as a regular expression, each
// '?' that follows a '*' in its stretch dropped, and the pattern's length
// as the least length.
struct Reference {
  explicit Reference(const std::string& pattern);
  // The length test makes up for each dropped '?': "a*?b" becomes "a.*b", which "ab" matches, but
  // n is 3 and so "ab" is turned away.
  bool operator()(const std::string& word) const {
    return word.size() >= n && std::regex_match(word, regex);
  }
  std::size_t n = 0;
  std::regex regex;
};

// Expects a well-formed pattern, with each '[' closed and something inside, as the pieces drawn
// below are. There is no check for anything else.
Reference::Reference(const std::string& pattern) {
  std::string regex;
  bool afterStar = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      regex += ".*";
      afterStar = true;
      continue;
    }
    // Counts everything but '*', which has already gone on to the next character. A class counts
    // once, because the index jumps to its ']'.
    ++n;
    // The flag stays up over several '?' in a row and falls at the next letter or class. A dropped
    // '?' may be made up anywhere in the word: "a*?b*c" takes "abxc", whose four letters reach n
    // although nothing stands between a and b.
    if (c == '?') {
      if (!afterStar) regex += '.';
      continue;
    }
    afterStar = false;
    if (c == '@') regex += "[aeiou]";
    else if (c == '#') regex += "[b-df-hj-np-tv-z]";
    else if (c == '[') {
      const std::size_t close = pattern.find(']', i);
      std::string body = pattern.substr(i + 1, close - i - 1);
      // The regular expression negates with '^' only, so "[!a]" turns into "[^a]".
      if (body[0] == '!') body[0] = '^';
      regex += "[" + body + "]";
      i = close;
    } else regex += c;
  }
  // The local string hides the member of the same name, hence the explicit this.
  this->regex = std::regex(regex);
}

// Random sorted words over `letters`, a quarter of them capitalized.
std::vector<testing::FlaggedWord> RandomWords(std::mt19937& rng, const std::string& letters,
                                              int count, std::size_t shortest,
                                              std::size_t longest) {
  Words words;
  for (int i = 0; i < count; ++i) {
    std::string w(shortest + rng() % (longest - shortest + 1), 'a');
    for (char& c : w) c = letters[rng() % letters.size()];
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::vector<testing::FlaggedWord> flagged;
  for (const std::string& w : words) flagged.push_back({w, false, false, rng() % 4 == 0});
  return flagged;
}

std::string Shown(const testing::FlaggedWord& w) {
  std::string shown = w.word;
  if (w.capitalized) shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
  return shown;
}

// 'u' is a vowel and 'y' is not; both are letters a class names by hand.
TEST(ClassReference, RandomPatternsAndWordsAgree) {
  std::mt19937 rng(2312);
  const std::string letters = "abceiuy";
  const Words pieces{"a", "b", "e", "u", "y", "?", "*", "@", "#", "[ab]", "[!a]", "[^ce]",
                     "[b-e]", "[ac-e]", "[t-y]"};
  for (int round = 0; round < 20; ++round) {
    const std::vector<testing::FlaggedWord> words = RandomWords(rng, letters, 160, 1, 6);
    FakePlatform platform;
    platform.request.Options.UseClasses = true;
    TDic dic("/nowhere/");
    FillDictionary(dic, words);
    WordSearch search(dic, platform, platform);
    for (int p = 0; p < 60; ++p) {
      std::string pattern;
      for (int k = 1 + rng() % 5; k > 0; --k) pattern += pieces[rng() % pieces.size()];
      const std::string exclude =
          rng() % 3 ? "" : std::string(1, letters[rng() % letters.size()]);
      Words expected;
      const Reference fits(pattern);
      for (const auto& w : words)
        if (fits(w.word) && (exclude.empty() || w.word.find(exclude) == std::string::npos))
          expected.push_back(Shown(w));
      platform.request.Input = {pattern, exclude, false, false, true};
      search.DoSearch();
      ASSERT_EQ(platform.results, expected.empty() ? kNothing : expected)
          << pattern << " excluding " << exclude;
    }
  }
}

// A plain pattern sent down the path of classes by a limit that holds for
// every word finds what the plain search finds.
TEST(ClassReference, PlainPatternsFindTheSameOnBothPaths) {
  std::mt19937 rng(77);
  Words words;
  for (int i = 0; i < 400; ++i) {
    std::string w(1 + rng() % 8, 'a');
    for (char& c : w) c = "abcd"[rng() % 4];
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  FakePlatform platform;
  TDic dic("/nowhere/");
  FillDictionary(dic, words);
  OfferSpy spy;
  WordSearch search(dic, platform, platform, &spy);
  for (int p = 0; p < 300; ++p) {
    std::string pattern;
    for (int k = 1 + rng() % 7; k > 0; --k) pattern += "abcd??*-"[rng() % 8];
    platform.request.Input = {pattern, rng() % 4 ? "" : "c", false, false, false};
    // A longest length no word nor candidate reaches (a shortest one would
    // rule out the offer of a pattern of stars alone).
    platform.request.Options.MaxLength = UINT32_MAX;
    search.DoSearch();
    const Words plain = platform.results;
    platform.request.Options.MaxLength = 1000;
    search.DoSearch();
    ASSERT_EQ(platform.results, plain) << pattern;
  }
  for (std::size_t i = 0; i + 1 < spy.offers.size(); i += 2)
    EXPECT_EQ(spy.offers[i], spy.offers[i + 1]);
}

// Near misses against freeing each position by hand and searching again.
TEST(NearMissReference, FreeingEachPositionByHand) {
  std::mt19937 rng(4);
  FakePlatform platform;
  platform.request.Options.UseClasses = true;
  TDic dic("/nowhere/");
  FillDictionary(dic, RandomWords(rng, "abcdeuy", 300, 2, 6));
  WordSearch search(dic, platform, platform);
  const Words pieces{"a", "b", "c", "d", "e", "u", "y", "?", "*", "@", "[bc]"};
  int checked = 0;
  for (int p = 0; p < 400; ++p) {
    Words tokens;
    for (int k = 2 + rng() % 5; k > 0; --k) tokens.push_back(pieces[rng() % pieces.size()]);
    std::string pattern;
    for (const auto& t : tokens) pattern += t;
    platform.request.Input = {pattern, "", false, false, true};
    search.DoSearch();
    if (platform.results != kNothing) continue;
    ++checked;
    Words expected;
    for (std::size_t i = 0, position = 0; i < tokens.size(); ++i) {
      if (tokens[i] == "*") continue;
      ++position;
      if (tokens[i] == "?") continue;
      std::string freed;
      for (std::size_t j = 0; j < tokens.size(); ++j) freed += j == i ? "?" : tokens[j];
      platform.request.Input.Pattern = freed;
      search.DoSearch();
      if (platform.results == kNothing) continue;
      expected.push_back(std::to_string(position));
      expected.insert(expected.end(), platform.results.begin(), platform.results.end());
    }
    platform.request.Input.Pattern = pattern;
    search.DoSearch();
    Words got;
    for (const NearMissGroup& g : search.NearMisses()) {
      got.push_back(std::to_string(g.position));
      got.insert(got.end(), g.words.begin(), g.words.end());
    }
    ASSERT_EQ(got, expected) << pattern;
  }
  EXPECT_GT(checked, 50);
}

// A pattern with '*' frees each known letter in a matcher of its own, as
// long as the pattern: up to 2^22 positions in all, and none past that. The
// '?' is no known letter and frees nothing.
TEST(NearMissReference, LongPatternsEitherSideOfTheCap) {
  for (const std::size_t n : {2047u, 2048u}) {
    SCOPED_TRACE(n);
    std::string word = "x" + std::string(n, 'a');
    word[n / 2] = 'b';
    FakePlatform platform;
    TDic dic("/nowhere/");
    FillDictionary(dic, Words{word});
    WordSearch search(dic, platform, platform);
    platform.request.Input.Pattern = "*?" + std::string(n, 'a');
    platform.request.Options.SuggestNear = true;
    search.DoSearch();
    if (n * (n + 2) <= std::size_t{1} << 22)
      EXPECT_EQ(platform.results,
                (Words{"No words found", "Letter " + std::to_string(n / 2 + 1) + " changed:", word}));
    else
      EXPECT_EQ(platform.results, kNothing);
  }
}

// Long words make each word's test dear: the search stops within a budget
// of letter checks and says so, keeping what it found by then.
TEST(NearMissReference, LongWordsStopWithinTheBudget) {
  TDic dic("/nowhere/");
  FillDictionary(dic, Words{"cbd", "ebf", "gbh"});
  const auto shortPattern = ClassPattern::Parse("*ab*", false);
  ASSERT_TRUE(shortPattern);
  bool complete = false;
  // Each of the three words costs 18 checks at most: two fit in 40.
  for (const auto& [budget, found, all] :
       {std::tuple{std::uint64_t{54}, Words{"cbd", "ebf", "gbh"}, true},
        std::tuple{std::uint64_t{40}, Words{"cbd", "ebf"}, false}}) {
    const auto groups = FindNearMisses(dic, *shortPattern, WordFilter{}, complete, budget);
    ASSERT_EQ(groups.size(), 1u) << budget;
    EXPECT_EQ(groups[0].words, found);
    EXPECT_EQ(complete, all);
  }

  // Ten words of 4,000 letters, each place of the stretch between the stars
  // tried for each of 1,000 letters freed: the window and the command line
  // are told it stopped, and whether it had found any. A near miss of
  // 1,001 letters costs little and comes first.
  Words longWords;
  for (char last = 'c'; last < 'm'; ++last) longWords.push_back(std::string(3999, 'c') + last);
  const std::string shortMiss = std::string(1000, 'c') + 'b';
  for (const auto& [words, listed, message] :
       {std::tuple{longWords, kNothing, kNearMissesStoppedBeforeAny},
        std::tuple{Words{shortMiss}, Words{"No words found", "Letter 1 changed:", shortMiss},
                   kNearMissesStopped}}) {
    Words all = words;
    if (words != longWords) all.insert(all.end(), longWords.begin(), longWords.end());
    TDic longDic("/nowhere/");
    FillDictionary(longDic, all);
    FakePlatform platform;
    WordSearch search(longDic, platform, platform);
    platform.request.Input.Pattern = "*a" + std::string(999, 'c') + "b*";
    platform.request.Options.SuggestNear = true;
    search.DoSearch();
    EXPECT_EQ(platform.messages, Words{message});
    EXPECT_EQ(platform.results, listed);
  }
}

}  // namespace
}  // namespace lexoran
