#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <string>
#include <vector>

#include "ContentHash.h"
#include "EntryCodec.h"
#include "LevelCache.h"
#include "LinuxCalls.h"
#include "PackedFileWriter.h"
#include "TestFiles.h"
#include "WordListPacker.h"

namespace lexoran {
namespace {

using testing::TempDir;

// Each packed word with its level, as "word level".
std::vector<std::string> Levelled(WordListPacker& packer) {
  const EntryList entries = packer.Pack();
  std::vector<std::string> out;
  std::string word;
  bool a, f, c;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    UnpackEntry(word, entries[i], word, a, f, c);
    out.push_back(word + (c ? "/c " : " ") + std::to_string(packer.Levels().Level(i)));
  }
  return out;
}

TEST(WordListPacker, LevelsComeFromListNamesAndScores) {
  struct List {
    const char* name;
    std::string text;
    bool scores = false;
  };
  struct Case {
    const char* tag;
    std::vector<List> lists;
    std::vector<std::string> expected;
    int rareFrom;
  } cases[] = {
      {"a word in lists of two levels takes the lower",
       {{"english-words.70", "fringe\nbranle\n"}, {"english-words.20", "fringe\n"}},
       {"branle 70", "fringe 20"},
       70},
      {"a name's words and its plain twin",
       {{"english-upper.35", "Paris\n"}, {"english-words.80", "paris\n"}},
       {"paris 80", "paris/c 35"},
       80},
      {"a list without a level: the middle one",
       {{"mine.txt", "zebra\n"}, {"english-words.10", "apple\n"}},
       {"apple 10", "zebra 50"},
       50},
      {"one level throughout: only the rarest tenth is rare",
       {{"english-words.35", "cat\ndog\n"}},
       {"cat 35", "dog 35"},
       kRarestTenth},
      {"scores: ties, rounding, out of range, the best of two",
       {{"scored", "cat;50\ndog;50\nemu;120\nyak;-3\ngnu;10.6\ngnu;60\nbad line\nowl;x\n", true}},
       {"cat 50", "dog 50", "emu 0", "gnu 40", "yak 100"},
       kRarestTenth},
      {"scores past a double's range are clamped too",
       {{"scored",
         "big;1e400\ntiny;1e-400\nneg;-1e400\nlong;" + std::string(5000, '9') +
             "\nsmall;0." + std::string(5000, '0') + "1\nfour;4" + std::string(400, '0') +
             "e-400\nhuge;1e99999999999999999999\n",
         true}},
       {"big 0", "four 96", "huge 0", "long 0", "neg 100", "small 100", "tiny 100"},
       kRarestTenth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    WordListPacker packer;
    for (const List& list : c.lists) {
      if (list.scores) packer.AddScores(list.text, list.name);
      else packer.AddList(list.text, ListKind::ByCase, list.name, ListLevel(list.name));
    }
    EXPECT_EQ(Levelled(packer), c.expected);
    EXPECT_EQ(packer.Levels().RareFrom, c.rareFrom);
  }
}

TEST(WordListPacker, FrequencyListsScoreEveryEntry) {
  WordListPacker packer;
  packer.AddList("the\ncat\nzebra\nbill\n", ListKind::Words, "words", 10);
  packer.AddList("harvest\nnewt\n", ListKind::Words, "words", 35);
  packer.AddList("aardwolf\nparis\n", ListKind::Words, "words", 80);
  packer.AddList("Paris\nBill\n", ListKind::Names, "names", 35);
  packer.AddList("a\nb\n", ListKind::Words, "words", 40);
  // Shares of 2000: the 1/2 scores 242 (25 a tenfold, 10^-10 at 0).
  packer.AddFrequencies(
      "the;1000\ncat;100\nbill;50\nParis;100\nharvest;10\nzebra;10\nb;500\na;230\n"
      "ice cream;9\nbad\nowl;-1\n",
      "first");
  // Brought to the first list's scale through cat; newt is only here.
  packer.AddFrequencies("newt;5\ncat;1\n", "second");
  const EntryList entries = packer.Pack();
  const WordLevels& levels = packer.Levels();
  std::vector<std::string> got;
  std::string word;
  bool a, f, c;
  for (std::size_t i = 0; i < entries.Count(); ++i) {
    UnpackEntry(word, entries[i], word, a, f, c);
    got.push_back(word + (c ? "/c " : " ") + std::to_string(levels.Level(i)) + " " +
                  std::to_string(levels.Score(i)));
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     // A letter but a: no score, level 70 at least. Words
                     // no list holds score 25 below the median of the
                     // nearest level that has one (40, of a).
                     "a 40 227", "aardwolf 80 202", "b 70 202",
                     // The plain bill is the commoner entry; Bill scores as
                     // a word no list holds at 35 (median 192, less 25).
                     "bill 10 210", "bill/c 35 167", "cat 10 217",
                     // Only a later list: at most 12 above the unheld.
                     "harvest 35 192", "newt 35 179",
                     // Paris is the commoner entry, and scores as the
                     // median of level 10: it takes that level.
                     "paris 80 202", "paris/c 10 217", "the 10 242", "zebra 10 192"}));
  EXPECT_TRUE(packer.Warnings().empty());
  // What pack writes reads back whole; a packed input keeps its scores.
  WordLevels back;
  ASSERT_EQ(DecodeLevels(EncodeLevels(entries, levels, "X.Dic"), entries, "X.Dic", back),
            LevelsStatus::Applied);
  EXPECT_EQ(back.Scores, levels.Scores);
  WordListPacker again;
  again.AddEntries(entries, "X.Dic", &back);
  again.AddList("yak\n", ListKind::Words, "words", 80);
  again.Pack();
  // yak, before zebra, as a word no list holds at 80 (median 202).
  std::vector<std::uint8_t> expected = levels.Scores;
  expected.insert(expected.end() - 1, 177);
  EXPECT_EQ(again.Levels().Scores, expected);
}

