#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>

#include "EntryCodec.h"
#include "EntryListInternal.h"
#include "FakePlatform.h"
#include "LineWords.h"
#include "TestFiles.h"
#include "UDict.h"
#include "WordCollector.h"

namespace lexoran {
namespace {

using testing::Enumerate;
using testing::FakePlatform;
using testing::TempDir;
using Words = std::vector<std::string>;

Words AllWords(TDic& dic) { return Enumerate(dic, 'a', 0, 'z', UINT32_MAX); }

TEST(NextLineWord, ScansRunsOfLowerCaseLetters) {
  struct Case {
    std::string line;
    Words words;
  } cases[] = {
      {"don't", {"don", "t"}},
      {"zo\xc3\xab", {"zo"}},
      {"i", {"i"}},
      {"cats i", {"cats", "i"}},
      {"  x1y,,z,", {"x", "y", "z"}},
      {"...", {}},
      {"", {}},
      {"The CAT", {"he"}},  // the line is lower-cased by the loader, not here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Words got;
    std::size_t pos = 1;
    while (pos > 0 && pos <= c.line.size()) {
      std::string w = NextLineWord(c.line, pos);
      if (!w.empty()) got.push_back(w);
    }
    EXPECT_EQ(got, c.words);
  }
}

TEST(NextLineWord, PositionAfterTheWordAndZeroAtTheEnd) {
  std::size_t pos = 1;
  EXPECT_EQ(NextLineWord("ab cd", pos), "ab");
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(NextLineWord("ab cd", pos), "cd");
  EXPECT_EQ(pos, 7u);  // past the end of the line: the caller stops
  pos = 3;
  EXPECT_EQ(NextLineWord("ab  ", pos), "");
  EXPECT_EQ(pos, 0u);
}

struct LoadFixture : ::testing::Test {
  TempDir dir;
  FakePlatform platform;
  TDic dic{dir.Path(), platform};
};

TEST_F(LoadFixture, PlainTextGivesEachWordOnceSorted) {
  struct Case {
    const char* name;
    std::string text;
    Words words;
  } cases[] = {
      {"sentence", "The cat, the CAT and a dog.", {"a", "and", "cat", "dog", "the"}},
      {"single letter", "i\r\n", {"i"}},
      {"ctrl-z", "alpha beta\x1a gamma\ndelta", {"alpha", "beta"}},
      {"long repeats",
       "internationalization internationalizations INTERNATIONALIZATION",
       {"internationalization", "internationalizations"}},
      {"accents and apostrophes", "caf\xe9 don't zo\xc3\xabs", {"caf", "don", "s", "t", "zo"}},
      {"prefix order", "abc ab abd a", {"a", "ab", "abc", "abd"}},
      {"empty first line", "\nword", {"word"}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dic.Load(dir.Write("plain.txt", c.text));
    EXPECT_TRUE(dic.Loaded);
    EXPECT_EQ(AllWords(dic), c.words);
    for (std::size_t i = 0; i < dic.Entries.Count(); ++i)
      EXPECT_EQ(static_cast<unsigned char>(dic.Entries[i][0]) & 0x70, 0) << "flags clear";
  }
}

TEST_F(LoadFixture, WordsCutByTheReadBlockStayWhole) {
  // Put a word across the 1 MiB block boundary.
  std::string text(1 << 20, ' ');
  text.replace(text.size() - 3, 3, "abc");
  text += "def ghi";
  dic.Load(dir.Write("big.txt", text));
  EXPECT_EQ(AllWords(dic), (Words{"abcdef", "ghi"}));
}

// The collector's result, whatever order and budget the words come in,
// against the distinct words front-coded in order.
TEST(WordCollector, GivesEachWordOnceSortedInAnyOrderAndBudget) {
  std::mt19937 random(7);
  Words vocabulary;
  // Enough words for the radix sort; short words and long ones sharing
  // their first 12 letters or more, a word of exactly 12 letters before
  // its longer forms, and one past the collector's 64 KiB batch.
  for (int i = 0; i < 6000; ++i) {
    std::string w;
    for (int n = 1 + static_cast<int>(random() % 20); n > 0; --n)
      w += static_cast<char>('a' + random() % 3);
    vocabulary.push_back(w);
  }
  for (const char* w : {"abcdefghijkl", "abcdefghijklm", "abcdefghijklmnopqrstu",
                        "abcdefghijklmnopqrstv", "abcdefghijkm", "z"})
    vocabulary.push_back(w);
  vocabulary.push_back(std::string(70000, 'q'));
  vocabulary.push_back(std::string(70000, 'q') + "r");
  std::set<std::string> distinct(vocabulary.begin(), vocabulary.end());
  std::string expected;
  std::string last;
  for (const std::string& w : distinct) {
    const std::size_t p = expected.empty() ? 0 : SharedLetters(last, w);
    expected += static_cast<char>(0x80 | p);
    expected += w.substr(p) + "\n";
    last = w;
  }

  Words sorted(distinct.begin(), distinct.end());
  Words repeated;  // sorted, each word up to three times, in capitals too
  for (const std::string& w : sorted)
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
      std::string c = w;
      if (n == 2) for (char& ch : c) ch = static_cast<char>(ch & ~0x20);
      repeated.push_back(c);
    }
  Words shuffled = repeated;
  std::shuffle(shuffled.begin(), shuffled.end(), random);
  Words lateBreak = sorted;  // in order but for the last few
  std::rotate(lateBreak.end() - 3, lateBreak.end() - 1, lateBreak.end());
  Words earlyBreak = sorted;  // one word out of order first
  std::rotate(earlyBreak.begin(), earlyBreak.end() - 1, earlyBreak.end());
  Words descending(sorted.rbegin(), sorted.rend());
  Words twelveAfter = sorted;  // a word of 12 letters after its longer form
  const auto twelve = std::find(twelveAfter.begin(), twelveAfter.end(), "abcdefghijkl");
  std::iter_swap(twelve, twelve + 1);
  struct Case {
    const char* name;
    const Words* words;
  } cases[] = {{"sorted", &sorted},         {"sorted with repeats", &repeated},
               {"shuffled", &shuffled},     {"a late word out of order", &lateBreak},
               {"an early one", &earlyBreak}, {"descending", &descending},
               {"12 letters after 13", &twelveAfter}};
  for (const auto& c : cases) {
    // One run; a few; more runs than are kept before merging early.
    for (std::size_t budget : {WordCollector::kRunBytes, std::size_t{40000}, std::size_t{300}}) {
      SCOPED_TRACE(std::string(c.name) + ", budget " + std::to_string(budget));
      WordCollector collector(budget);
      for (const std::string& w : *c.words) collector.Add(w.data(), w.size());
      const EntryList got = collector.Finish();
      EXPECT_EQ(std::string_view(got.Data(), got.Size()), expected);
      EXPECT_EQ(got.Count(), distinct.size());
    }
  }
}

TEST_F(LoadFixture, PackedFilesAreTakenLineByLine) {
  struct Case {
    const char* name;
    std::string bytes;
    Words words;
  } cases[] = {
      {"crlf", "\x80" "cat\r\n\x83s\r\n\x80" "dog\r\n", {"cat", "cats", "dog"}},
      {"lf and lone cr", "\x80" "cat\n\x83s\r\x80" "dog", {"cat", "cats", "dog"}},
      {"empty lines skipped", "\x80" "cat\r\n\r\n\n\x83s\r\n", {"cat", "cats"}},
      {"nul ends the text", std::string("\x80" "cat\r\n\x80" "dog\0\x80" "emu\r\n", 17),
       {"cat", "dog"}},
      // 'b' read as a header is p = 2 with the abbreviation and foreign bits
      {"later lines of plain text", "\x80" "ant\r\nbee\r\n", {"ant", "anee/af"}},
      {"lf throughout, a long entry between", "\x80" "cat\n\x83" + std::string(300, 's') + "\n\x80" "dog\n",
       {"cat", "cat" + std::string(300, 's'), "dog"}},
      {"crlf throughout, a long entry between",
       "\x80" "cat\r\n\x83" + std::string(300, 's') + "\r\n\x80" "dog\r\n",
       {"cat", "cat" + std::string(300, 's'), "dog"}},
      {"crlf, the last line without an end", "\x80" "cat\r\n\x80" "dog", {"cat", "dog"}},
      {"crlf with one lf alone", "\x80" "cat\r\n\x80" "dog\n\x80" "emu\r\n", {"cat", "dog", "emu"}},
      {"crlf, a cr alone at the end", "\x80" "cat\r\n\x80" "dog\r", {"cat", "dog"}},
      {"lf, a line end first", "\n\x80" "cat\n\x80" "dog\n", {"cat", "dog"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dic.Load(dir.Write("packed.dic", c.bytes));
    EXPECT_EQ(AllWords(dic), c.words);
  }
}

// A packed file of `count` words in order, spread over the first `letters`
// letters, with lines ended by `lineEnd`, some of them long unless
// `shortOnly`; `edit` may change each packed line.
std::string PackedList(std::size_t count, const std::string& lineEnd, std::size_t letters = 26,
                       bool shortOnly = false,
                       const std::function<void(std::size_t, std::string&)>& edit = {}) {
  Words words;
  for (std::size_t i = 0; i < count; ++i) {
    std::string w(1, static_cast<char>('a' + i * letters / count));
    for (std::size_t n = i; n; n /= 7) w += static_cast<char>('a' + n % 7);
    if (i == count / 2) w += "qqqqqqqqqqqq";  // the longest of short words
    if (!shortOnly && i % 997 == 5) w += std::string(260 + i % 40, 'z');  // long entries
    if (!shortOnly && i % 1499 == 3) w += std::string(250, 'y');  // 254 letters and near
    words.push_back(w);
  }
  std::sort(words.begin(), words.end());
  std::string file, prev;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string line = PackEntry(prev, words[i], i % 5 == 0, i % 7 == 0, false);
    if (edit) edit(i, line);
    file += line + lineEnd;
    prev = words[i];
  }
  return file;
}

TEST_F(LoadFixture, TheIndexBuiltWhileReadingIsTheIndexBuiltAfter) {
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"lf", PackedList(6000, "\n")},
      {"crlf", PackedList(6000, "\r\n")},
      {"few words", PackedList(40, "\r\n")},
      {"last line without an end", PackedList(3000, "\n").substr(0, PackedList(3000, "\n").size() - 1)},
      {"p beyond the word before, late in the file",
       PackedList(6000, "\n", 3, true, [](std::size_t i, std::string& line) {
         // Taken at its word, p would make this the longest word.
         if (i == 4321) line = static_cast<char>(line[0] | 0x0F) + line.substr(1) + "xxxxxxxx";
       })},
      {"an empty-looking line ends nothing", PackedList(2000, "\r\n") + "\r\n\r\n"},
      {"a letter after 'z' sharing nothing", PackedList(2000, "\n") + "\x80{brace\n\x82" "ce\n"},
      {"mixed line ends", PackedList(2000, "\n") + PackedList(2000, "\r\n")},
      {"short words over few letters", PackedList(6000, "\n", 3, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dic.Load(dir.Write("packed.dic", c.bytes));
    const auto letterStart = dic.LetterStart();
    const auto letterPos = dic.LetterPos();
    const auto longest = dic.MaxWordLength();
    dic.BuildIndex();
    EXPECT_EQ(letterStart, dic.LetterStart());
    EXPECT_EQ(letterPos, dic.LetterPos());
    EXPECT_EQ(longest, dic.MaxWordLength());
  }
}

// A pipe gives a few KiB per read and no size: reading must cost the same
// per byte as a file, so no page of the buffer is prefaulted twice.
TEST(ReadLines, ShortReadsPrefaultEachPageOnce) {
  struct PipeReader : ByteReader {
    std::string bytes;
    std::size_t at = 0;
    std::size_t Read(char* buffer, std::size_t size) override {
      const std::size_t n = std::min({size, bytes.size() - at, std::size_t{4096}});
      std::copy_n(bytes.data() + at, n, buffer);
      at += n;
      return n;
    }
  } pipe;
  while (pipe.bytes.size() < (std::size_t{2} << 20)) pipe.bytes += PackedList(6000, "\n");
  EntryList list;
  const detail::ReadCost cost = detail::EntryLines::ReadLines(list, pipe);
  EXPECT_EQ(list.Size(), pipe.bytes.size());
  EXPECT_GE(cost.reads, pipe.bytes.size() / 4096);
  EXPECT_LE(cost.prefaultedBytes, list.ByteSize());
  EXPECT_LE(cost.prefaultCalls, 16u) << "one per growth of the buffer";
}

TEST_F(LoadFixture, PackedFlagsAndOrderAreKeptUnchanged) {
  dic.Load(dir.Write("packed.dic", "\xd0paris\r\n\x82ss\r\n"));
  EXPECT_EQ(dic.Entries.Count(), 2u);
  EXPECT_EQ(dic.Entries[0], "\xd0paris");
  EXPECT_EQ(Enumerate(dic, 'p', 1, 'p', 9), (Words{"paris/ac", "pass"}));
}

TEST_F(LoadFixture, LoadSetsNameAndUsesTheBusyCursor) {
  std::string path = dir.Write("words.txt", "one two");
  dic.Load(path);
  EXPECT_EQ(dic.FileName, path);
  EXPECT_EQ(platform.busyCalls, 1);
  EXPECT_EQ(platform.busyDepth, 0);
}

TEST_F(LoadFixture, MissingFileEmptiesTheStoreAndKeepsTheName) {
  std::string path = dir.Write("words.txt", "one two");
  dic.Load(path);
  dic.Load(dir.Path() + "missing.dic");
  EXPECT_EQ(platform.messages, Words{"Dictionary file " + dir.Path() + "missing.dic not found"});
  EXPECT_TRUE(dic.Loaded);
  EXPECT_EQ(dic.FileName, path);
  EXPECT_TRUE(dic.Entries.Empty());
  EXPECT_EQ(AllWords(dic), Words{});
}

TEST_F(LoadFixture, EmptyNameShowsTheChooserAndUsesItsName) {
  std::string path = dir.Write("words.txt", "one two");
  platform.chooserAnswers.push_back({true, path});
  dic.Load("");
  EXPECT_EQ(platform.choosers.size(), 1u);
  EXPECT_EQ(platform.choosers[0].Title, "Select a dictionary");
  EXPECT_EQ(platform.choosers[0].Filter,
            "Dictionaries (*.dic)|*.dic|Text files (*.txt)|*.txt|Any file (*.*)|*.*");
  EXPECT_EQ(platform.choosers[0].DefaultExt, "*.dic");
  EXPECT_EQ(AllWords(dic), (Words{"one", "two"}));
  // Cancelled: the name chosen last is used all the same.
  dic.Load("");
  EXPECT_EQ(platform.choosers.size(), 2u);
  EXPECT_EQ(dic.FileName, path);
  EXPECT_EQ(AllWords(dic), (Words{"one", "two"}));
}

TEST_F(LoadFixture, ReadErrorsLeaveTheStoreAsAfterAMissingFile) {
  std::string good = dir.Write("good.txt", "kept");
  std::string bad = dir.Write("bad.txt", std::string(3 << 20, 'a') + " tail");
  const std::string fifo = dir.Path() + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  dic.Load(good);

  struct Case {
    const char* name;
    std::string path;
    std::size_t failAfter;
    const char* error;
  } cases[] = {
      {"mid-file", bad, 1 << 20, "Read error on file \"BAD\". Input/output error"},
      {"first byte", bad, 0, "Read error on file \"BAD\". Input/output error"},
      // Refused at once: it has no writer, and opening it must not wait.
      {"FIFO", fifo, static_cast<std::size_t>(-1),
       "Cannot open file \"DIR\". Is a FIFO, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FailingFileSystem files(bad, c.failAfter);
    dic.SetFileSystem(&files);
    std::string expected = c.error;
    expected.replace(expected.find(c.path == bad ? "BAD" : "DIR"), 3, c.path);
    try {
      dic.Load(c.path);
      ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.what(), expected);
    }
    EXPECT_TRUE(dic.Entries.Empty());
    EXPECT_TRUE(dic.Loaded);
    EXPECT_EQ(dic.FileName, good);
    EXPECT_EQ(platform.busyDepth, 0);
    dic.SetFileSystem(nullptr);
  }
}

}  // namespace
}  // namespace lexoran
