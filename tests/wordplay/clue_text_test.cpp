#include <gtest/gtest.h>

#include "ClueText.h"

namespace lexoran {
namespace {

std::string Words(const Clue& clue) {
  std::string text;
  for (const std::string& word : clue.Words) text += (text.empty() ? "" : "|") + word;
  return text;
}

TEST(ClueText, WordsAndEnumerationOfPrintedClues) {
  struct Case {
    const char* text;
    const char* words;
    std::vector<std::uint32_t> lengths;
    const char* enumeration;
  } cases[] = {
      {"Farmyard houses soldiers (4)", "farmyard|houses|soldiers", {4}, "4"},
      {"Reckless person's crazy road speed (9)", "reckless|persons|crazy|road|speed", {9}, "9"},
      // Curly quotes and apostrophes, dashes, marks and accents.
      {"\xE2\x80\x9C" "Stop!\xE2\x80\x9D On your marks \xE2\x80\x94 go? (4)",
       "stop|on|your|marks|go", {4}, "4"},
      {"Person\xE2\x80\x99s caf\xC3\xA9 na\xC3\xAFve \xC3\x86sop (5)", "persons|cafe|naive|aesop",
       {5}, "5"},
      {"Well-read/learned, say\xE2\x80\xA6 (4,4)", "well|read|learned|say", {4, 4}, "4,4"},
      {"  Ice cream (3, 4)  \n", "ice|cream", {3, 4}, "3,4"},
      {"Hyphen (5-3)", "hyphen", {5, 3}, "5-3"},
      {"En dash (5\xE2\x80\x93" "3)", "en|dash", {5, 3}, "5-3"},
      {"Round (a) bracket (4)", "round|a|bracket", {4}, "4"},
      {"4x4 in 2 words (3)", "x|in|words", {3}, "3"},
      // Latin-1 bytes, not UTF-8: read as such.
      {"Caf\xE9 (4)", "cafe", {4}, "4"},
      // A mark after the enumeration, as clues are often printed or quoted.
      {"Farmyard houses soldiers (4).", "farmyard|houses|soldiers", {4}, "4"},
      {"Is it a bird (4)? ", "is|it|a|bird", {4}, "4"},
      {"\xE2\x80\x9C" "Returning regal drink (5)\xE2\x80\x9D", "returning|regal|drink", {5}, "5"},
      {"'Ice cream (3,5)!' ", "ice|cream", {3, 5}, "3,5"},
      {"Ice cream (3,5)\xE2\x80\xA6\xC2\xBB", "ice|cream", {3, 5}, "3,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto clue = ReadClueText(c.text);
    ASSERT_TRUE(clue) << clue.Error();
    EXPECT_EQ(Words(*clue), c.words);
    EXPECT_EQ(clue->Lengths, c.lengths);
    EXPECT_EQ(clue->Enumeration, c.enumeration);
  }
  // As printed, for showing a definition: the apostrophe and the accent kept.
  const auto clue = ReadClueText(
      "Person\xE2\x80\x99s caf\xC3\xA9 \xE2\x80\x98" "back\xE2\x80\x99 (4)");
  ASSERT_TRUE(clue);
  EXPECT_EQ(clue->Printed, (std::vector<std::string>{"person\xE2\x80\x99s", "caf\xC3\xA9", "back"}));
}

TEST(ClueText, ProblemsNameTheFault) {
  const std::string noEnumeration =
      "the clue has no enumeration: end it with the answer's letter counts in brackets, such as "
      "(4), (3,4) or (5-3)";
  const std::string empty =
      "the clue is empty: give it as printed, its enumeration in brackets at the end, such as "
      "Farmyard houses soldiers (4)";
  auto unreadable = [](const std::string& inside) {
    return "the enumeration (" + inside +
           ") cannot be read: give the letter counts parted by ',' or '-', such as (4), (3,4) or "
           "(5-3)";
  };
  struct Case {
    const char* text;
    std::string problem;
  } cases[] = {
      {"Farmyard houses soldiers", noEnumeration},
      {"Farmyard houses soldiers 4", noEnumeration},
      {"Farmyard (4) houses", noEnumeration},
      {"Farmyard 4)", noEnumeration},
      // Only marks that end a sentence or a quotation may follow it.
      {"Farmyard (4) 5", noEnumeration},
      {"Farmyard (4)-", noEnumeration},
      {".", noEnumeration},
      {"", empty},
      {" \t\n ", empty},
      {"(4)", empty},
      {"  (3,4).  ", empty},
      {"(four)", empty},
      {" \xE2\x80\x94 ?! (4)", "the clue has no words before its enumeration"},
      {"Word ()", unreadable("")},
      {"Word (four)", unreadable("four")},
      {"Word (3,)", unreadable("3,")},
      {"Word (,3)", unreadable(",3")},
      {"Word (3 4)", unreadable("3 4")},
      {"Word (3,,4)", unreadable("3,,4")},
      {"Word (0)", "no word can have the enumeration (0)"},
      {"Word (3,0)", "no word can have the enumeration (3,0)"},
      {"Word (1001)", "no word can have the enumeration (1001)"},
      {"Word (99999999999999999999)", "no word can have the enumeration (99999999999999999999)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto clue = ReadClueText(c.text);
    ASSERT_FALSE(clue);
    EXPECT_EQ(clue.Error(), c.problem);
  }
}

}  // namespace
}  // namespace lexoran
