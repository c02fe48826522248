#include <gtest/gtest.h>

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
