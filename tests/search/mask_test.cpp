/*
 * Puts MatchesMask through a table of single cases, masks full of stars that a naive matcher would
 * not finish, and 20,000 random pairs. The random pairs are judged by Reference, a plain recursive
 * matcher that gives every '?' one character, so Collapse must first drop each '?' that follows a
 * star within the same run of wildcards. The table lists the mask first, but the function takes
 * the word first.
 */
#include <gtest/gtest.h>

#include <random>

#include "Search.h"

namespace lexoran {
namespace {

TEST(MatchesMask, Rules) {
  struct Case {
    const char* mask;
    const char* word;
    bool match;
  } cases[] = {
      {"cat", "cat", true},
      {"cat", "cats", false},  // the whole word
      {"cat", "ca", false},
      {"c?t", "cut", true},
      {"c?t", "ct", false},  // '?' never matches the end
      {"???", "ab", false},
      {"*", "", true},
      {"*", "anything", true},
      {"ca*", "ca", true},
      {"ca*", "cab", true},
      {"*ing", "ing", true},
      {"*ing", "singing", true},
      {"*ing", "singer", false},
      {"a*b", "abab", true},  // a later occurrence of 'b'
      {"a*b", "aba", false},
      {"**", "x", true},
      {"a*?b", "ab", true},   // a '?' after a '*' adds nothing
      {"a*?b", "axb", true},
      {"?*?a", "xa", true},
      {"?*?a", "a", false},
      {"a?*b", "ab", false},  // a '?' before the '*' still counts
      {"a*?b*c", "abxc", true},
      {"a?*b*c", "abxc", false},
      {"a*?", "a", true},
      {"*?", "", true},
      {"?*", "", false},
      {"CAT", "cat", true},   // letters compare in upper case
      {"cat", "CAT", true},
      {"c\xe9t", "c\xe9t", true},
      {"c?t", "c\xe9t", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesMask(c.word, c.mask), c.match) << c.mask << " vs " << c.word;
  }
}

TEST(MatchesMask, NoLimitOnStarRuns) {
  // The mask needs at least 40 'a's, one for each round of the loop, and its stars may all stay
  // empty: 40 letters just fit, 39 are one short.
  std::string mask = "*";
  for (int i = 0; i < 40; ++i) mask += "a*";
  EXPECT_TRUE(MatchesMask(std::string(40, 'a'), mask));
  EXPECT_FALSE(MatchesMask(std::string(39, 'a'), mask));
}

TEST(MatchesMask, AdversarialMaskFinishes) {
  // Exponential backtracking would never end on these.
  EXPECT_FALSE(MatchesMask(std::string(40, 'a'), "*a*a*a*a*a*a*a*a*a*b"));
  EXPECT_FALSE(MatchesMask(std::string(5000, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

// A direct reading of the rules: each maximal stretch of wildcards holding a
// '*' becomes its leading '?'s and one '*', then a plain recursive match.
bool Reference(std::string_view w, std::string_view m) {
  if (m.empty()) return w.empty();
  if (m[0] == '*') {
    // The star takes k characters. k == w.size() must be tried too, or "*" would not match an
    // empty word.
    for (std::size_t k = 0; k <= w.size(); ++k)
      if (Reference(w.substr(k), m.substr(1))) return true;
    return false;
  }
  // Must come after the star case: a star can still match an empty rest, a '?' or a letter cannot.
  if (w.empty()) return false;
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; };
  if (m[0] != '?' && up(m[0]) != up(w[0])) return false;
  return Reference(w.substr(1), m.substr(1));
}

std::string Collapse(std::string_view m) {
  std::string out;
  std::size_t i = 0;
  while (i < m.size()) {
    if (m[i] != '*' && m[i] != '?') {
      out += m[i++];
      continue;
    }
    std::size_t j = i;
    while (j < m.size() && (m[j] == '*' || m[j] == '?')) ++j;
    std::string_view stretch = m.substr(i, j - i);
    auto star = stretch.find('*');
    // No star: the '?'s stay as they are. Otherwise `star` counts the '?'s before the first one:
    // "?*?a" has star == 1 and becomes "?*a", while "a*?b" has star == 0 and becomes "a*b".
    if (star == std::string_view::npos) out += stretch;
    else out += std::string(star, '?') + "*";
    i = j;
  }
  return out;
}

TEST(MatchesMask, AgreesWithAReferenceOnRandomInputs) {
  std::mt19937 rng(7);
  const char maskChars[] = "ab?*";
  for (int i = 0; i < 20000; ++i) {
    std::string word, mask;
    for (int k = rng() % 8; k > 0; --k) word += static_cast<char>('a' + rng() % 2);
    for (int k = rng() % 8; k > 0; --k) mask += maskChars[rng() % 4];
    ASSERT_EQ(MatchesMask(word, mask), Reference(word, Collapse(mask)))
        << "mask " << mask << " word " << word;
  }
}

}  // namespace
}  // namespace lexoran