// Words of a list without a level in its name are at the middle level,
// and the words no frequency list holds score below that level's, as they
// would in a list named for it.
TEST(WordListPacker, AListWithoutALevelScoresAsTheMiddleLevel) {
  for (const char* name : {"words.txt", "words.50"}) {
    SCOPED_TRACE(name);
    WordListPacker packer;
    packer.AddList("cat\ndog\nzebu\n", ListKind::Words, name, ListLevel(name));
    // Shares of 1010: cat 250, dog 200; zebu 25 below the median, 200.
    packer.AddFrequencies("cat;1000\ndog;10\n", "counts");
    packer.Pack();
    EXPECT_EQ(packer.Levels().Levels, (std::vector<std::uint8_t>{50, 50, 50}));
    EXPECT_EQ(packer.Levels().Scores, (std::vector<std::uint8_t>{250, 200, 175}));
  }
}

TEST(WordListPacker, ScoreWarningsNameTheLineAndCountOutOfRange) {
  WordListPacker packer;
  // A line of a megabyte is shown cut, after 80 bytes, at a character's
  // start.
  packer.AddScores("cat;50\nemu;120\nyak;-3\nbad line\n" + std::string(79, 'x') + "\xc3\xa9" +
                       std::string(1 << 20, 'y') + "\n",
                   "scored");
  packer.Pack();
  EXPECT_EQ(packer.Warnings(),
            (std::vector<std::string>{
                "scored:4: left out \"bad line\": not a word, ';' and a score",
                "scored:5: left out \"" + std::string(79, 'x') +
                    "...\": not a word, ';' and a score",
                "scored: 2 scores outside 0 to 100 taken as the nearer of the two"}));
}

