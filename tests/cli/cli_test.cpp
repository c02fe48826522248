#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <sstream>

#include "Cli.h"
#include "CliRun.h"
#include "Output.h"
#include "TestFiles.h"

namespace lexoran {
namespace {

using testing::CliRun;
using testing::RunLexoran;
using testing::TempDir;

struct CliFixture : ::testing::Test {
  TempDir dir;
  CliRun Lexoran(std::vector<std::string> args) { return RunLexoran(std::move(args), dir.Path()); }
  // With standard output given: its text is not kept.
  CliRun Lexoran(std::vector<std::string> args, std::ostream& out) {
    return RunLexoran(std::move(args), dir.Path(), &out);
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
      {{"search", "--dict", dict, "l?g*"}, 0, "lagoons\n", ""},
      {{"search", "--dict", dict, "--", "-a-o-n-"}, 0, "lagoons\nmaroons\n", ""},
      {{"search", "--dict", dict, "zzz"}, 1, "", "lexoran: No words found\n"},
      {{"search", "--dict", dict, "tca?"}, 1, "",
       "lexoran: No words found\nlexoran: --anagram would look for words that rearrange the "
       "known letters plus any one letter\n"},
      {{"search", "--dict", dict, "tc??"}, 1, "", "lexoran: No words found\n"},
      {{"search", "--dict", dict, "--anagram", "tca?"}, 0, "scat\ntact\n", ""},
      {{"search", "--dict", dict, "c4t"}, 2, "",
       "lexoran: Words may contain only letters or '_ - / ? \"space\" or *' characters\n"},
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

TEST_F(CliFixture, DefineAndSearchDefineReadTheInstalledWordNet) {
  const std::string dict = dir.Write("cats.txt", "cat frenne oranges\n");
  const std::string cat =
      "feline mammal usually having thick soft fur and no ability to roar: domestic cats; "
      "wildcats";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"define", "frenne"}, 1, "", "lexoran: no meaning found for 'frenne'\n"},
      {{"define", "frenne", "zzq"}, 1, "",
       "lexoran: no meaning found for 'frenne'\nlexoran: no meaning found for 'zzq'\n"},
      {{"search", "--dict", dict, "--define", "*"}, 0,
       "cat\t" + cat + "\nfrenne\t\noranges\tround yellow to orange fruit of any of several "
       "citrus trees\n", ""},
      {{"search", "--dict", dict, "--define", "zz??"}, 1, "", "lexoran: No words found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    CliRun r = Lexoran(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // Words with meanings are parted by a blank line, and one without does
  // not change the status.
  CliRun r = Lexoran({"define", "oranges", "frenne", "Cat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("oranges: see orange\nnoun\n  1. orange: round")) << r.out;
  EXPECT_NE(r.out.find("citrus trees\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n\nCat\nnoun\n  1. cat, true cat: " + cat), std::string::npos);
  EXPECT_EQ(r.err, "lexoran: no meaning found for 'frenne'\n");
  r = Lexoran({"search", "--dict", dict, "--define", "--batch", dir.Write("p", "c?t\nzz?\n")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "c?t\tcat\t" + cat + "\n");
}

TEST_F(CliFixture, WithoutWordNetDefineAndSearchDefineFailWithTheReason) {
  const std::string dict = dir.Write("cats.txt", "cat\n");
  const std::string missing = dir.Path() + "no-wordnet";
  ::setenv("LEXORAN_WORDNET_DIR", missing.c_str(), 1);
  const std::string reason =
      "lexoran: cannot read WordNet data \"" + missing + "/index.noun\": No such file or directory\n";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"define", "cat"}, {"search", "--dict", dict, "--define", "c?t"},
        {"search", "--dict", dict, "--define", "--batch", dir.Write("p", "c?t\n")}}) {
    SCOPED_TRACE(args[1]);
    CliRun r = Lexoran(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, reason);
  }
  ::unsetenv("LEXORAN_WORDNET_DIR");
  // Without --define the search never looks.
  EXPECT_EQ(Lexoran({"search", "--dict", dict, "c?t"}).status, 0);
}

TEST_F(CliFixture, ClueListsTheWordplayAndExitStatusTellsTheOutcome) {
  const std::string dict = dir.Write("clue.txt", "army\ncat\ndray\nfarm\nyard\n");
  const std::string noEnumeration =
      "lexoran: the clue has no enumeration: end it with the answer's letter counts in "
      "brackets, such as (4), (3,4) or (5-3)\n";
  const std::string empty =
      "lexoran: the clue is empty: give it as printed, its enumeration in brackets at the end, "
      "such as Farmyard houses soldiers (4)\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"clue", "--dict", dict, "Farmyard houses soldiers (4)"}, 0,
       "army\thidden\tf[army]ard\tdef: soldiers\nfarm\thidden\t[farm]yard\n"
       "yard\thidden\tfarm[yard]\ndray\thidden reversed\tfarm[yard]\n",
       ""},
      {{"clue", "--dict", dict, "Farmyard houses soldiers (3)"}, 1, "",
       "lexoran: no wordplay found\n"},
      {{"clue", "--dict", dict, "Farmyard houses soldiers"}, 2, "", noEnumeration},
      {{"clue", "--dict", dict, "Farmyard houses soldiers (4)."}, 0,
       "army\thidden\tf[army]ard\tdef: soldiers\nfarm\thidden\t[farm]yard\n"
       "yard\thidden\tfarm[yard]\ndray\thidden reversed\tfarm[yard]\n",
       ""},
      {{"clue", "--dict", dict, ""}, 2, "", empty},
      {{"clue", "--dict", dict, "(4)"}, 2, "", empty},
      {{"clue", "--dict", dict, "?! (4)"}, 2, "",
       "lexoran: the clue has no words before its enumeration\n"},
      {{"clue", "--dict", dict, "Farmyard (2,0)"}, 2, "",
       "lexoran: no word can have the enumeration (2,0)\n"},
      {{"clue", "--dict", dict, "Farmyard (8)"}, 2, "",
       "lexoran: no word of the dictionary has 8 letters, as the enumeration (8) asks\n"},
      {{"clue", "--dict", dir.Path() + "none.txt", "Farmyard (4)"}, 2, "",
       "lexoran: cannot read \"" + dir.Path() + "none.txt\": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    CliRun r = Lexoran(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  // Without WordNet the answers are still listed, without definitions: a
  // word inside a clue word before one at its head or tail.
  ::setenv("LEXORAN_WORDNET_DIR", (dir.Path() + "no-wordnet").c_str(), 1);
  CliRun r = Lexoran({"clue", "--dict", dict, "Farmyard houses soldiers (4)"});
  ::unsetenv("LEXORAN_WORDNET_DIR");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("army\thidden\tf[army]ard\nfarm\t")) << r.out;
  EXPECT_EQ(r.err, "lexoran: cannot read WordNet data \"" + dir.Path() +
                       "no-wordnet/index.noun\": No such file or directory; definitions are not "
                       "looked for\n");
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

// A list written at once from memory asks its pipe to hold it, so that
// writing does not wait on the reader at every 64 KiB; a short one does
// not, and neither does a file.
TEST(LineWriterTest, AsksAPipeToHoldALongListWrittenAtOnce) {
  struct Case {
    std::size_t bytes;
    bool grows;
  };
  for (const Case c : {Case{300000, true}, Case{2 << 20, true}, Case{100000, false}}) {
    SCOPED_TRACE(c.bytes);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const int before = ::fcntl(ends[1], F_GETPIPE_SZ);
    FdOutputBuffer buffer(ends[1]);
    std::ostream out(&buffer);
    LineWriter writer(out);
    writer.Expect(c.bytes);
    const int after = ::fcntl(ends[1], F_GETPIPE_SZ);
    ::close(ends[0]);
    ::close(ends[1]);
    if (c.grows) {
      EXPECT_GE(static_cast<std::size_t>(after), std::min<std::size_t>(c.bytes, 1 << 20));
    } else {
      EXPECT_EQ(after, before);
    }
  }
  // Not a pipe: nothing to ask, nothing written.
  std::ostringstream text;
  LineWriter writer(text);
  writer.Expect(1 << 20);
  writer.Flush();
  EXPECT_EQ(text.str(), "");
}

TEST_F(CliFixture, DictionaryErrorsNameTheFile) {
  CliRun missing = Lexoran({"search", "--dict", dir.Path() + "gone.dic", "c?t"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "lexoran: cannot read \"" + dir.Path() + "gone.dic\": No such file or directory\n");

  // A folder is no file, and a link loop is said to be one.
  CliRun folder = Lexoran({"search", "--dict", dir.Path(), "c?t"});
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, "lexoran: cannot read \"" + dir.Path() + "\": Is a directory\n");
  const std::string loop = dir.Path() + "loop";
  ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
  CliRun looped = Lexoran({"search", "--dict", loop, "c?t"});
  EXPECT_EQ(looped.status, 2);
  EXPECT_EQ(looped.err,
            "lexoran: cannot read \"" + loop + "\": Too many levels of symbolic links\n");

  // A FIFO with no writer is refused at once rather than waited on.
  const std::string fifo = dir.Path() + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  CliRun refused = Lexoran({"search", "--dict", fifo, "c?t"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "lexoran: Cannot open file \"" + fifo + "\". Is a FIFO, not a regular file.\n");
  // A device is named as every file that cannot be read is.
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    CliRun r = Lexoran({"search", "--dict", device, "c?t"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("lexoran: cannot read \"") + device +
                         "\": Not a regular file or pipe\n");
  }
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
  EXPECT_NE(r.err.find("lexoran: a pattern that begins with '-' goes after '--': "
                       "lexoran search -- -a-o-n-"),
            std::string::npos)
      << r.err;
}

TEST_F(CliFixture, DefaultDictionaryIsFoundButSettingsAreNeverWritten) {
  CliRun none = Lexoran({"search", "c?t"});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err,
            "lexoran: cannot read \"" + dir.Path() + "Full.Dic\": No such file or directory\n");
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
  EXPECT_EQ(fromPacked.out,
            "a\t\t50\nand\t\t50\nantidisestablishments\t\t50\ncat\t\t50\ndog\t\t50\nthe\t\t50\n");
}

TEST_F(CliFixture, PackWordListTakesFlagsFromCase) {
  std::string list = dir.Write("list.txt",
                               "Paris\nparis\nNATO\nUS\nus\nA\ncafé\ndon't\nMcDonald\nx2\n\r\n"
                               "apple\napple\n");
  std::string packed = dir.Path() + "list.dic";
  ASSERT_EQ(Lexoran({"pack", "--word-list", list, packed}).status, 0);
  EXPECT_EQ(Lexoran({"dump", packed}).out,
            "a\tc\t50\napple\t\t50\ncafe\tf\t50\nnato\ta\t50\nparis\t\t50\nparis\tc\t50\nus\t\t50\n");
}

TEST_F(CliFixture, HelpPerCommand) {
  for (const char* command : {"search", "anagram", "pack", "dump"}) {
    CliRun r = Lexoran({command, "--help"});
    EXPECT_EQ(r.status, 0) << command;
    EXPECT_NE(r.out.find(std::string("lexoran ") + command), std::string::npos) << r.out;
  }
  EXPECT_EQ(Lexoran({}).status, 2);
}

// The plain --help and --version are answered before the parser; the
// parser's own answer, reached with more arguments, must read the same.
TEST_F(CliFixture, HelpAndVersionReadAsTheParserWritesThem) {
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
      {{"--help"}, {"--help", "--help"}},
      {{"-h"}, {"--help", "--help"}},
      {{"--version"}, {"--help", "--version"}},
      {{"-V"}, {"-V", "-V"}},
      {{"search", "--help"}, {"search", "c?t", "--help"}},
      {{"anagram", "-h"}, {"anagram", "abc", "--help"}},
      {{"pack", "--help"}, {"pack", "--word-list", "--help"}},
      {{"dump", "--help"}, {"dump", "x.dic", "--help"}},
  };
  for (const auto& [plain, parsed] : cases) {
    CliRun fast = Lexoran(plain), slow = Lexoran(parsed);
    EXPECT_EQ(fast.status, 0) << plain[0];
    EXPECT_EQ(fast.status, slow.status) << plain[0];
    EXPECT_EQ(fast.out, slow.out) << plain[0];
    EXPECT_EQ(fast.err, slow.err) << plain[0];
  }
}

TEST_F(CliFixture, VersionAndTheUnknownCommand) {
  for (const char* flag : {"--version", "-V"}) {
    CliRun r = Lexoran({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("lexoran ") && r.out.ends_with("\n") &&
                r.out.find('\n') == r.out.size() - 1)
        << r.out;
  }
  CliRun bogus = Lexoran({"bogus", "x"});
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.err,
            "lexoran: unknown command 'bogus'\n"
            "lexoran: the commands are search, anagram, pack, dump, define and clue; see 'lexoran --help'\n");
}

TEST_F(CliFixture, UsageErrorsPointToTheCommandsHelp) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"search", "new", "york"},
       "lexoran: the following argument was not expected: york\n"
       "lexoran: a pattern with spaces goes in quotes: lexoran search 'new york'\n"
       "lexoran: see 'lexoran search --help'\n"},
      {{"search", "--bogus", "x"},
       "lexoran: the following argument was not expected: --bogus\n"
       "lexoran: see 'lexoran search --help'\n"},
      {{"anagram"}, "lexoran: LETTERS is required\nlexoran: see 'lexoran anagram --help'\n"},
      {{"--bogus"}, "lexoran: a subcommand is required\nlexoran: see 'lexoran --help'\n"},
  };
  for (const auto& c : cases) {
    CliRun r = Lexoran(c.args);
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.err, c.err) << c.args[0];
  }
  // The parser's bookkeeping stays out of the help.
  for (const char* command : {"search", "anagram", "pack", "dump"}) {
    const std::string help = Lexoran({command, "--help"}).out;
    for (const char* leftover : {"REQUIRED", "Excludes:", " TEXT"})
      EXPECT_EQ(help.find(leftover), std::string::npos) << command << ": " << leftover;
  }
}

