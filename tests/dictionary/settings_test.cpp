/*
 * Checks how a TDic settles on its default dictionary and remembers it in Dic.ini. Tests write
 * files into a temporary folder and, where a choice is needed, queue chooser answers on the fake
 * platform before calling LoadDefault, which asks while it runs. Results are read from the
 * dictionary's fields, the choosers and messages the platform recorded, and the settings file.
 */
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "IniFile.h"
#include "TestFiles.h"
#include "UDict.h"

namespace lexoran {
namespace {

using testing::Enumerate;
using testing::FakePlatform;
using testing::TempDir;
using Words = std::vector<std::string>;

// dic is built from dir and platform, so both must stay declared above it: members are constructed
// in declaration order and destroyed in reverse.
struct DefaultFixture : ::testing::Test {
  TempDir dir;
  FakePlatform platform;
  TDic dic{dir.Path(), platform};
  std::string Ini() const { return dir.Read("Dic.ini"); }
  bool HasIni() const { return RealFileSystem().FileExists(dir.Path() + "Dic.ini"); }
};

TEST_F(DefaultFixture, ReadsTheKeyOrFallsBackToFullDic) {
  const std::string full = dir.Path() + "Full.Dic";
  struct Case {
    const char* name;
    const char* ini;  // nullptr: no file
    std::string expected;
  } cases[] = {
      {"no file", nullptr, full},
      {"no section", "[Other]\nDefault Dictionary=/x.dic\n", full},
      {"no key", "[Files]\nOther=1\n", full},
      {"key", "[Files]\nDefault Dictionary=/x.dic\n", "/x.dic"},
      {"other case", "[FILES]\ndefault dictionary = /y.dic\r\n", "/y.dic"},
      {"empty value", "[Files]\nDefault Dictionary=\n", ""},
  };
  // One dic serves all the cases, so the lookup has to read the file afresh each time. The case
  // without a file must stay first, as later ones leave Dic.ini behind.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ini) dir.Write("Dic.ini", c.ini);
    EXPECT_EQ(dic.FindDefaultFileName(), c.expected);
  }
}

TEST_F(DefaultFixture, LoadsFullDicBesideTheProgramWithoutAsking) {
  // The literals are split because a hex escape swallows all hex digits that follow, and the a of
  // ant and the b of bee are such digits.
  dir.Write("Full.Dic", "\x80" "ant\r\n\x80" "bee\r\n");
  dic.LoadDefault();
  EXPECT_TRUE(platform.choosers.empty());
  EXPECT_EQ(dic.FileName, dir.Path() + "Full.Dic");
  EXPECT_EQ(Enumerate(dic, 'a', 0, 'z', 99), (Words{"ant", "bee"}));
  EXPECT_FALSE(HasIni());
}

TEST_F(DefaultFixture, ChoosingAFileRemembersIt) {
  std::string chosen = dir.Write("mine.txt", "alpha beta");
  platform.chooserAnswers.push_back({true, chosen});
  dic.LoadDefault();
  ASSERT_EQ(platform.choosers.size(), 1u);
  EXPECT_EQ(platform.choosers[0].InitialDir, dir.Path());
  EXPECT_EQ(dic.FileName, chosen);
  EXPECT_EQ(dic.DefaultFileName, chosen);
  EXPECT_EQ(dic.FindDefaultFileName(), chosen);

  // The next start loads it without asking.
  FakePlatform again;
  // This second dictionary shares nothing with the first but the folder, so it can learn the
  // chosen name only from Dic.ini.
  TDic next(dir.Path(), again);
  next.LoadDefault();
  EXPECT_TRUE(again.choosers.empty());
  EXPECT_EQ(next.FileName, chosen);
}

TEST_F(DefaultFixture, CancellingReportsTheMissingFile) {
  dir.Write("Dic.ini", "[Files]\nDefault Dictionary=/gone/words.dic\n");
  // No answer is queued, which the fake chooser treats as a cancel.
  dic.LoadDefault();
  EXPECT_EQ(platform.choosers.size(), 1u);
  EXPECT_EQ(platform.messages, Words{"Dictionary file /gone/words.dic not found"});
  EXPECT_FALSE(dic.Loaded);
  EXPECT_EQ(dic.FileName, "");
}

TEST_F(DefaultFixture, EmptyValueAsksTwiceAndDoesNotRememberTheSecondChoice) {
  const std::string ini = "[Files]\nDefault Dictionary=\n";
  dir.Write("Dic.ini", ini);
  std::string picked = dir.Write("picked.txt", "gamma");
  platform.chooserAnswers.push_back({false, ""});
  platform.chooserAnswers.push_back({true, picked});
  dic.LoadDefault();
  EXPECT_EQ(platform.choosers.size(), 2u);
  EXPECT_EQ(dic.FileName, picked);
  // Compares the whole text, so even a rewrite that changed nothing but spacing would fail.
  EXPECT_EQ(Ini(), ini);

  // Both cancelled: the not-found message with an empty name.
  FakePlatform other;
  TDic fresh(dir.Path(), other);
  fresh.LoadDefault();
  EXPECT_EQ(other.choosers.size(), 2u);
  // The two spaces in the message enclose the empty name.
  EXPECT_EQ(other.messages, Words{"Dictionary file  not found"});
}

TEST_F(DefaultFixture, WritingKeepsEveryOtherLine) {
  dir.Write("Dic.ini",
            "; settings of the word solver\n"
            "[Window]\n"
            "; where it was\n"
            "Left=10\n"
            "[Files]\n"
            "; the default\n"
            "Default Dictionary=/gone.dic\n"
            "Recent=/a.dic\n");
  std::string chosen = dir.Write("new.dic", "\x80" "x\r\n");
  platform.chooserAnswers.push_back({true, chosen});
  dic.LoadDefault();
  const std::string ini = Ini();
  // Keys and values are searched for separately, so "Left = 10" passes as well as "Left=10". The
  // order of the lines is not checked.
  for (const char* kept : {"; settings of the word solver", "[Window]", "; where it was",
                           "Left", "10", "; the default", "Recent", "/a.dic"})
    EXPECT_NE(ini.find(kept), std::string::npos) << kept << " lost from\n" << ini;
  EXPECT_EQ(ini.find("/gone.dic"), std::string::npos);
  EXPECT_EQ(dic.FindDefaultFileName(), chosen);
}

TEST_F(DefaultFixture, UnwritableSettingsEndLoadDefault) {
  // The settings file sits in a folder that does not exist, so it cannot be
  // written whoever runs the test.
  TDic lost(dir.Path() + "no-such-folder/", platform);
  std::string chosen = dir.Write("mine.txt", "alpha");
  platform.chooserAnswers.push_back({true, chosen});
  try {
    lost.LoadDefault();
    ADD_FAILURE() << "no error";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find(dir.Path() + "no-such-folder/Dic.ini"),
              std::string::npos)
        << e.what();
  }
  // The choice reaches this field before the write that throws, and loading would come after it,
  // hence a name that is set while Loaded is still false.
  EXPECT_EQ(lost.DefaultFileName, chosen);
  EXPECT_FALSE(lost.Loaded);
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace lexoran
