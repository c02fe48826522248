// The meaning reader against the installed WordNet, and against small
// in-memory databases for the broken records a real one never has.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "FakePlatform.h"
#include "MeaningSource.h"
#include "MeaningText.h"
#include "SortedLines.h"
#include "TestFiles.h"
#include "WordNet.h"

namespace lexoran {
namespace {

using testing::TempDir;

const WordNet& Installed() {
  static const Result<std::unique_ptr<WordNet>> wordNet = WordNet::Open(WordNetFolder());
  if (!wordNet) ADD_FAILURE() << "WordNet (wordnet-base) is needed: " << wordNet.Error();
  static const WordNet empty(WordNetFiles{});
  return wordNet ? **wordNet : empty;
}

TEST(InstalledWordNetTest, WordsTheirBaseFormsAndWordsItLacks) {
  struct Row {
    std::string word;
    std::string opening;  // what MeaningsText starts with
    std::string holds;    // and holds somewhere
  } rows[] = {
      {"orange", "orange\nnoun\n  1. orange: round yellow to orange fruit", "adjective\n"},
      // The parts by their senses' tag counts: cut is mostly a verb, its
      // fixed order (noun first) otherwise.
      {"cut", "cut\nverb\n  1. cut: separate with or as if with an instrument", "\nnoun\n"},
      {"running", "running\nadjective\n", "\nrunning: see run\nverb\n"},
      {"oranges", "oranges: see orange\nnoun\n  1. orange: ", "citrus"},
      {"ORANGE", "ORANGE\nnoun\n", "citrus"},
      {"quickly", "quickly\nadverb\n  1. quickly, rapidly, speedily", "with little or no delay"},
      {"geese", "geese: see goose\nnoun\n", "web-footed"},  // the exception list
      {"building", "building\nnoun\n", "\nbuilding: see build\nverb\n"},
      {"ice cream", "ice cream\nnoun\n  1. ice cream, icecream: ", "frozen dessert"},
      {"frenne", "No meaning found for 'frenne'.\n", ""},
      {"", "No meaning found for ''.\n", ""},
      // Longer than any line of the files and any buffer a reader might
      // keep, with a known lemma or a rule's ending in it.
      {std::string(5000, 'x') + "ing", "No meaning found for 'xxx", ""},
      {"orange" + std::string(100000, 's'), "No meaning found for 'orangesss", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word.substr(0, 20));
    const std::string text = MeaningsText(Installed().Lookup(row.word));
    EXPECT_EQ(text.substr(0, row.opening.size()), row.opening);
    EXPECT_NE(text.find(row.holds), std::string::npos) << text.substr(0, 400);
  }
}

TEST(InstalledWordNetTest, KnowsLemmasAndTheirInflectedForms) {
  for (const char* word : {"orange", "Geese", "slot machines", "long-eared owls", "act out"})
    EXPECT_TRUE(Installed().Knows(word)) << word;
  for (const char* word : {"frenne", "", "long eared owls", "slotmachines"})
    EXPECT_FALSE(Installed().Knows(word)) << word;
}

TEST(InstalledWordNetTest, SummaryAndFirstDefinitionLeaveTheExamplesOut) {
  const Meanings orange = Installed().Lookup("oranges", 3);
  ASSERT_EQ(orange.Groups.size(), 1u);
  EXPECT_TRUE(orange.Groups[0].OfBaseForm);
  EXPECT_EQ(orange.Groups[0].Senses.size(), 3u);
  EXPECT_EQ(SenseSummary(orange),
            "noun: round yellow to orange fruit of any of several citrus trees\n"
            "noun: orange color or pigment; any of a range of colors between red and yellow\n"
            "noun: any citrus tree bearing oranges");
  // The gloss is "moving quickly and lightly; \"sleek and agile as a...\"".
  EXPECT_EQ(FirstDefinition(Installed().Lookup("agile")), "moving quickly and lightly");
  // Long definitions are cut at a space, within the width.
  EXPECT_EQ(SenseSummary(Installed().Lookup("entity"), 1, 30), "noun: that which is...");
  EXPECT_EQ(Definition("\"all example\"; \"another\""), "\"all example\"; \"another\"");
  EXPECT_EQ(SenseSummary(Installed().Lookup("frenne")), "");
}

TEST(WordNetOpenTest, AMissingOrUnreadableFileIsNamedWithItsReason) {
  TempDir dir;
  const std::string real = WordNetFolder() + "/";
  auto copyAll = [&](const std::string& to) {
    std::filesystem::create_directories(to);
    for (const char* name : {"index.noun", "data.noun", "noun.exc", "index.verb", "data.verb",
                             "verb.exc", "index.adj", "data.adj", "adj.exc", "index.adv",
                             "data.adv", "adv.exc"})
      std::filesystem::create_symlink(real + name, to + name);
  };
  const std::string folder = dir.Path() + "wn/";
  copyAll(folder);
  std::filesystem::remove(folder + "data.verb");
  std::filesystem::create_directory(folder + "data.verb");
  const std::string fifo = dir.Path() + "fifo/";
  copyAll(fifo);
  std::filesystem::remove(fifo + "adv.exc");
  ASSERT_EQ(::mkfifo((fifo + "adv.exc").c_str(), 0644), 0);

  const std::pair<std::string, std::string> rows[] = {
      {dir.Path() + "none",
       "cannot read WordNet data \"" + dir.Path() + "none/index.noun\": No such file or directory"},
      {folder, "cannot read WordNet data \"" + folder + "data.verb\": Is a directory"},
      {fifo, "cannot read WordNet data \"" + fifo + "adv.exc\": not a regular file"},
  };
  for (const auto& [path, problem] : rows) {
    const Result<std::unique_ptr<WordNet>> opened = WordNet::Open(path);
    ASSERT_FALSE(opened) << path;
    EXPECT_EQ(opened.Error(), problem);
  }
}

// WordNet's folder with data.noun a copy of its own, to shrink; the other
// files are links to the installed ones.
std::string FolderWithOwnNounData(const TempDir& dir) {
  const std::string real = WordNetFolder() + "/";
  const std::string folder = dir.Path() + "wn/";
  std::filesystem::create_directories(folder);
  for (const char* name : {"index.noun", "noun.exc", "index.verb", "data.verb", "verb.exc",
                           "index.adj", "data.adj", "adj.exc", "index.adv", "data.adv", "adv.exc"})
    std::filesystem::create_symlink(real + name, folder + name);
  std::filesystem::copy_file(real + "data.noun", folder + "data.noun");
  return folder;
}

TEST(WordNetShrunkTest, AFileShrunkUnderItsMapIsAReadErrorNotAFault) {
  TempDir dir;
  const std::string folder = FolderWithOwnNounData(dir);
  const std::string damage =
      "Read error on file \"" + folder + "data.noun\". The file changed while it was read";
  const Result<std::unique_ptr<WordNet>> opened = WordNet::Open(folder);
  ASSERT_TRUE(opened) << opened.Error();
  WordNet* const wordNet = opened->get();
  EXPECT_FALSE(wordNet->Lookup("cat").Empty());
  EXPECT_EQ(wordNet->Damage(), "");
  ASSERT_EQ(::truncate((folder + "data.noun").c_str(), 100), 0);
  wordNet->Lookup("orange");
  EXPECT_EQ(wordNet->Damage(), damage);

  // The window's reader: no meaning from then on, and the reason once.
  std::filesystem::remove(folder + "data.noun");
  std::filesystem::copy_file(WordNetFolder() + "/data.noun", folder + "data.noun");
  testing::FakePlatform platform;
  MeaningSource source(folder);
  EXPECT_NE(source.Summary("cat"), "");
  ASSERT_EQ(::truncate((folder + "data.noun").c_str(), 100), 0);
  EXPECT_EQ(source.Summary("orange"), "");
  EXPECT_EQ(source.Summary("cat"), "");
  source.ShowBox(platform, "orange");
  source.ShowBox(platform, "orange");
  ASSERT_EQ(platform.meanings.size(), 1u);
  EXPECT_EQ(platform.meanings[0], "orange: No meanings: " + damage);

  // The command line's: the read error ends the program.
  std::filesystem::remove(folder + "data.noun");
  std::filesystem::copy_file(WordNetFolder() + "/data.noun", folder + "data.noun");
  EXPECT_EXIT(
      {
        WordNet::EndOnFault("meaning test: ", 3);
        const auto opened = WordNet::Open(folder);
        if (!opened || (*opened)->Lookup("cat").Empty()) std::_Exit(10);
        if (::truncate((folder + "data.noun").c_str(), 100) != 0) std::_Exit(11);
        (*opened)->Lookup("orange");
        std::_Exit(12);
      },
      ::testing::ExitedWithCode(3), "meaning test: Read error on file \".*data.noun\". The file changed");
}

// Adds a record to the end of a data file's text, led by its own offset as
// eight digits, and returns that offset.
std::string AddRecord(std::string& data, const std::string& rest) {
  char offset[16];
  std::snprintf(offset, sizeof offset, "%08zu", data.size());
  data += offset + rest;
  return std::string(offset);
}

TEST(WordNetRecordTest, LinksAreReadAndFollowed) {
  std::string data = "  1 licence  \n";
  const std::string animal = AddRecord(data, " 05 n 01 animal 0 000 | a living thing  \n");
  const std::string cat = AddRecord(
      data, " 05 n 01 cat 0 002 @ " + animal + " n 0000 %p 00000999 s 0102 | a feline  \n");
  const std::string badPart =
      AddRecord(data, " 05 n 01 cut 0 001 @ " + animal + " q 0000 | bad part  \n");
  const std::string fewLinks =
      AddRecord(data, " 05 n 01 dog 0 002 @ " + animal + " n 0000 | too few  \n");
  const std::string index = "  1 licence  \ncat n 1 0 1 0 " + cat + "  \ncut n 1 0 1 0 " +
                            badPart + "  \ndog n 1 0 1 0 " + fewLinks + "  \n";
  WordNetFiles files;
  files[0] = {index, data, ""};
  const WordNet wordNet(files);
  const Meanings meanings = wordNet.Lookup("cat");
  ASSERT_EQ(meanings.Groups.size(), 1u);
  const std::vector<SynsetLink>& links = meanings.Groups[0].Senses.at(0).Links;
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].Symbol, "@");
  EXPECT_EQ(links[1].Symbol, "%p");
  EXPECT_EQ(links[1].Part, PartOfSpeech::Adjective);  // 's', a satellite
  Sense up;
  ASSERT_TRUE(wordNet.ReadLinked(links[0], up));
  EXPECT_EQ(up.Synonyms, std::vector<std::string>{"animal"});
  EXPECT_FALSE(wordNet.ReadLinked(links[1], up));  // nothing in data.adj
  EXPECT_TRUE(wordNet.Lookup("cut").Empty());
  EXPECT_TRUE(wordNet.Lookup("dog").Empty());
}