TEST_F(CliFixture, EveryErrorLineNamesTheProgram) {
  const std::string dict = Words();
  const std::vector<std::vector<std::string>> runs = {
      {},
      {"--bogus"},
      {"search", "--bogus", "x"},
      {"search", "-a-o-n-"},
      {"search"},
      {"search", "--dict", dict, "c4t"},
      {"search", "--dict", dir.Path() + "gone.dic", "c?t"},
      {"search", "--dict", dict, "--batch", dir.Path() + "gone.txt"},
      {"search", "--dict", dict, "--batch", dir.Path()},
      {"search", "--dict", dict, "--batch", dict, "c?t"},
      {"search", "--dict", dict, "--batch", "/dev/urandom"},
      {"search", "--dict", dict, "--line-buffered", "c?t"},
      {"anagram"},
      {"anagram", "--dict", dict, "a*b"},
      {"anagram", "--dict", dict, "  "},
      {"anagram", "--dict", dict, "--words", "0", "ab"},
      {"anagram", "--dict", dict, "--words", "65", "ab"},
      {"anagram", "--dict", dict, "--words", "2", "--fit", "c?t", "tac"},
      {"anagram", "--dict", dict, "--fit", "c4t", "tac"},
      {"anagram", "--dict", dict, "--fit", "", "tac"},
      {"dump", dir.Path()},
  };
  for (const auto& args : runs) {
    CliRun r = Lexoran(args);
    SCOPED_TRACE(r.err);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
    std::istringstream lines(r.err);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("lexoran: "));
  }
}

