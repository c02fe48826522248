// Broken and hostile dictionary files: each loads or fails cleanly, and what
// every range then lists is stated row by row.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "FakePlatform.h"
#include "Search.h"
#include "TestFiles.h"
#include "UDict.h"

namespace lexoran {
namespace {

using testing::FakePlatform;
using testing::TempDir;

// A word as the table spells it: bytes outside printable ASCII as \xNN, and
// a long word as its first letters and its length.
std::string Show(std::string_view word) {
  std::string out;
  if (word.size() > 24) return std::string(word.substr(0, 3)) + "...(" + std::to_string(word.size()) + ")";
  for (unsigned char c : word) {
    if (c >= 0x21 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

std::string Words(TDic& dic, char first, char last) {
  std::string out;
  dic.StartRange(first, 0, last, UINT32_MAX);
  std::string_view word;
  bool a, f, c;
  while (dic.NextWord(word, a, f, c)) {
    if (!out.empty()) out += ' ';
    out += Show(word);
  }
  return out;
}

// "all: w w | a: w | c: w w": the whole range, then every letter whose own
// range lists something. "-" when nothing is listed at all.
std::string Dump(TDic& dic) {
  std::string out = Words(dic, 'a', 'z');
  if (out.empty()) out = "-";
  else out = "all: " + out;
  for (char c = 'a'; c <= 'z'; ++c) {
    std::string one = Words(dic, c, c);
    if (!one.empty()) out += std::string(" | ") + c + ": " + one;
  }
  return out;
}

// Serves files from memory; a file may end early (it shrank after it was
// found) or refuse to open (no read permission, whoever runs the test).
class ScriptedFiles : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  std::map<std::string, std::size_t> shrinksTo;
  std::map<std::string, std::string> refuses;

  bool FileExists(const std::string& path) override {
    return files.count(path) || refuses.count(path);
  }
  std::unique_ptr<ByteReader> OpenRead(const std::string& path) override {
    if (refuses.count(path)) throw PlatformError(refuses[path]);
    std::string_view data = files.at(path);
    if (shrinksTo.count(path)) data = data.substr(0, shrinksTo[path]);
    struct Reader : ByteReader {
      std::string_view rest;
      std::size_t Read(char* buffer, std::size_t size) override {
        // Uneven short reads, as a pipe or a network file gives them.
        std::size_t n = std::min({size, rest.size(), std::size_t{4093}});
        std::memcpy(buffer, rest.data(), n);
        rest.remove_prefix(n);
        return n;
      }
    };
    auto reader = std::make_unique<Reader>();
    reader->rest = data;
    return reader;
  }
  void WriteFileAtomically(const std::string&, const std::string&) override {
    throw PlatformError("read-only test file system");
  }
};

using namespace std::string_literals;

TEST(MalformedDictionary, EachLoadsOrFailsAndListsWhatTheRowSays) {
  const std::string oneMbLetters(1 << 20, 'q');
  std::string longPlain;  // one 1 MB line of plain text: a single word
  for (std::size_t i = 0; longPlain.size() < (1u << 20) + 1; ++i) longPlain += "Ab"[i % 2];
  struct Case {
    const char* name;
    std::string file;
    std::string listed;  // Dump() after the load
  } cases[] = {
      // Initial bytes outside 'a'..'z' get no index slot: one below 'a' is
      // never reached, one above 'z' ends every range it is met in.
      {"first letter upper case", "\x80" "Bat\r\n\x80" "ant\r\n\x80" "cow\r\n",
       "all: ant cow | a: ant | c: cow"},
      {"first letter above z", "\x80" "ant\r\n\x80" "{yz\r\n\x80" "cow\r\n", "all: ant | a: ant"},
      {"first letter a digit", "\x80" "7up\r\n\x80" "ant\r\n", "all: ant | a: ant"},
      {"high bytes in suffixes", "\x80" "caf\xe9\r\n\x83\xff\x80\r\n\x80" "dog\r\n",
       "all: caf\\xe9 caf\\xff\\x80 dog | c: caf\\xe9 caf\\xff\\x80 | d: dog"},
      {"high byte as first letter", "\x80" "ant\r\n\x80\xe9t\xe9\r\n\x80" "bee\r\n",
       "all: ant | a: ant"},
      // p beyond the previous word takes all of it.
      {"p larger than the previous word", "\x80" "ab\r\n\x8f" "c\r\n\x8f" "d\r\n",
       "all: ab abc abcd | a: ab abc abcd"},
      {"p on the first entry", "\x8f" "ant\r\n\x80" "bee\r\n", "all: ant bee | a: ant | b: bee"},
      // A header alone decodes to the empty word: never listed, and the
      // next entry shares nothing with it.
      {"entry decoding to the empty word", "\x80" "ant\r\n\x80\r\n\x83" "x\r\n\x80" "yak\r\n",
       "all: ant x yak | a: ant | x: x | y: yak"},
      {"a store of empty words", "\x80\r\n\x8a\r\n\xf0\r\n", "-"},
      // Out of order: a letter's range begins at the first entry of that
      // letter or later and runs on until a word of a later letter.
      {"entries out of order", "\x80" "cow\r\n\x80" "ant\r\n\x80" "bee\r\n",
       "all: cow ant bee | c: cow ant bee"},
      {"one letter split in two", "\x80" "ant\r\n\x80" "bee\r\n\x80" "ape\r\n",
       "all: ant bee ape | a: ant | b: bee ape"},
      {"empty lines", "\x80" "ant\r\n\r\n\r\n\n\n\r\r\x80" "bee", "all: ant bee | a: ant | b: bee"},
      {"nul mid-file, packed", "\x80" "ant\r\n\x80" "b\0ee\r\n\x80" "cow\r\n"s,
       "all: ant b | a: ant | b: b"},
      {"nul mid-file, plain", "ant b\0ee cow"s,
       "all: ant b cow ee | a: ant | b: b | c: cow | e: ee"},
      {"lone cr line ends, packed", "\x80" "ant\r\x80" "bee\r\x83" "s\r",
       "all: ant bee bees | a: ant | b: bee bees"},
      {"lone cr line ends, plain", "one\rtwo\rone", "all: one two | o: one | t: two"},
      {"a single 1 MB line, packed", "\x80" + oneMbLetters, "all: qqq...(1048576) | q: qqq...(1048576)"},
      {"a single 1 MB line, plain", longPlain, "all: aba...(1048577) | a: aba...(1048577)"},
      {"only 0xff bytes", std::string(4096, '\xff'), "-"},
      {"only 0xff bytes and line ends", "\xff\r\n\xff\xff\r\n\xff\xff\xff", "-"},
      {"only line ends after a header", "\x80\r\n\r\n", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFiles files;
    files.files["/d/x.dic"] = c.file;
    FakePlatform platform;
    TDic dic("/d/", platform, &files);
    dic.Load("/d/x.dic");
    EXPECT_TRUE(dic.Loaded);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Dump(dic), c.listed);
  }
}

TEST(MalformedDictionary, SearchesOverBrokenEntriesFindOnlyRealFits) {
  // A high byte in a suffix and an empty word reach the search like any
  // other entry: the high byte is a character '?' and '*' may take, the
  // empty word is never offered.
  ScriptedFiles files;
  files.files["/d/x.dic"] = "\x80" "cat\r\n\x83\xe9\r\n\x80\r\n\x80" "cot\r\n\x80" "dog\r\n";
  FakePlatform platform;
  TDic dic("/d/", platform, &files);
  dic.Load("/d/x.dic");
  WordSearch search(dic, platform, platform);
  struct Case {
    const char* pattern;
    const char* exclude;
    std::vector<std::string> listed;
  } cases[] = {
      {"c?t", "", {"cat", "cot"}},
      {"c*", "", {"cat", "cat\xe9", "cot"}},
      {"????", "", {"cat\xe9"}},
      {"*", "", {"cat", "cat\xe9", "cot", "dog"}},
      {"*", "a", {"cot", "dog"}},
      {"e", "", {kNoWordsFound}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " excluding " + c.exclude);
    platform.request.Input.Pattern = c.pattern;
    platform.request.Input.Exclude = c.exclude;
    search.DoSearch();
    EXPECT_EQ(platform.results, c.listed);
  }
}

TEST(MalformedDictionary, UnreadableFilesFailWithTheSystemsReason) {
  TempDir dir;
  ScriptedFiles files;
  files.refuses["/d/locked.dic"] = "Cannot open file \"/d/locked.dic\". Permission denied";
  const std::string fifo = dir.Path() + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    const char* name;
    FileSystem* fs;
    std::string path;
    std::string error;
  } cases[] = {
      {"FIFO without a writer", &RealFileSystem(), fifo,
       "Cannot open file \"" + fifo + "\". Is a FIFO, not a regular file"},
      {"endless device", &RealFileSystem(), "/dev/zero",
       "Cannot open file \"/dev/zero\". Not a regular file"},
      {"no read permission", &files, "/d/locked.dic",
       "Cannot open file \"/d/locked.dic\". Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    TDic dic(dir.Path(), platform, c.fs);
    testing::FillDictionary(dic, {"old"});
    dic.FileName = "old.dic";
    EXPECT_FALSE(RunEvent(platform, [&] { dic.Load(c.path); }));
    EXPECT_EQ(platform.errors, std::vector<std::string>{c.error + "."});
    EXPECT_EQ(platform.busyDepth, 0);
    EXPECT_TRUE(dic.Entries.Empty());
    EXPECT_EQ(dic.FileName, "old.dic");
    EXPECT_EQ(Dump(dic), "-");
  }
}

TEST(MalformedDictionary, RealFileWithoutReadPermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop reads";
  TempDir dir;
  std::string path = dir.Write("locked.dic", "\x80" "ant\r\n");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  FakePlatform platform;
  TDic dic(dir.Path(), platform);
  EXPECT_FALSE(RunEvent(platform, [&] { dic.Load(path); }));
  EXPECT_EQ(platform.errors,
            std::vector<std::string>{"Cannot open file \"" + path + "\". Permission denied."});
  EXPECT_FALSE(dic.Loaded);
}

TEST(MalformedDictionary, FileThatShrinksWhileReadKeepsWhatWasRead) {
  // Found at full length, then cut short: the loader takes what the reads
  // delivered; a cut word or line ends where the file now ends.
  struct Case {
    const char* name;
    std::string file;
    std::size_t cutAt;
    std::string listed;
  } cases[] = {
      {"plain, mid-word", "ant bee cow", 6, "all: ant be | a: ant | b: be"},
      {"packed, mid-line", "\x80" "ant\r\n\x80" "bee\r\n", 8, "all: ant b | a: ant | b: b"},
      {"packed, after the header", "\x80" "ant\r\n\x80" "bee\r\n", 6, "all: ant | a: ant"},
      {"to nothing", "\x80" "ant\r\n", 0, "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFiles files;
    files.files["/d/x.dic"] = c.file;
    files.shrinksTo["/d/x.dic"] = c.cutAt;
    FakePlatform platform;
    TDic dic("/d/", platform, &files);
    EXPECT_TRUE(RunEvent(platform, [&] { dic.Load("/d/x.dic"); }));
    EXPECT_TRUE(dic.Loaded);
    EXPECT_EQ(Dump(dic), c.listed);
  }
}

}  // namespace
}  // namespace lexoran