TEST(WordNetRecordTest, BrokenRecordsAreLeftOutAndNeverReadPast) {
  std::string data = "  1 licence  \n";
  const std::string good = AddRecord(data, " 00 n 01 cat 0 000 | a feline  \n");
  // A record that starts with an offset other than its own.
  const std::string misplaced = std::to_string(data.size());
  data += "00000999 00 n 01 cut 0 000 | not at 999  \n";
  const std::string noBar = AddRecord(data, " 00 n 01 dog 0 000 no bar  \n");
  const std::string tooManyWords = AddRecord(data, " 00 n ff dog 0 | many words  \n");
  const std::string badCount = AddRecord(data, " 00 n zz dog 0 | bad count  \n");
  // An offset inside a record, at text that reads as a record of that offset.
  char inside[16];
  std::snprintf(inside, sizeof inside, "%08zu", data.size() + 9);
  AddRecord(data, std::string(" ") + inside + " 00 n 01 rat 0 000 | mid-line  \n");
  const std::string last = AddRecord(data, " 00 n 01 dog 0 000 | last, no newline");
  const std::string index =
      "  1 licence  \n"
      "cat n 8 0 8 0 " + good + " " + misplaced + " 00000003 99999999 " + noBar + " " +
      tooManyWords + " " + badCount + " " + good + "  \n"
      "dog n 9 0 9 0 " + last + "  \n"        // more offsets than the line holds
      "eel n 1 4 ! @ 1 0 " + last + "  \n"    // more pointers than it holds
      "emu n 1 0 1 0 " + inside + "  \n"
      "fox n 1 0 1 0 " + last;                // the last line, no newline
  WordNetFiles files;
  files[0] = {index, data, ""};
  const WordNet wordNet(files);
  EXPECT_EQ(MeaningsText(wordNet.Lookup("cat")),
            "cat\nnoun\n  1. cat: a feline\n  2. cat: a feline\n");
  EXPECT_TRUE(wordNet.Lookup("dog").Empty());
  EXPECT_TRUE(wordNet.Lookup("eel").Empty());
  EXPECT_TRUE(wordNet.Lookup("emu").Empty());
  EXPECT_EQ(MeaningsText(wordNet.Lookup("fox")), "fox\nnoun\n  1. dog: last, no newline\n");
}

