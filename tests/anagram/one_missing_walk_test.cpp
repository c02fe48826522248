// The one-walk search of FindWithOneMissing, and the candidate-by-candidate
// search of SearchCandidate, against the literal walk in AnagramReference.h.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "AnagramReference.h"
#include "Letters.h"
#include "StoreFiller.h"
#include "TestFiles.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

using testing::FillDictionary;
using testing::FlaggedWord;
using Words = std::vector<std::string>;

// Raw entries, as a packed file made elsewhere may hold them.
void FillRaw(TDic& dic, const Words& entries) {
  StoreFiller filler(dic);
  for (const auto& e : entries) filler.AddEntry(e);
  filler.Finish();
}

Words OneWalk(TDic& dic, const std::string& pattern) {
  TSearchAnagrams anagrams(dic);
  VectorResultList results;
  results.Add("left over");
  anagrams.FindWithOneMissing(pattern, results);
  return results.Items;
}

Words ByCandidate(TDic& dic, const std::string& pattern) {
  TSearchAnagrams anagrams(dic);
  VectorResultList results;
  std::string known;
  for (char c : pattern) {
    c = LowerCase(c);
    if (IsLowerLetter(c)) known += c;
  }
  for (char x = 'a'; x <= 'z'; ++x) anagrams.SearchCandidate(known + x, results);
  return results.Items;
}

void ExpectAllAgree(TDic& dic, const std::string& pattern) {
  const Words want = reference::OneMissingAnagrams(dic, pattern);
  EXPECT_EQ(OneWalk(dic, pattern), want) << "pattern " << pattern;
  EXPECT_EQ(ByCandidate(dic, pattern), want) << "pattern " << pattern;
}

TEST(OneMissingReference, GivesTheDefinedOrder) {
  TDic dic("/nowhere/");
  FillDictionary(dic, Words{"acts", "cart", "cast", "cats", "chat", "scat"});
  EXPECT_EQ(reference::OneMissingAnagrams(dic, "tca?"),
            (Words{"chat", "cart", "acts", "cast", "cats", "scat"}));
}

// Where the index, not the words' own letters, decides which range a word
// is walked in, a shared walk must follow it.
TEST(OneMissingWalk, FollowsTheIndexOnMalformedEntries) {
  struct Case {
    const char* name;
    Words entries;
    const char* pattern;
    Words want;
  } cases[] = {
      // All three lie in the range of 'c'; 'ant' is never in the range of 'a'.
      {"out of order", {"\x80" "cow", "\x80" "ant", "\x80" "bee"}, "co?", {"cow"}},
      {"out of order, other initial", {"\x80" "cow", "\x80" "ant", "\x80" "bee"}, "tn?", {}},
      {"p beyond the previous word", {"\x80" "cat", "\x85" "s"}, "tac?", {"cats"}},
      {"initial below 'a'", {"\x80" "Ab", "\x80" "ba"}, "b?", {"ba"}},
      {"initial after 'z'", {"\x80" "ab", "\x80" "{ab", "\x80" "ba"}, "a?", {"ab"}},
      {"empty entries", {"\x80" "ab", "", "\x81" "b", "\x80"}, "?", {"b"}},
      {"flags", {"\xC0" "ab", "\xA0" "ba", "\x90" "ab", "\x80" "ba"}, "a?", {"ba"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDic dic("/nowhere/");
    FillRaw(dic, c.entries);
    EXPECT_EQ(OneWalk(dic, c.pattern), c.want);
    ExpectAllAgree(dic, c.pattern);
  }
}

TEST(OneMissingWalk, UnloadedStoreFindsNothing) {
  TDic dic("/nowhere/");
  FillDictionary(dic, Words{"ab", "ba"});
  dic.Loaded = false;
  EXPECT_EQ(OneWalk(dic, "a?"), Words{});
}

std::string RandomWord(std::mt19937& rng, std::string_view alphabet, int maxLength) {
  std::string w;
  for (int k = 1 + static_cast<int>(rng() % maxLength); k > 0; --k)
    w += alphabet[rng() % alphabet.size()];
  return w;
}

std::string RandomPattern(std::mt19937& rng) {
  std::string pattern = RandomWord(rng, "abcdezA", 5);
  pattern.resize(rng() % (pattern.size() + 1));  // the empty known part too
  pattern.insert(rng() % (pattern.size() + 1), "?");
  if (rng() % 4 == 0) pattern.insert(rng() % (pattern.size() + 1), "*");
  return pattern;
}

// Heavy: leave out with ctest -E Differential.
TEST(OneMissingDifferential, GeneratedLists) {
  std::mt19937 rng(15);
  std::size_t found = 0;
  for (int round = 0; round < 200; ++round) {
    Words words;
    for (int i = 0; i < 200; ++i) words.push_back(RandomWord(rng, "abcdez", 6));
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::vector<FlaggedWord> flagged;
    for (const auto& w : words) flagged.push_back({w, rng() % 9 == 0, rng() % 9 == 0, rng() % 9 == 0});
    TDic dic("/nowhere/");
    FillDictionary(dic, flagged);
    for (int k = 0; k < 5; ++k) {
      const std::string pattern = RandomPattern(rng);
      ExpectAllAgree(dic, pattern);
      found += OneWalk(dic, pattern).size();
    }
  }
  EXPECT_GT(found, 1000u);  // the lists are dense enough to find anagrams
}

TEST(OneMissingDifferential, MalformedEntries) {
  std::mt19937 rng(16);
  std::size_t found = 0;
  for (int round = 0; round < 300; ++round) {
    Words entries;
    for (int i = 0; i < 80; ++i) {
      const unsigned kind = rng() % 20;
      if (kind == 0) {
        entries.emplace_back();  // the empty entry
        continue;
      }
      std::string e(1, static_cast<char>(0x80 | (rng() % 6 == 0 ? (rng() % 8) << 4 : 0) |
                                         rng() % 16));
      if (kind == 1) e[0] = static_cast<char>(rng() % 16);  // bit 7 clear
      // Mostly short suffixes from a few letters; some bytes outside
      // 'a'..'z', and some suffixes past the walk's 16-byte copy.
      const int size = kind == 2 ? 17 + static_cast<int>(rng() % 4) : static_cast<int>(rng() % 5);
      for (int k = 0; k < size; ++k)
        e += rng() % 12 == 0 ? "A{0\xE9"[rng() % 4] : "abcdez"[rng() % 6];
      entries.push_back(e);
    }
    TDic dic("/nowhere/");
    FillRaw(dic, entries);
    for (int k = 0; k < 5; ++k) {
      const std::string pattern = RandomPattern(rng);
      ExpectAllAgree(dic, pattern);
      found += OneWalk(dic, pattern).size();
    }
  }
  EXPECT_GT(found, 300u);
}

}  // namespace
}  // namespace lexoran