// Lines that do not parse pass quietly, but a list that gives no word at
// all (another separator, a file of something else, counts that add up
// past a double) says so rather than leave every word unscored.
TEST(WordListPacker, AFrequencyListThatGivesNoWordSaysSo) {
  const struct {
    std::string text;
    bool warned;
    std::uint8_t catScore;
  } cases[] = {
      {"cat\t100\ndog\t10\n", true, 1},
      {"", true, 1},
      {"cat;-5\ndog;1e400\n", true, 1},
      {"cat;1.7e308\ndog;1.7e308\n", false, 242},
      {"cat;100\ndog;100\n", false, 242},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WordListPacker packer;
    packer.AddList("cat\ndog\n", ListKind::Words, "words", 10);
    packer.AddFrequencies(c.text, "counts.tsv");
    packer.Pack();
    EXPECT_EQ(packer.Warnings(),
              c.warned ? std::vector<std::string>{"counts.tsv: no line of the form word;count "
                                                  "(a count above 0): it gives no scores"}
                       : std::vector<std::string>{});
    EXPECT_EQ(packer.Levels().Score(0), c.catScore);
  }
}

TEST(WordListPacker, ListsWithoutLevelsGiveNone) {
  WordListPacker packer;
  packer.AddList("cat\n", ListKind::Words, "words.txt", ListLevel("words.txt"));
  packer.Pack();
  EXPECT_FALSE(packer.Levels().Present());
  for (const char* name : {"a.101", "a.", "a.1000", "dir.35/list", "list.3a"})
    EXPECT_FALSE(ListLevel(name)) << name;
  EXPECT_EQ(ListLevel("/usr/share/dict/scowl/english-words.95"), 95);
}

// A packed dictionary and its side file on disk.
struct SideFileFixture : ::testing::Test {
  static void SetUpTestSuite() { GuardFileMaps("levels test: ", 3); }
  EntryList Pack(const std::string& words, WordLevels* levels) {
    WordListPacker packer;
    packer.AddList(words, ListKind::Words, "list", 20);
    packer.AddList("rare\n", ListKind::Words, "list", 80);
    EntryList entries = packer.Pack();
    if (levels) *levels = packer.Levels();
    return entries;
  }
  Result<WordLevels> Read(bool mapped) {
    TDic dic(dir.Path());
    dic.MapPackedFiles(mapped);
    dic.Load(dicFile);
    return ReadLevels(RealFileSystem(), dic.FileName, dic.Entries);
  }
  TempDir dir;
  std::string dicFile = dir.Path() + "Mine.Dic";
};

TEST_F(SideFileFixture, TheSideFileIsUsedOnlyForItsOwnDictionary) {
  WordLevels levels, oldLevels;
  const EntryList entries = Pack("cat\ndog\n", &levels);
  const EntryList older = Pack("cat\ncow\n", &oldLevels);
  const EntryList sameSize = Pack("cat\ndot\n", nullptr);
  const std::string good = EncodeLevels(entries, levels, "Mine.Dic");
  WordLevels noneRare = levels;
  noneRare.RareFrom = kNoneRare;
  std::string flipped = good;
  flipped[flipped.size() - 10] ^= 1;
  struct Case {
    const char* tag;
    bool present;
    std::string bytes;
    LevelsStatus status;
    const char* problem;
  } cases[] = {
      {"its own", true, good, LevelsStatus::Applied, ""},
      {"missing", false, "", LevelsStatus::Missing, ""},
      {"stale", true, EncodeLevels(older, oldLevels, "Mine.Dic"), LevelsStatus::Stale,
       "Mine.Dic.levels is out of date: Mine.Dic changed since it was written; words have no "
       "levels"},
      {"stale, of the same size", true, EncodeLevels(sameSize, levels, "Mine.Dic"),
       LevelsStatus::Stale, "out of date"},
      {"none rare", true, EncodeLevels(entries, noneRare, "Mine.Dic"), LevelsStatus::Applied, ""},
      {"another dictionary's", true, EncodeLevels(older, oldLevels, "Other.Dic"),
       LevelsStatus::OtherDictionary, "Mine.Dic.levels was written for another dictionary"},
      {"truncated", true, good.substr(0, good.size() - 3), LevelsStatus::Truncated,
       "Mine.Dic.levels is cut short"},
      {"truncated in the header", true, good.substr(0, 12), LevelsStatus::Truncated, "cut short"},
      {"empty", true, "", LevelsStatus::Truncated, "cut short"},
      {"a level changed", true, flipped, LevelsStatus::Damaged, "Mine.Dic.levels is damaged"},
      {"a byte more", true, good + "x", LevelsStatus::Damaged, "is damaged"},
      {"not a side file", true, std::string(64, 'x'), LevelsStatus::Damaged, "is damaged"},
      {"of the first version", true, "LXLEVELS\x01" + std::string(40, '\0'),
       LevelsStatus::OldVersion,
       "Mine.Dic.levels was written by an older version of lexoran; pack Mine.Dic again to "
       "use it; words have no levels"},
  };
  WritePackedFile(entries, dicFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::remove(LevelsFileName(dicFile).c_str());
    if (c.present) dir.Write("Mine.Dic.levels", c.bytes);
    for (bool mapped : {false, true}) {
      const Result<WordLevels> read = Read(mapped);
      // No side file is no problem: the words have no levels.
      const bool used = c.status == LevelsStatus::Applied || c.status == LevelsStatus::Missing;
      ASSERT_EQ(read.HasValue(), used) << (read ? "" : read.Error());
      EXPECT_EQ(used, *c.problem == '\0');
      if (!used) {
        EXPECT_NE(read.Error().find(c.problem), std::string::npos) << read.Error();
        continue;
      }
      EXPECT_EQ(read->Present(), c.status == LevelsStatus::Applied);
      if (c.status == LevelsStatus::Applied) {
        EXPECT_EQ(read->Levels, (std::vector<std::uint8_t>{20, 20, 80}));
        EXPECT_EQ(read->RareFrom, c.bytes == good ? 80 : kNoneRare);
      }
    }
  }
}