TEST_F(CliFixture, AnagramCommand) {
  // paris: capitalized; nato: abbreviation.
  const std::string dict = dir.Write(
      "a.dic", std::string("\x80" "act\r\n\x80" "azo\r\n\x80" "banana\r\n\x80" "bandana\r\n"
                           "\x80" "cat\r\n\xc0nato\r\n\x90paris\r\n\x80pairs\r\n\x80"
                           "tact\r\n\x80" "tan\r\n\x80zoa\r\n"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, err;
  } cases[] = {
      {{"tca"}, 0, "act\ncat\n", ""},
      {{"TCA"}, 0, "act\ncat\n", ""},
      {{"--exclude", "x", "t?a"}, 0, "act\ncat\ntan\n", ""},
      {{"--exclude", "N", "t?a"}, 0, "act\ncat\n", ""},
      {{"--exclude", "z", "?oa"}, 1, "", "lexoran: No words found\n"},  // not azo, zoa
      {{"--fit", "b?n???", "aaabnn"}, 0, "banana\n", ""},
      {{"--fit", "b?n", "aaabnn"}, 1, "", "lexoran: No words found\n"},
      {{"--fit", "z??", "azo"}, 0, "zoa\n", ""},  // the last letter is a letter too
      {{"--fit", "a-?", "azo"}, 0, "azo\n", ""},
      {{"sirap"}, 0, "pairs\n", ""},
      {{"--caps", "sirap"}, 0, "Paris\npairs\n", ""},
      {{"--abbrevs", "aont"}, 0, "nato\n", ""},
      {{"--words", "2", "tacnat"}, 0, "act tan\ncat tan\n", ""},
      {{"--words", "3", "tca tca"}, 0, "act act\nact cat\ncat cat\n", ""},
      {{"--words", "64", "tca"}, 0, "act\ncat\n", ""},  // the most words a phrase may have
      {{"zzz"}, 1, "", "lexoran: No words found\n"},
      {{"a\x1b]0;x\x07" "b"}, 2, "",
       "lexoran: the letters may be only 'a'..'z', '?' for any one letter, and spaces: "
       "'a\\x1b]0;x\\x07b'\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"anagram", "--dict", dict};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.args.back());
    CliRun r = Lexoran(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CliFixture, BatchAnswersEachLineAndGoesOnPastBadOnes) {
  const std::string dict = Words();
  struct Case {
    const char* name;
    std::string lines;
    std::vector<std::string> options;
    int status;
    std::string out, err;
  } cases[] = {
      {"good lines", "c?t\r\n\n  \n_a_o_n_\n", {}, 0,
       "c?t\tcat\nc?t\tcot\nc?t\tcut\n_a_o_n_\tlagoons\n_a_o_n_\tmaroons\n", ""},
      {"options hold for every line", "c?t\n*at", {"--exclude", "o"}, 0,
       "c?t\tcat\nc?t\tcut\n*at\tcat\n*at\tscat\n", ""},
      {"a bad line", "c4t\nc?t\n", {}, 2, "c?t\tcat\nc?t\tcot\nc?t\tcut\n",
       "lexoran: line 1: Words may contain only letters or '_ - / ? \"space\" or *' "
       "characters\n"},
      {"nothing found, nothing said", "zzz\ntca?\n", {}, 1, "", ""},
      {"rearrangements under their pattern", "tca?\nzzz\n", {"--anagram"}, 0,
       "tca?\tscat\ntca?\ttact\n", ""},
      {"no lines", "", {}, 1, "", ""},
      // Echoed, a tab would part PATTERN<TAB>WORD in the wrong place.
      {"a tab in a pattern", "c?t\t\nc\t?t\nc?t\n", {"--line-buffered"}, 2,
       "\n\nc?t\tcat\nc?t\tcot\nc?t\tcut\n\n",
       "lexoran: line 1: a tab parts a pattern from its words in the output; no pattern may "
       "hold one\nlexoran: line 2: a tab parts a pattern from its words in the output; no "
       "pattern may hold one\n"},
      {"line-buffered: an empty line ends every answer", "c?t\nzzz\n\nc4t\nlagoon?\n",
       {"--line-buffered"}, 2, "c?t\tcat\nc?t\tcot\nc?t\tcut\n\n\n\nlagoon?\tlagoons\n\n",
       "lexoran: line 4: Words may contain only letters or '_ - / ? \"space\" or *' "
       "characters\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"search", "--dict", dict};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("--batch");
    args.push_back(dir.Write("patterns.txt", c.lines));
    CliRun r = Lexoran(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// A batch searches smaller stores made for it once they pay; each line's
// answers must be those of the same pattern searched alone, before the
// stores are made and after. The patterns come three times, so that every
// store is made and then used.
TEST_F(CliFixture, BatchAnswersAsSingleSearchesDo) {
  // ab: abbreviation; paris: capitalized; tica: foreign.
  const std::string dict = dir.Write(
      "b.dic", std::string("\x80" "a\r\n\x80" "act\r\n\xc1" "b\r\n\x80" "cat\r\n\x81" "ot\r\n"
                           "\x80i\r\n\x90paris\r\n\x81" "ats\r\n\x80scat\r\n\x80tac\r\n"
                           "\xa1ica\r\n\x80zoo\r\n"));
  const std::vector<std::string> patterns = {
      "c?t", "?a?", "ca*", "*at", "*a*", "?", "??", "a*", "sc*t", "*t", "t?a?", "zq*?",
      "tca?", "zo*", "p*s", "*", "sc?t", "*ica", "tc*?", "*?tc"};
  constexpr int kRounds = 3;
  std::string lines;
  for (int round = 0; round < kRounds; ++round)
    for (const auto& p : patterns) lines += p + '\n';
  const std::string file = dir.Write("patterns.txt", lines);
  const std::vector<std::vector<std::string>> optionSets = {
      {},         {"--anagram"}, {"--exclude", "c"}, {"--caps", "--abbrevs", "--foreign"},
      {"--caps"}, {"--abbrevs"}};
  for (const auto& options : optionSets) {
    SCOPED_TRACE(options.empty() ? "no options" : options[0]);
    std::string once;
    for (const auto& p : patterns) {
      std::vector<std::string> args = {"search", "--dict", dict};
      args.insert(args.end(), options.begin(), options.end());
      args.push_back(p);
      std::istringstream words(Lexoran(args).out);
      for (std::string w; std::getline(words, w);) once += p + '\t' + w + '\n';
    }
    std::string expected;
    for (int round = 0; round < kRounds; ++round) expected += once;
    std::vector<std::string> args = {"search", "--dict", dict};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--batch", file});
    EXPECT_EQ(Lexoran(args).out, expected);
  }
}

// A batch file that is no list of patterns stops the batch at its first
// overlong line instead of filling the memory; the lines before it answer.
TEST_F(CliFixture, AnOverlongBatchLineStopsTheBatch) {
  const std::string dict = Words();
  const std::string patterns =
      dir.Write("patterns.txt", "c?t\n" + std::string((1 << 20) + 1, '?') + "\nd?g\n");
  CliRun r = Lexoran({"search", "--dict", dict, "--batch", patterns});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "c?t\tcat\nc?t\tcot\nc?t\tcut\n");
  EXPECT_EQ(r.err, "lexoran: line 2: longer than 1048576 bytes; the batch stops here\n");
  // A line of exactly the limit is a pattern like any other.
  const std::string longest = dir.Write("longest.txt", std::string(1 << 20, '?') + "\nc?t");
  r = Lexoran({"search", "--dict", dict, "--batch", longest});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "c?t\tcat\nc?t\tcot\nc?t\tcut\n");
}

// An output that changes the dictionary under the run as the first output
// is written: `change` is tried until it succeeds, which `changed` tells.
struct ChangeOnFirstWrite : std::stringbuf {
  explicit ChangeOnFirstWrite(std::function<bool()> change) : change(std::move(change)) {}
  std::function<bool()> change;
  bool changed = false;
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Change();
    return std::stringbuf::xsputn(s, n);
  }
  int overflow(int c) override {
    Change();
    return std::stringbuf::overflow(c);
  }
  void Change() {
    if (!changed) changed = change();
  }
};

// Standard output on a full device: every command stops with the message.
// A mapped dictionary shrunk in place while a command reads it, within a
// page so that no fault tells, ends the command with the read error a fault
// gives. The output's first write makes the change: between the command's
// first word and its end.
TEST_F(CliFixture, ADictionaryChangedInPlaceWhileReadIsAReadError) {
  const std::string packed = dir.Path() + "w.dic";
  ASSERT_EQ(Lexoran({"pack", Words(), packed}).status, 0);
  const std::string bytes = dir.Read("w.dic");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"search", "--dict", packed, "*"},
        {"anagram", "--dict", packed, "tca"},
        {"dump", packed}}) {
    SCOPED_TRACE(args[0]);
    dir.Write("w.dic", bytes);
    ChangeOnFirstWrite buffer([&] {
      return ::truncate(packed.c_str(), static_cast<off_t>(bytes.size()) - 3) == 0;
    });
    std::ostream out(&buffer);
    CliRun r = Lexoran(args, out);
    EXPECT_TRUE(buffer.changed);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lexoran: Read error on file \"" + packed +
                         "\". The file changed while it was read\n");
  }
}

// Written over in place at the same size while a batch waits for its next
// pattern: that pattern is not answered from bytes of neither version.
TEST_F(CliFixture, ADictionaryWrittenOverInPlaceStopsABatchAtItsNextPattern) {
  const std::string packed = dir.Path() + "w.dic";
  ASSERT_EQ(Lexoran({"pack", Words(), packed}).status, 0);
  ChangeOnFirstWrite buffer([&] {
    const int fd = ::open(packed.c_str(), O_WRONLY | O_CLOEXEC);
    const timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
    const bool changed = fd >= 0 && ::pwrite(fd, "k", 1, 1) == 1 && ::futimens(fd, later) == 0;
    if (fd >= 0) ::close(fd);
    return changed;
  });
  std::ostream out(&buffer);
  CliRun r = Lexoran({"search", "--dict", packed, "--line-buffered", "--batch",
                      dir.Write("patterns.txt", "c?t\nc?t\n")},
                     out);
  EXPECT_TRUE(buffer.changed);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(buffer.str(), "c?t\tcat\nc?t\tcot\nc?t\tcut\n\n");
  EXPECT_EQ(r.err, "lexoran: Read error on file \"" + packed +
                       "\". The file changed while it was read\n");
}

TEST_F(CliFixture, AFailedWriteIsAnError) {
  const std::string dict = Words();
  const std::string patterns = dir.Write("patterns.txt", "c?t\n");
  const std::vector<std::vector<std::string>> runs = {
      {"search", "--dict", dict, "*"},
      {"search", "--dict", dict, "--batch", patterns},
      {"anagram", "--dict", dict, "tca"},
      {"anagram", "--dict", dict, "--words", "2", "tcatca"},
      {"dump", dict},
      {"--help"},
      {"--version"},
  };
  for (const auto& args : runs) {
    SCOPED_TRACE(args[0] + " " + args.back());
    int fd = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    FdOutputBuffer buffer(fd);
    std::ostream out(&buffer);
    CliRun r = Lexoran(args, out);
    ::close(fd);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "lexoran: cannot write the output: No space left on device\n");
  }
}

