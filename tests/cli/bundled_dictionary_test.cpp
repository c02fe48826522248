/*
 * Runs the search command on the packed dictionaries in the build's folder and checks the words it
 * prints. The parameterized tests run once for each of the three files and skip a file that is
 * absent, while the last test needs all three, since it compares spellings between them. Search
 * puts the dictionary option before the test's own arguments, and Lists looks for a word in the
 * printed text.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "CliRun.h"
#include "FileSystem.h"

// The dictionaries the build packs, searched as a user would.

namespace lexoran {
namespace {

struct SearchRun {
  int status;
  std::string out;
};

SearchRun Search(const std::string& dict, std::vector<std::string> args) {
  args.insert(args.begin(), {"search", "--dict", dict});
  const testing::CliRun r = testing::RunLexoran(std::move(args), "");
  return {r.status, r.out};
}

// Matches whole lines only. The newline put in front lets the first line match like the others,
// and "cat" is not found in a line that reads "scat".
bool Lists(const SearchRun& r, const std::string& word) {
  return ("\n" + r.out).find("\n" + word + "\n") != std::string::npos;
}

class BundledDictionary : public ::testing::TestWithParam<const char*> {
 protected:
  std::string Path() const { return std::string(LEXORAN_APP_DIR) + "/" + GetParam(); }
  void SetUp() override {
    if (!RealFileSystem().FileExists(Path())) GTEST_SKIP() << GetParam() << " was not built";
  }
};

// Each word is looked for twice with the same pattern: it must be absent without its option and
// present with it. "Bogota" appears under two options because either one is enough to bring it in.
TEST_P(BundledDictionary, CategoriesShowOnlyWithTheirOption) {
  struct Case {
    const char* pattern;
    const char* word;
    const char* option;  // the one that brings it in
  } cases[] = {
      {"c?f?", "cafe", "--foreign"},     {"???", "etc", "--abbrevs"},
      {"???", "mph", "--abbrevs"},       {"a?????", "approx", "--abbrevs"},
      {"a????", "aioli", "--foreign"},   {"b?????", "Bogota", "--caps"},
      {"b?????", "Bogota", "--foreign"}, {"?????", "Paris", "--caps"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Lists(Search(Path(), {c.pattern}), c.word)) << c.word;
    EXPECT_TRUE(Lists(Search(Path(), {c.option, c.pattern}), c.word)) << c.word;
  }
  // Plain words need no option, also those that have a foreign spelling.
  EXPECT_TRUE(Lists(Search(Path(), {"r?s?m?"}), "resume"));
  EXPECT_TRUE(Lists(Search(Path(), {"????"}), "jato"));
}

TEST_P(BundledDictionary, NoSearchListsTheSameTextTwice) {
  // Every entry is listed by '*' with all three options, so a text listed
  // twice anywhere is listed twice here.
  SearchRun all = Search(Path(), {"--abbrevs", "--foreign", "--caps", "*"});
  ASSERT_EQ(all.status, 0);
  std::set<std::string> seen;
  std::istringstream lines(all.out);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_TRUE(seen.insert(line).second) << line;
  // Guards against passing on a nearly empty list, in which no text could repeat.
  EXPECT_GT(count, 280000u);
}

INSTANTIATE_TEST_SUITE_P(Bundled, BundledDictionary,
                         ::testing::Values("Full.Dic", "British.Dic", "Canadian.Dic"),
                         [](const auto& info) {
                           // Test names may not contain a dot, so "Full.Dic" becomes "Full".
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(BundledDictionaries, SpellingsOfEachVariety) {
  const std::string dir = LEXORAN_APP_DIR;
  for (const char* name : {"Full.Dic", "British.Dic", "Canadian.Dic"})
    if (!RealFileSystem().FileExists(dir + "/" + name)) GTEST_SKIP() << name << " was not built";
  EXPECT_TRUE(Lists(Search(dir + "/Full.Dic", {"col??"}), "color"));
  EXPECT_FALSE(Lists(Search(dir + "/Full.Dic", {"col???"}), "colour"));
  EXPECT_TRUE(Lists(Search(dir + "/British.Dic", {"col???"}), "colour"));
  EXPECT_TRUE(Lists(Search(dir + "/British.Dic", {"?????ise"}), "organise"));
  EXPECT_TRUE(Lists(Search(dir + "/Canadian.Dic", {"hon???"}), "honour"));
  EXPECT_TRUE(Lists(Search(dir + "/Canadian.Dic", {"?????ize"}), "organize"));
}

}  // namespace
}  // namespace lexoran