// The real file system, counting the bytes read.
struct CountingFileSystem : FileSystem {
  struct Reader : ByteReader {
    Reader(std::unique_ptr<ByteReader> in, std::size_t& read) : in(std::move(in)), read(read) {}
    std::size_t Read(char* buffer, std::size_t size) override {
      const std::size_t n = in->Read(buffer, size);
      read += n;
      return n;
    }
    std::size_t SizeHint() const override { return in->SizeHint(); }
    std::unique_ptr<ByteReader> in;
    std::size_t& read;
  };
  bool FileExists(const std::string& path) override { return real.FileExists(path); }
  bool IsRegularFile(const std::string& path) override { return real.IsRegularFile(path); }
  std::unique_ptr<ByteReader> OpenRead(const std::string& path) override {
    return std::make_unique<Reader>(real.OpenRead(path), read);
  }
  void WriteFileAtomically(const std::string& path, const std::string& contents) override {
    real.WriteFileAtomically(path, contents);
  }
  FileSystem& real = RealFileSystem();
  std::size_t read = 0;
};

TEST_F(SideFileFixture, AHeaderThatCannotFitIsBelievedNoFurther) {
  WordLevels levels;
  const EntryList entries = Pack("cat\ndog\n", &levels);
  WritePackedFile(entries, dicFile);
  const std::string good = EncodeLevels(entries, levels, "Mine.Dic");
  auto withField = [&](std::size_t at, int bytes, std::uint64_t value) {
    std::string changed = good;
    for (int i = 0; i < bytes; ++i) changed[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
    return changed;
  };
  const struct Case {
    const char* tag;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"more entries than its dictionary's size holds", withField(12, 4, 0xffffffff),
       "Mine.Dic.levels is damaged; words have no levels"},
      {"written for a dictionary of another size", withField(16, 8, 1u << 30),
       "Mine.Dic.levels is out of date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Followed by as many bytes as the header claims, or a good part of them.
    const std::string side = dir.Write("Mine.Dic.levels", c.bytes);
    ASSERT_EQ(::truncate(side.c_str(), off_t{64} << 20), 0);
    for (bool mapped : {false, true}) {
      TDic dic(dir.Path());
      dic.MapPackedFiles(mapped);
      dic.Load(dicFile);
      CountingFileSystem files;
      const Result<WordLevels> read = ReadLevels(files, dic.FileName, dic.Entries);
      ASSERT_FALSE(read);
      EXPECT_NE(read.Error().find(c.problem), std::string::npos) << read.Error();
      EXPECT_LE(files.read, 40u + 8u) << "only the header and the name are read";
    }
  }
}

TEST_F(SideFileFixture, ASideFileThatIsNoFileIsToldAsAFifoIs) {
  WordLevels levels;
  WritePackedFile(Pack("cat\ndog\n", &levels), dicFile);
  const std::string side = LevelsFileName(dicFile);
  const std::function<void()> makes[] = {
      [&] { std::filesystem::create_directory(side); },
      [&] { std::filesystem::create_symlink(side, side); },
      [&] { std::filesystem::create_symlink(dir.Path() + "nowhere", side); },
      [&] { ASSERT_EQ(::mkfifo(side.c_str(), 0644), 0); },
  };
  for (const auto& make : makes) {
    std::filesystem::remove(side);
    make();
    const Result<WordLevels> read = Read(true);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error(), side + " is not a regular file; words have no levels");
  }
}