// The program itself, with its standard output redirected as a shell would.
struct ProgramRun {
  int status;          // exit status, or -1 when ended by a signal
  int signal;          // the signal that ended it, or 0
  std::string err;
};

// `outFd` -1: standard output closed; `inFd` -1: standard input as the
// test's own.
ProgramRun RunProgram(const std::vector<std::string>& args, int outFd, bool ignorePipeSignal,
                      int inFd = -1) {
  int errPipe[2];
  if (::pipe(errPipe) != 0) return {-2, 0, "pipe"};
  pid_t pid = ::fork();
  if (pid == 0) {
    if (inFd >= 0) ::dup2(inFd, STDIN_FILENO);
    if (outFd < 0) ::close(STDOUT_FILENO);
    else ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    ::close(errPipe[0]);
    ::signal(SIGPIPE, ignorePipeSignal ? SIG_IGN : SIG_DFL);
    std::vector<char*> argv;
    std::string program = LEXORAN_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(errPipe[1]);
  std::string err;
  char chunk[512];
  for (ssize_t n; (n = ::read(errPipe[0], chunk, sizeof chunk)) > 0;) err.append(chunk, n);
  ::close(errPipe[0]);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  if (WIFSIGNALED(wstatus)) return {-1, WTERMSIG(wstatus), err};
  return {WEXITSTATUS(wstatus), 0, err};
}

TEST_F(CliFixture, TheProgramEndsQuietlyOnAClosedPipeAndLoudlyOnAFailedWrite) {
  const std::vector<std::string> args = {"search", "--dict", Words(), "*"};
  for (bool ignored : {false, true}) {
    SCOPED_TRACE(ignored ? "SIGPIPE ignored" : "SIGPIPE default");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::close(out[0]);  // the reader is gone before the first line
    ProgramRun r = RunProgram(args, out[1], ignored);
    ::close(out[1]);
    EXPECT_EQ(r.signal, SIGPIPE);
    EXPECT_EQ(r.err, "");
  }
  int full = ::open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  ProgramRun r = RunProgram(args, full, false);
  ::close(full);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lexoran: cannot write the output: No space left on device\n");

  ProgramRun closed = RunProgram(args, -1, false);
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.err, "lexoran: cannot write the output: Bad file descriptor\n");
}

