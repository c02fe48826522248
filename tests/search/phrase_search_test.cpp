/*
 * Checks searches that list phrases along with words, the phrases coming from a ".phrases" file
 * beside the dictionary. The fixture fills the words in memory, writes the phrase file and turns
 * the option on; Search sets a pattern, runs DoSearch and returns what the platform was given. The
 * broadest test compares those results with ReferenceFits, a slow check of every phrase against
 * the parsed pattern. The others pin the order of the mixed list, reloading, near misses and the
 * parser's error messages. Other request fields stay as set between calls within a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "FakePlatform.h"
#include "PhraseSearch.h"
#include "Search.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::FakePlatform;
using testing::FillDictionary;
using testing::TempDir;
using Words = std::vector<std::string>;

// Words and phrases that share letters, breaks and starts, so that shape,
// case, merge order and every wildcard tell.
const std::vector<testing::FlaggedWord> kWords{
    {"cake"}, {"new"}, {"newyork"}, {"pie"}, {"piece"}, {"pieceofcake"}, {"red"}, {"york"}};
// Each record holds the text, its flags and its level. The rows are not in list order, so a test
// that needs the order sorts a copy by the phrases' letters.
const std::vector<PhraseRecord> kPhrases{
    {"piece of cake", 0, 20}, {"red herring", 0, 35},      {"New York", kCapitalizedBit, 10},
    {"new look", 0, 50},      {"x-ray", 0, 35},            {"pie-eyed", 0, 60},
    {"red-eye", 0, 40},       {"Red Sea", kCapitalizedBit, 30}, {"rock and roll", 0, 25},
    {"new wave", kForeignBit, 45}, {"a la mode", 0, 70},   {"give up", 0, 15}};

struct PhraseFixture : ::testing::Test {
  // The words are filled in without loading a file, so FileName is set by hand: the phrases are
  // looked up as that name plus ".phrases". It must be set before the first search, which reads
  // them.
  PhraseFixture() {
    FillDictionary(dic, kWords);
    dic.FileName = dir.Path() + "Full.Dic";
    dir.Write("Full.Dic.phrases", EncodePhrases(kPhrases, true, 60));
    platform.request.Options.UsePhrases = true;
  }
  // Clears old messages but leaves filters, levels and options alone, so a test's settings hold
  // until it changes them.
  Words Search(const std::string& pattern) {
    platform.request.Input.Pattern = pattern;
    platform.messages.clear();
    search.DoSearch();
    return platform.results;
  }
  TempDir dir;
  FakePlatform platform;
  TDic dic{"/nowhere/"};
  WordSearch search{dic, platform, platform};
};

// The plain rules, written out: a phrase fits when its letters fit the
// pattern's letters, each of its words fits the pattern's word there, and
// its shape is the enumeration's.
struct Query {
  std::string letters;                // '?' and '*' and letters
  std::vector<std::string> words;     // empty: no breaks
  // One entry for each word: its letter count, and whether a hyphen rather than a space follows
  // it. Empty means the shape is free.
  std::vector<PhraseWord> enumeration;
};

// Splits at each space or hyphen and folds case, so "pie-eyed" gives "pie" and "eyed". The kind of
// break is lost here, which is why the enumeration check goes back to the text.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words(1);
  for (char c : text) {
    if (c == ' ' || c == '-') words.emplace_back();
    else words.back() += LowerCase(c);
  }
  return words;
}

bool ReferenceFits(const PhraseRecord& p, const Query& q, const std::string& exclude,
                   const std::string& include, std::uint32_t minLength, std::uint32_t maxLength,
                   bool caps, bool foreign) {
  const std::uint8_t allowed = (caps ? kCapitalizedBit : 0) | (foreign ? kForeignBit : 0);
  // A phrase without flags passes. A flagged one needs just one of its flags allowed, so "New
  // York" shows with caps on even when foreign is off.
  if (p.flags != 0 && (p.flags & allowed) == 0) return false;
  const std::string letters = PhraseLetters(p.text);
  if (!MatchesMask(letters, q.letters)) return false;
  if (letters.size() < minLength || letters.size() > maxLength) return false;
  for (char c : exclude)
    if (letters.find(c) != std::string::npos) return false;
  // Repeated letters count: "rr" asks for at least two r's, which "rock and roll" has and
  // "red-eye" has not.
  for (char c : include)
    if (std::count(letters.begin(), letters.end(), c) < std::count(include.begin(), include.end(), c))
      return false;
  const std::vector<std::string> words = WordsOf(p.text);
  if (!q.words.empty()) {
    if (words.size() != q.words.size()) return false;
    for (std::size_t i = 0; i < words.size(); ++i)
      if (!MatchesMask(words[i], q.words[i])) return false;
  }
  if (!q.enumeration.empty()) {
    if (words.size() != q.enumeration.size()) return false;
    std::size_t at = 0;
    // `at` follows the text itself, breaks included. In "pie-eyed" it stands at 3, on the hyphen,
    // after the first word, then steps to 4 where "eyed" starts. The last word has no break after
    // it, so none is looked up there.
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].size() != q.enumeration[i].letters) return false;
      at += words[i].size();
      if (i + 1 < words.size() && (p.text[at] == '-') != q.enumeration[i].hyphen) return false;
      ++at;
    }
  }
  return true;
}

std::string Shown(const PhraseRecord& p) {
  std::string s = p.text;
  if (p.flags & kCapitalizedBit) s[0] = UpperCase(s[0]);
  return s;
}

// A pattern for `text`'s letters with some known, as the search reads it.
std::string Blur(const std::string& text, std::mt19937& rng, bool stars) {
  std::string out;
  for (char c : text) {
    // Of eight draws, 0 to 2 keep the letter, 3 to 5 give one of the single-letter wildcards, 6
    // gives '*' if stars are allowed, and the rest give '?'. A break becomes a space whatever is
    // drawn, so the words keep their places.
    const unsigned r = rng() % 8;
    if (c == ' ' || c == '-') out += ' ';
    else if (r < 3) out += LowerCase(c);
    else if (r < 6) out += "?_/"[rng() % 3];
    else if (stars && r == 6) out += '*';
    else out += '?';
  }
  return out;
}

TEST_F(PhraseFixture, MatchesTheReferenceForEveryWildcardBreakAndEnumeration) {
  std::mt19937 rng(29);
  std::vector<std::string> patterns{"*", "p*", "*e", "?e? ?o?k", "(3,4)", "(5,2,4)", "(1-3)",
                                    "(3-3)", "(4,3)", "??????? (3,4)", "n??y??? (3,4)", "* *",
                                    "r* *", "*-*", "???", "(3,3)", "*e*e*"};
  for (const PhraseRecord& p : kPhrases) {
    std::string enumeration = "(";
    for (const std::string& w : WordsOf(p.text)) enumeration += std::to_string(w.size()) + ",";
    // Overwrites the last comma: "give up" builds "(4,2," and ends as "(4,2)". Hyphenated phrases
    // get commas too, so "pie-eyed" yields (3,4), which fits "new look" but not "pie-eyed" itself.
    enumeration.back() = ')';
    for (int k = 0; k < 6; ++k) {
      std::string blurred = Blur(p.text, rng, k % 2 == 1);
      patterns.push_back(blurred);
      std::string joined = blurred;
      std::erase(joined, ' ');
      patterns.push_back(joined);
      // Even rounds hold no '*', so the joined letters number exactly what the enumeration adds up
      // to; the parser turns down a pattern with more.
      if (k % 2 == 0) patterns.push_back(joined + " " + enumeration);
    }
  }
  struct Filters {
    std::string exclude, include;
    std::uint32_t minLength = 0, maxLength = UINT32_MAX;
    bool caps = false, foreign = false;
  } filters[] = {{}, {"", "", 0, UINT32_MAX, true, true}, {"e", ""}, {"", "rr", 0, UINT32_MAX, true},
                 {"", "", 7, 9, true}};
  for (const Filters& f : filters) {
    platform.request.Input.Exclude = f.exclude;
    platform.request.Input.UseCaps = f.caps;
    platform.request.Input.UseForeign = f.foreign;
    platform.request.Options.Include = f.include;
    platform.request.Options.MinLength = f.minLength;
    platform.request.Options.MaxLength = f.maxLength;
    for (const std::string& pattern : patterns) {
      SCOPED_TRACE(pattern + " exclude " + f.exclude + " include " + f.include);
      // The reference takes its letters, words and enumeration from the real parser, so this test
      // checks the matching and not the parsing, which has its own test below.
      const Result<PhrasePattern> parsed = ParsePhrasePattern(pattern);
      ASSERT_TRUE(parsed) << parsed.Error();
      Query q{parsed->letters, parsed->words, parsed->enumeration};
      // Brings every single-letter wildcard to '?', the form the reference hands to MatchesMask.
      for (char& c : q.letters)
        if (c != '*' && !IsLowerLetter(c)) c = '?';
      for (std::string& w : q.words)
        for (char& c : w)
          if (c != '*' && !IsLowerLetter(c)) c = '?';
      Words expected;
      // The search lists phrases by their letters with the breaks left out, so "new look" comes
      // before "New York". No two phrases here share all their letters, so the order is fixed.
      std::vector<PhraseRecord> sorted = kPhrases;
      std::sort(sorted.begin(), sorted.end(), [](const PhraseRecord& x, const PhraseRecord& y) {
        return PhraseLetters(x.text) < PhraseLetters(y.text);
      });
      for (const PhraseRecord& p : sorted)
        if (ReferenceFits(p, q, f.exclude, f.include, f.minLength, f.maxLength, f.caps, f.foreign))
          expected.push_back(Shown(p));
      Words phrases;
      // The dictionary's words hold no break, so a space or hyphen marks a phrase. The line for an
      // empty result has spaces as well and must be left out by name.
      for (const std::string& item : Search(pattern))
        if (item != kNoWordsFound && item.find_first_of(" -") != std::string::npos)
          phrases.push_back(item);
      EXPECT_EQ(phrases, expected);
      EXPECT_EQ(platform.messages, Words{});
    }
  }
}

TEST_F(PhraseFixture, WordsAndPhrasesComeInOneOrderUnlessTheShapeIsGiven) {
  platform.request.Input.UseCaps = true;
  // "pieceofcake" and "piece of cake" have the same letters, and the word goes first. "pie-eyed"
  // follows because its fourth letter, e, comes after c.
  EXPECT_EQ(Search("p*"), (Words{"pie", "piece", "pieceofcake", "piece of cake", "pie-eyed"}));
  EXPECT_EQ(Search("new*"), (Words{"new", "new look", "newyork", "New York"}));
  EXPECT_EQ(Search("??????? (3,4)"), (Words{"new look", "New York"}));
  EXPECT_EQ(Search("(7)"), Words{"newyork"});  // one word: a word's length
  EXPECT_EQ(Search("(2,3)"), Words{"No words found"});
  // By level, a phrase at its own.
  platform.request.Input.CommonFirst = true;
  // "new look", at level 50, stays between "new" and "newyork", so words without a level of their
  // own rank with it.
  EXPECT_EQ(Search("new*"), (Words{"New York", "new", "new look", "newyork"}));
  platform.request.Input.CommonFirst = false;
  platform.request.Input.MaxLevel = 40;
  // The word "red" fits the pattern but is gone, since its middle level is above 40. "red-eye", at
  // exactly 40, stays.
  EXPECT_EQ(Search("r*"), (Words{"red-eye", "red herring", "Red Sea", "rock and roll"}));
}

// As when pack writes a dictionary and its phrases over in place and the
// window loads it again: the phrases are the new file's.
TEST_F(PhraseFixture, EachLoadReadsThePhrasesAgainEvenOfTheSameFile) {
  const std::string file = dir.Write("Full.Dic", "cake\nnew\npie\nred\nyork\n");
  dic.Load(file);
  ASSERT_TRUE(dic.Loaded);
  EXPECT_EQ(Search("x*"), Words{"x-ray"});
  dir.Write("Full.Dic.phrases", EncodePhrases({{"x factor", 0, 30}}, true, 60));
  EXPECT_EQ(Search("x*"), Words{"x-ray"});  // read once a load
  dic.Load(file);
  EXPECT_EQ(Search("x*"), Words{"x factor"});
}

TEST_F(PhraseFixture, WithoutTheOptionNothingChanges) {
  platform.request.Options.UsePhrases = false;
  EXPECT_EQ(Search("p*"), (Words{"pie", "piece", "pieceofcake"}));
  EXPECT_EQ(Search("ne york"), Words{"newyork"});  // a space is one letter
  // Without phrases the brackets and digits are invalid characters, so the list is empty and the
  // usual message appears.
  EXPECT_EQ(Search("(3,4)"), Words{});
  EXPECT_EQ(platform.messages, Words{kInvalidPatternMessage});
}

// No case has an exact fit, so a group follows for a freed letter that finds something. Positions
// count letters and pass over breaks: in "new yorx" the x is letter 7, though it is the eighth
// character.
TEST_F(PhraseFixture, NearMissesTakePhrasesAmongTheWords) {
  platform.request.Options.SuggestNear = true;
  platform.request.Input.UseCaps = true;
  const struct {
    const char* pattern;
    Words listed;
  } cases[] = {
      // Words and phrases of one freed letter in one order.
      {"pieceofcakx", {"No words found", "Letter 11 changed:", "pieceofcake", "piece of cake"}},
      // Breaks and enumerations free a letter of the phrase, and keep its shape.
      {"xed herring", {"No words found", "Letter 1 changed:", "red herring"}},
      {"new yorx (3,4)", {"No words found", "Letter 7 changed:", "New York"}},
      {"n?? ?o?x", {"No words found", "Letter 7 changed:", "new look", "New York"}},
      {"n?w-york", {"No words found"}},  // the hyphen is one letter unshaped: 8 letters
      {"r?? s?x", {"No words found", "Letter 6 changed:", "Red Sea"}},
      // A '*' counts for no position.
      {"x*ring", {"No words found", "Letter 1 changed:", "red herring"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Search(c.pattern), c.listed);
  }
  // By level, within each group.
  platform.request.Input.CommonFirst = true;
  // New York, at level 10, now goes ahead of "new look" at 50; the heading keeps its place above
  // them.
  EXPECT_EQ(Search("n?? ?o?x"), (Words{"No words found", "Letter 7 changed:", "New York",
                                       "new look"}));
}

TEST_F(PhraseFixture, FindPhrasesListsAnEnumerationsPhrasesForAnotherCommand) {
  const PhraseStore& store = search.PhraseSource().For(dic);
  // Flags do not filter here: "new wave" is foreign and "New York" capitalized, and both are
  // listed though the request allows neither.
  EXPECT_EQ(*FindPhrases(store, "(3,4)"), (Words{"new look", "new wave", "New York"}));
  EXPECT_EQ(*FindPhrases(store, "Red ??? (3,3)"), Words{"Red Sea"});
  // The mistake comes back as the result's error for the caller to show.
  const Result<Words> mistaken = FindPhrases(store, "(3,4");
  ASSERT_FALSE(mistaken);
  EXPECT_EQ(mistaken.Error(), "The enumeration is not closed: ')' is missing");
}

TEST(PhrasePatternTest, AMistakenEnumerationIsNamed) {
  const struct {
    const char* pattern;
    const char* message;
  } cases[] = {
      {"(3,4", "The enumeration is not closed: ')' is missing"},
      {"???? 3,4)", "The enumeration has no '(' before its ')'"},
      {")3,4(", "The enumeration has no '(' before its ')'"},
      {"(3,4)?", "Nothing may follow the enumeration's ')'"},
      {"()", "The enumeration is empty: give the words' lengths, such as (3,4)"},
      {"( )", "The enumeration is empty: give the words' lengths, such as (3,4)"},
      {"(3,0)", "The enumeration (3,0) has a word of no letters"},
      {"(0)", "The enumeration (0) has a word of no letters"},
      {"(3,,4)", "A length is missing in the enumeration (3,,4)"},
      {"(3,)", "A length is missing in the enumeration (3,)"},
      {"(-3)", "A length is missing in the enumeration (-3)"},
      {"(3,a)", "The enumeration (3,a) may hold only lengths and ',' or '-' between them"},
      {"(3 4)", "The enumeration (3 4) may hold only lengths and ',' or '-' between them"},
      {"(3,(4)", "The enumeration holds a second '('"},
      {"(3,100)", "The enumeration (3,100) has a word longer than 99 letters"},
      {"(99999999999999999999)",
       "The enumeration (99999999999999999999) has a word longer than 99 letters"},
      {"???????? (3,4)", "The enumeration (3,4) counts 7 letters, but the pattern has 8"},
      {"?????????*? (3,4)", "The enumeration (3,4) counts 7 letters, but the pattern has at least 10"},
      {"?? ??? ?? (3,4)", "The pattern has 3 words, but the enumeration (3,4) has 2"},
      {"???? ??? (3,4)", "Word 1 of the pattern has 4 letters, but the enumeration (3,4) gives it 3"},
      {"????* ?? (3,4)",
       "Word 1 of the pattern has at least 4 letters, but the enumeration (3,4) gives it 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const Result<PhrasePattern> parsed = ParsePhrasePattern(c.pattern);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.Error(), c.message);
  }
  // Forms that mean one shape.
  for (const char* same : {"?e? ?o?k", "??????? (3,4)", "n??y??? (3,4)", "(3,4)", "(3, 4)", "?e?  ?o?k"}) {
    SCOPED_TRACE(same);
    const auto p = ParsePhrasePattern(same);
    ASSERT_TRUE(p) << p.Error();
    EXPECT_TRUE(p->Shaped());
    // Breaks are not letters, and a double space is one break, so "?e?  ?o?k" still has 3 + 4 = 7.
    // An enumeration alone supplies its seven letters itself.
    EXPECT_EQ(p->letters.size(), 7u);
  }
}

}  // namespace
}  // namespace lexoran