TEST_F(SideFileFixture, TheCacheRereadsAfterALoadAndTellsAProblemOnce) {
  WordLevels levels;
  const EntryList entries = Pack("cat\ndog\n", &levels);
  WritePackedFile(entries, dicFile);
  dir.Write("Mine.Dic.levels", EncodeLevels(entries, levels, "Mine.Dic"));
  TDic dic(dir.Path());
  dic.Load(dicFile);
  LevelCache cache;
  EXPECT_TRUE(cache.For(dic).Present());
  // The dictionary changes under its side file: the next load sees it.
  WritePackedFile(Pack("cat\ncow\n", nullptr), dicFile);
  EXPECT_TRUE(cache.For(dic).Present());
  dic.Load(dicFile);
  EXPECT_FALSE(cache.For(dic).Present());
  EXPECT_NE(cache.TakeProblem().find("out of date"), std::string::npos);
  EXPECT_FALSE(cache.For(dic).Present());
  EXPECT_EQ(cache.TakeProblem(), "");
}

TEST(WordLevels, TheSideFileIsTheSameForTheSameEntries) {
  WordListPacker a, b;
  a.AddList("cat\ndog\n", ListKind::Words, "x", 10);
  b.AddList("dog\ncat\n", ListKind::Words, "x", 10);
  const EntryList ea = a.Pack(), eb = b.Pack();
  EXPECT_EQ(EncodeLevels(ea, a.Levels(), "dir/X.Dic"), EncodeLevels(eb, b.Levels(), "X.Dic"));
}

// Side files already written hold this hash: a change to it makes every
// one of them read as damaged. The answers are XXH64's, worked out apart
// from this code; each input is also fed in pieces.
TEST(ContentHash, KnownAnswersWholeAndInPieces) {
  std::string printable, bytes;
  for (char c = ' '; c <= '~'; ++c) printable += c;
  for (int i = 0; i < 4 * 256; ++i) bytes += static_cast<char>(i);
  const struct {
    std::string input;
    std::uint64_t hash;
  } cases[] = {
      {"", 0xef46db3751d8e999},
      {"a", 0xd24ec4f1a98c6e5b},
      {"abc", 0x44bc2cf5ad770999},
      {"0123456", 0x97ee4fe4a0ff4dfa},
      {"01234567", 0xe4ba22a49ad89d3f},
      {"\x80\xff\x10", 0x3d28a740b4759b66},
      {printable.substr(0, 31), 0x03f885da2b8bc4b6},
      {printable.substr(0, 32), 0xfd41364e744fb402},
      {printable.substr(0, 33), 0x9e56703ab8c81a2d},
      {printable, 0x7058cf0a3e51b633},
      {bytes, 0x6f3914f18fe4df57},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(HashOf(c.input), c.hash);
    for (const std::size_t piece : {1u, 7u, 31u, 33u}) {
      ContentHash hash;
      for (std::size_t at = 0; at < c.input.size(); at += piece)
        hash.Add(std::string_view(c.input).substr(at, piece));
      EXPECT_EQ(hash.Value(), c.hash) << "in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace lexoran
