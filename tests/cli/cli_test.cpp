#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "Cli.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::TempDir;

struct CliRun {
  int status;
  std::string out, err;
};

struct CliFixture : ::testing::Test {
  TempDir dir;
  CliRun Lexoran(std::vector<std::string> args) {
    args.insert(args.begin(), "lexoran");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err, dir.Path());
    return {status, out.str(), err.str()};
  }
  std::string Words() {
    return dir.Write("words.txt", "cat cot cut act scat tact lagoons maroons Cartoon\n");
  }
};

TEST_F(CliFixture, SearchPrintsTheFitsAndExitStatusTellsTheOutcome) {
  const std::string dict = Words();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"search", "--dict", dict, "c?t"}, 0, "cat\ncot\ncut\n", ""},
      {{"search", "--dict", dict, "--exclude", "A", "c?t"}, 0, "cot\ncut\n", ""},
      {{"search", "--dict", dict, "_a_o_n_"}, 0, "lagoons\nmaroons\n", ""},
      {{"search", "--dict", dict, "--", "-a-o-n-"}, 0, "lagoons\nmaroons\n", ""},
      {{"search", "--dict", dict, "zzz"}, 1, "", "No words found\n"},
      {{"search", "--dict", dict, "tca?"}, 1, "", "No words found\n"},
      {{"search", "--dict", dict, "--anagram", "tca?"}, 0, "scat\ntact\n", ""},
      {{"search", "--dict", dict, "c4t"}, 2, "",
       "Words may contain only letters or '_ - / ? \"space\" or *' characters\n"},
      {{"search", "--dict", dict, "  "}, 2, "", "lexoran: the pattern is empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    CliRun r = Lexoran(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CliFixture, OutputBeyondOneBufferAndAWordLongerThanItStayWhole) {
  std::vector<std::string> words;
  for (int i = 0; i < 30000; ++i) {
    std::string w;
    for (int n = i; n; n /= 26) w += static_cast<char>('a' + n % 26);
    words.push_back("w" + w);
  }
  words.push_back("x" + std::string(100000, 'y'));
  std::string text;
  for (const auto& w : words) text += w + ' ';
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  std::string expected;
  for (const auto& w : words) expected += w + '\n';
  CliRun r = Lexoran({"search", "--dict", dir.Write("many.txt", text), "*"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == expected) << r.out.size() << " bytes, expected " << expected.size();
}

TEST_F(CliFixture, DictionaryErrorsNameTheFile) {
  CliRun missing = Lexoran({"search", "--dict", dir.Path() + "gone.dic", "c?t"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "Dictionary file " + dir.Path() + "gone.dic not found\n");

  // A folder is no file.
  CliRun folder = Lexoran({"search", "--dict", dir.Path(), "c?t"});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "Dictionary file " + dir.Path() + " not found\n");

  // A FIFO with no writer is refused at once rather than waited on.
  const std::string fifo = dir.Path() + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  CliRun refused = Lexoran({"search", "--dict", fifo, "c?t"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "lexoran: Cannot open file \"" + fifo + "\". Is a FIFO, not a regular file.\n");
}

TEST_F(CliFixture, ReadsAPipeHandedOverByTheShell) {
  // What `--dict <(...)` passes: the name of an open pipe's read end.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text = "cat cot dog\n";
  ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(ends[1]);
  CliRun r = Lexoran({"search", "--dict", "/dev/fd/" + std::to_string(ends[0]), "c?t"});
  ::close(ends[0]);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "cat\ncot\n");
}

TEST_F(CliFixture, PatternThatLooksLikeAnOption) {
  CliRun r = Lexoran({"search", "--dict", Words(), "-a-o-n-"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("A pattern that begins with '-' goes after '--': lexoran search -- -a-o-n-"),
            std::string::npos)
      << r.err;
}

TEST_F(CliFixture, DefaultDictionaryIsFoundButSettingsAreNeverWritten) {
  CliRun none = Lexoran({"search", "c?t"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "Dictionary file " + dir.Path() + "Full.Dic not found\n");
  EXPECT_FALSE(RealFileSystem().FileExists(dir.Path() + "Dic.ini"));

  dir.Write("Full.Dic", "\x80" "car\r\n\x82t\r\n");
  EXPECT_EQ(Lexoran({"search", "ca?"}).out, "car\ncat\n");

  std::string other = dir.Write("other.txt", "cab");
  dir.Write("Dic.ini", "[Files]\nDefault Dictionary=" + other + "\n");
  EXPECT_EQ(Lexoran({"search", "ca?"}).out, "cab\n");
}

TEST_F(CliFixture, OptionsAdmitFlaggedWords) {
  // nato: abbreviation; paris: capitalized; peso: foreign + capitalized.
  std::string dict = dir.Write("f.dic", "\xc0nato\r\n\x90paris\r\n\xb1" "eso\r\n\x81" "ig\r\n");
  EXPECT_EQ(Lexoran({"search", "--dict", dict, "*"}).out, "pig\n");
  EXPECT_EQ(Lexoran({"search", "--dict", dict, "--abbrevs", "*"}).out, "nato\npig\n");
  EXPECT_EQ(Lexoran({"search", "--dict", dict, "--foreign", "*"}).out, "Peso\npig\n");
  EXPECT_EQ(Lexoran({"search", "--dict", dict, "--caps", "*"}).out, "Paris\nPeso\npig\n");
}

TEST_F(CliFixture, PackThenLoadGivesTheSameWords) {
  std::string text = dir.Write("t.txt", "The cat, the CAT and a dog. Antidisestablishments!");
  std::string packed = dir.Path() + "t.dic";
  ASSERT_EQ(Lexoran({"pack", text, packed}).status, 0);
  EXPECT_EQ(dir.Read("t.dic").substr(0, 9), "\x80" "a\r\n\x81nd\r\n");
  CliRun fromText = Lexoran({"dump", text});
  CliRun fromPacked = Lexoran({"dump", packed});
  EXPECT_EQ(fromText.status, 0);
  EXPECT_EQ(fromText.out, fromPacked.out);
  EXPECT_EQ(fromPacked.out, "a\t\nand\t\nantidisestablishments\t\ncat\t\ndog\t\nthe\t\n");
}

TEST_F(CliFixture, PackWordListTakesFlagsFromCase) {
  std::string list = dir.Write("list.txt",
                               "Paris\nparis\nNATO\nUS\nus\nA\ncafé\ndon't\nMcDonald\nx2\n\r\n"
                               "apple\napple\n");
  std::string packed = dir.Path() + "list.dic";
  ASSERT_EQ(Lexoran({"pack", "--word-list", list, packed}).status, 0);
  EXPECT_EQ(Lexoran({"dump", packed}).out,
            "a\tc\napple\t\ncafe\tf\nnato\ta\nparis\t\nparis\tc\nus\t\n");
}

TEST_F(CliFixture, HelpPerCommand) {
  for (const char* command : {"search", "pack", "dump"}) {
    CliRun r = Lexoran({command, "--help"});
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_NE(r.out.find(std::string("lexoran ") + command), std::string::npos) << r.out;
  }
  EXPECT_EQ(Lexoran({}).status, 2);
}

}  // namespace
}  // namespace lexoran