TEST(SortedLinesTest, FindsEveryLineAndNothingElse) {
  const std::string text =
      "  1 licence\n  2 more licence\nab 1\nabc 2\nabd 3\nb 4\nba 5\nzz 6";
  const std::pair<std::string, std::string> rows[] = {
      {"ab", "ab 1"}, {"abc", "abc 2"}, {"abd", "abd 3"}, {"b", "b 4"}, {"ba", "ba 5"},
      {"zz", "zz 6"}, {"a", ""},        {"abcd", ""},     {"bb", ""},   {"zzz", ""},
      {"1", ""},      {"", ""},
  };
  for (const auto& [key, line] : rows) EXPECT_EQ(FindSortedLine(text, key), line) << key;
  EXPECT_EQ(FindSortedLine("", "ab"), "");
  // Unsorted text: a wrong answer is allowed, a hang or a read past is not.
  EXPECT_EQ(FindSortedLine("zz 1\naa 2\n\n\nmm 3", "mm"), "mm 3");
  const std::pair<std::string, std::string> starting[] = {
      {"ab", "ab 1\nabc 2\nabd 3\n"}, {"abc", "abc 2\n"}, {"b", "b 4\nba 5\n"},
      {"z", "zz 6"}, {"a", "ab 1\nabc 2\nabd 3\n"}, {"c", ""}, {"zzz", ""}, {"", ""},
  };
  for (const auto& [prefix, lines] : starting)
    EXPECT_EQ(SortedLinesStarting(text, prefix), lines) << prefix;
  EXPECT_EQ(SortedLinesStarting("zz 1\naa 2\n\n\nmm 3", "m").size() <= 16, true);
}

TEST(MeaningSourceTest, TheBoxShowsTheSensesOrWhyThereAreNone) {
  testing::FakePlatform platform;
  MeaningSource installed;
  installed.ShowBox(platform, "oranges");
  installed.ShowBox(platform, "frenne");
  ASSERT_EQ(platform.meanings.size(), 2u);
  EXPECT_EQ(platform.meanings[0].substr(0, 28), "oranges: oranges: see orange");
  EXPECT_EQ(platform.meanings[1], "frenne: No meaning found for 'frenne'.\n");
  EXPECT_EQ(installed.Summary("oranges").substr(0, 20), "noun: round yellow t");

  TempDir dir;
  MeaningSource missing(dir.Path() + "none");
  EXPECT_EQ(missing.Summary("orange"), "");
  missing.ShowBox(platform, "orange");
  missing.ShowBox(platform, "oranges");
  ASSERT_EQ(platform.meanings.size(), 3u) << "the reason is given once";
  EXPECT_EQ(platform.meanings[2], "orange: No meanings: cannot read WordNet data \"" +
                                      dir.Path() + "none/index.noun\": No such file or directory");
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace lexoran