// A batch on standard input: read in full, past any one read's worth, and
// a standard input that cannot be read is named as such.
TEST_F(CliFixture, TheProgramReadsABatchFromStandardInput) {
  std::string patterns, expected;
  for (int k = 0; k < 20000; ++k) {
    patterns += "c?t\n";
    expected += "c?t\tcat\nc?t\tcot\nc?t\tcut\n";
  }
  const std::string in = dir.Write("patterns.txt", patterns);
  const std::string outName = dir.Path() + "out.txt";
  const std::vector<std::string> args = {"search", "--dict", Words(), "--batch"};
  int inFd = ::open(in.c_str(), O_RDONLY);
  int outFd = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(inFd, 0);
  ASSERT_GE(outFd, 0);
  ProgramRun r = RunProgram(args, outFd, false, inFd);
  ::close(inFd);
  ::close(outFd);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(dir.Read("out.txt"), expected);

  int folder = ::open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  int devNull = ::open("/dev/null", O_WRONLY);
  r = RunProgram(args, devNull, false, folder);
  ::close(folder);
  ::close(devNull);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lexoran: cannot read the standard input: Is a directory\n");
}

// A program driving the batch writes a pattern and waits for its answer:
// each answer must come out whole, ended, before the next pattern is sent.
TEST_F(CliFixture, ALineBufferedBatchAnswersEachPatternAtOnce) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  const std::string dict = Words();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::close(in[1]);
    ::close(out[0]);
    std::string program = LEXORAN_PROGRAM;
    ::execl(program.c_str(), program.c_str(), "search", "--dict", dict.c_str(), "--batch",
            "--line-buffered", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  ::close(in[0]);
  ::close(out[1]);
  // Reads up to the empty line that ends an answer; a guard of a minute
  // stands for "never".
  auto answer = [&] {
    std::string text;
    while (!text.ends_with("\n\n") && text != "\n") {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 60'000) != 1) return text + "(no more)";
      char c;
      if (::read(out[0], &c, 1) != 1) return text + "(end)";
      text += c;
    }
    return text;
  };
  ASSERT_EQ(::write(in[1], "c?t\n", 4), 4);
  EXPECT_EQ(answer(), "c?t\tcat\nc?t\tcot\nc?t\tcut\n\n");
  ASSERT_EQ(::write(in[1], "zzz\n", 4), 4);
  EXPECT_EQ(answer(), "\n");
  ::close(in[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ::close(out[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace lexoran
