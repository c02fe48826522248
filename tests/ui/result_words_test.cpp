// The result list's packed words: what goes in comes out, through growth,
// clearing and swapping, empty words included.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResultModel.h"
#include "ResultWords.h"

namespace lexoran {
namespace {

using Words = std::vector<std::string>;

Words Dump(const ResultWords& words) {
  Words out;
  for (std::size_t i = 0; i < words.Size(); ++i) out.emplace_back(words.At(i));
  return out;
}

TEST(ResultWordsTest, KeepsEveryWordThroughGrowthClearAndSwap) {
  ResultWords a, b;
  Words expected;
  // Enough to regrow the buffer many times, with empty words at the start,
  // between and at the end.
  a.Add("");
  expected.push_back("");
  for (int i = 0; i < 5000; ++i) {
    expected.emplace_back(static_cast<std::size_t>(i % 40), static_cast<char>('a' + i % 26));
    a.Add(expected.back());
  }
  a.Add("");
  expected.push_back("");
  EXPECT_EQ(Dump(a), expected);

  b.Add("cat");
  a.Swap(b);
  EXPECT_EQ(Dump(b), expected);
  // Each side goes on from the end of what it now holds.
  a.Add("dog");
  EXPECT_EQ(Dump(a), (Words{"cat", "dog"}));

  // A list cleared and refilled shows only its new words, however much the
  // buffer held before.
  b.Clear();
  EXPECT_TRUE(b.Empty());
  b.Add("cot");
  b.Add("");
  b.Add("cut");
  EXPECT_EQ(Dump(b), (Words{"cot", "", "cut"}));
}

TEST(ResultModelTest, IndexesOnlyTheRowsOfTheList) {
  ResultModel model;
  ResultWords words;
  words.Add("cat");
  words.Add("cot");
  model.SetItems(words);
  EXPECT_TRUE(words.Empty());
  EXPECT_EQ(model.index(1, 0).data().toString(), "cot");
  struct Row {
    int row, column;
    bool valid;
  } rows[] = {{0, 0, true}, {1, 0, true}, {2, 0, false}, {-1, 0, false}, {0, 1, false},
              {0, -1, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.row << "," << r.column);
    EXPECT_EQ(model.index(r.row, r.column).isValid(), r.valid);
  }
  EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());
}

}  // namespace
}  // namespace lexoran
