#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "MaskMatcher.h"
#include "Search.h"

namespace lexoran {
namespace {

// Every string over `alphabet` of up to `maxLength` characters.
std::vector<std::string> AllStrings(const std::string& alphabet, std::size_t maxLength) {
  std::vector<std::string> all{""};
  for (std::size_t start = 0, length = 0; length < maxLength; ++length) {
    const std::size_t end = all.size();
    for (std::size_t i = start; i < end; ++i)
      for (char c : alphabet) all.push_back(all[i] + c);
    start = end;
  }
  return all;
}

// The prepared matcher against the per-word one, exhaustively over small
// alphabets: stars and '?' in every arrangement, words in both cases and
// with a byte that is no letter.
TEST(MaskMatcher, AgreesWithMatchesMask) {
  const auto masks = AllStrings("ab?*", 6);
  const auto words = AllStrings("abA-", 6);
  for (const std::string& mask : masks) {
    const MaskMatcher matcher(mask);
    QuickMask quick;
    const bool isQuick = matcher.Quick(quick);
    for (const std::string& word : words) {
      const bool expected = MatchesMask(word, mask);
      ASSERT_EQ(matcher.Matches(word), expected) << "mask '" << mask << "' word '" << word << "'";
      if (isQuick) {
        ASSERT_EQ(quick(word), expected) << "quick mask '" << mask << "' word '" << word << "'";
      }
    }
  }
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Long stretches between stars, where the matcher searches each stretch
// with a prepared table instead of trying every place: stretches either
// side of one and two 64-bit words, with and without '?', that fit only at
// the last place before the tail, one byte too late, or nowhere but almost
// everywhere.
TEST(MaskMatcher, LongStretchesAgreeWithMatchesMask) {
  struct Case {
    std::string mask, word;
  };
  std::vector<Case> cases;
  for (std::size_t n : {5, 63, 64, 65, 127, 128, 129, 300}) {
    const std::string solid = std::string(n - 1, 'a') + "b";
    std::string holes = solid;
    for (std::size_t i = 1; i < n; i += 3) holes[i] = '?';
    for (const std::string& stretch : {solid, holes}) {
      const std::string mask = "x*" + stretch + "*c";
      cases.push_back({mask, "x" + std::string(2 * n, 'a') + "bc"});   // ends at the tail
      cases.push_back({mask, "x" + std::string(2 * n, 'a') + "cb"});   // runs into the tail
      cases.push_back({mask, "x" + std::string(2 * n, 'a') + "c"});    // almost everywhere
      cases.push_back({mask, "X" + std::string(n - 1, 'A') + "Bc"});   // other case, no room
      cases.push_back({mask, "x" + std::string(n - 2, 'a') + "bc"});   // one byte short
      cases.push_back({mask, "x" + std::string(n - 1, 'a') + "\xe9" "c"});
      // Two copies of the stretch, the second starting inside the first.
      cases.push_back({"*" + stretch + "*" + stretch + "*",
                       std::string(n - 1, 'a') + std::string(n - 1, 'a') + "bb"});
      cases.push_back({"*" + stretch + "*" + stretch + "*",
                       std::string(n - 1, 'a') + "b" + std::string(n - 1, 'a') + "b"});
    }
  }
  // Borders that the solid search must fall back along: "abab...abc"
  // against "ababab...abc" shifted by one period.
  cases.push_back({"*" + Repeat("ab", 40) + "c*", Repeat("ab", 82) + "c"});
  cases.push_back({"*" + Repeat("aab", 30) + "aac*", Repeat("aab", 31) + "aac"});
  for (const Case& c : cases) {
    const bool expected = MatchesMask(c.word, c.mask);
    EXPECT_EQ(MaskMatcher(c.mask).Matches(c.word), expected)
        << "mask '" << c.mask << "' word '" << c.word << "'";
  }
}

// Masks of a few stretches of up to 700 bytes (eleven 64-bit words),
// mostly 'a' so that they almost fit in many places, against words built
// from the same stretches with the '?' filled in, letters in either case,
// bytes changed and filler between them.
TEST(MaskMatcher, RandomLongStretchesAgreeWithMatchesMask) {
  std::mt19937 rng(15);
  auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
  int matched = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::string> stretches(1 + pick(4));
    const std::size_t holesIn = 1 + pick(3);  // one '?' in about 2, 6 or 10 bytes
    for (std::string& s : stretches) {
      const std::size_t sizes[] = {1 + pick(5), 60 + pick(10), 120 + pick(20), 500 + pick(200)};
      for (std::size_t n = sizes[pick(4)]; n > 0; --n)
        s += pick(4 * holesIn - 2) == 0 ? '?' : (pick(6) == 0 ? 'b' : 'a');
    }
    std::string mask = pick(2) ? "*" : "a";
    for (const std::string& s : stretches) mask += s + "*";
    if (pick(2)) mask += "b";
    std::string word = mask[0] == '*' ? "" : "a";
    for (const std::string& s : stretches) {
      for (std::size_t n = pick(3) ? pick(4) : pick(200); n > 0; --n) word += "aab-"[pick(4)];
      for (char m : s)
        word += m == '?' ? "abA"[pick(3)] : (pick(5) == 0 ? static_cast<char>(m & 0xDF) : m);
      if (pick(4) == 0) word[pick(word.size())] = "ab"[pick(2)];
    }
    if (mask.back() == 'b') word += "b";
    const bool expected = MatchesMask(word, mask);
    matched += expected;
    ASSERT_EQ(MaskMatcher(mask).Matches(word), expected)
        << "mask '" << mask << "' word '" << word << "'";
  }
  // Both answers must be common, or the comparison proves little.
  EXPECT_GT(matched, 300);
  EXPECT_LT(matched, 1200);
}

// Too slow for the reference matcher: the stretch, 60,000 bytes, fits only
// at the far end of 120,000.
TEST(MaskMatcher, StretchAsLongAsHalfTheWord) {
  const std::string a(60000, 'a');
  const MaskMatcher solid("*" + a + "b*c");
  EXPECT_TRUE(solid.Matches(std::string(119998, 'a') + "bc"));
  EXPECT_FALSE(solid.Matches(std::string(119999, 'a') + "c"));
  const MaskMatcher holes("*" + Repeat("a?", 30000) + "b*c");
  EXPECT_TRUE(holes.Matches(std::string(119998, 'a') + "bc"));
  EXPECT_FALSE(holes.Matches(std::string(119999, 'a') + "c"));
}

TEST(MaskMatcher, QuickOnlyWithoutInnerStars) {
  QuickMask quick;
  EXPECT_TRUE(MaskMatcher("_a_o_n_").Quick(quick));
  EXPECT_TRUE(MaskMatcher("*ing").Quick(quick));
  EXPECT_TRUE(MaskMatcher("ca*t").Quick(quick));
  EXPECT_FALSE(MaskMatcher("a*b*c").Quick(quick));
  EXPECT_FALSE(MaskMatcher("abcdefghi").Quick(quick));  // more than eight known letters
}

}  // namespace
}  // namespace lexoran
