#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BatchStores.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::FillDictionary;

std::vector<std::string> WordsOf(TDic& store) {
  std::vector<std::string> words;
  store.StartRange('a', 1, 'z', 64);
  std::string_view word;
  bool a, f, c;
  while (store.NextWord(word, a, f, c)) words.emplace_back(word);
  return words;
}

// A batch's copies: none for a pattern asked once, the right words once a
// pattern comes again, and none that the memory limit would cut short.
TEST(BatchStores, CopiesWaitUntilTheyPayAndKeepWithinTheLimit) {
  TDic dic("");
  FillDictionary(dic, {"act", "ant", "cat", "cot", "cut", "scat", "tact", "zoo"});
  struct Case {
    const char* pattern;
    std::vector<std::string> words;
  } cases[] = {
      {"?a?", {"act", "ant", "cat", "cot", "cut", "zoo"}},  // by length
      {"ca*", {"cat"}},                                     // by first two letters
      {"*at", {"cat", "scat"}},                             // by last two
  };
  BatchStores stores(dic, 1 << 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(&stores.For(c.pattern, false), &dic);
    TDic& store = stores.For(c.pattern, false);
    EXPECT_NE(&store, &dic);
    EXPECT_EQ(WordsOf(store), c.words);
  }

  // The length-3 copy takes more than 10 bytes; "zoo" alone fits.
  BatchStores small(dic, 10);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(&small.For("?a?", false), &dic);
  EXPECT_EQ(small.BytesHeld(), 0u);
  small.For("*oo", false);
  EXPECT_EQ(WordsOf(small.For("*oo", false)), std::vector<std::string>{"zoo"});
  EXPECT_LE(small.BytesHeld(), 10u);
  EXPECT_EQ(&small.For("?a?", false), &dic);
}

}  // namespace
}  // namespace lexoran
