// Every way the store is filled and walked (entries added one by one, a
// packed file read into memory, a packed file mapped) against the walk as
// defined, on generated lists, well formed and not; and a mapped file that
// shrinks or changes while it is in use.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "EntryListInternal.h"
#include "LinuxCalls.h"
#include "ReferenceStore.h"
#include "ScanWay.h"
#include "WalkProbes.h"
#include "TestFiles.h"
#include "UDict.h"

namespace lexoran {
namespace {

using testing::ReferenceStore;
using testing::TempDir;
using testing::Walk;
using testing::PrefixRule;
using testing::RuleWalk;
using testing::Taken;
using testing::Written;
using testing::kAll;
using Lines = detail::EntryLines;

// What a range yields when its words are visited from inside the walk.
std::vector<std::string> Visit(TDic& dic, char first, std::uint32_t minLength, char last,
                               std::uint32_t maxLength) {
  std::vector<std::string> out;
  dic.StartRange(first, minLength, last, maxLength);
  dic.ForEachWordIf([](std::string_view, std::uint8_t) { return true; },
                    [&](std::string_view word, std::uint8_t header) {
                      const int a = (header & kAbbreviationBit) != 0,
                                f = (header & kForeignBit) != 0,
                                c = (header & kCapitalizedBit) != 0;
                      out.push_back(std::string(word) + "/" + char('0' + a + 2 * f + 4 * c));
                    });
  return out;
}

// The ranges compared: every single letter, all letters, and random spans
// and length bounds, with some letters outside the slots, walked and
// visited; first as loaded (a mapped list is not measured yet), then once
// its longest word is asked for, which measures it.
void ExpectSameWalks(TDic& dic, ReferenceStore& reference, std::mt19937& rng) {
  const char odd[] = {'A', 'Z', '{', '`', '0'};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "measured" : "as loaded");
    // Letter by letter first: a mapped list is scanned only as far as each
    // needs, and what is found out of form later is rewritten.
    for (char l = 'a'; l <= 'z'; ++l)
      ASSERT_EQ(Walk(dic, l, 0, l, UINT32_MAX), Walk(reference, l, 0, l, UINT32_MAX)) << l;
    const auto all = Walk(reference, 'a', 0, 'z', UINT32_MAX);
    ASSERT_EQ(Walk(dic, 'a', 0, 'z', UINT32_MAX), all);
    ASSERT_EQ(Visit(dic, 'a', 0, 'z', UINT32_MAX), all);
    ASSERT_EQ(Written(dic, kAll, 'a', 0, 'z', UINT32_MAX), all);
    for (int q = 0; q < 40; ++q) {
      char first = static_cast<char>('a' + rng() % 26), last = static_cast<char>('a' + rng() % 26);
      if (q % 8 == 0) first = odd[rng() % 5];
      if (q % 8 == 4) last = odd[rng() % 5];
      const std::uint32_t lo = rng() % 12, hi = q % 3 ? rng() % 30 : 300;
      const auto expected = Walk(reference, first, lo, last, hi);
      const auto got = q % 3 == 0   ? Walk(dic, first, lo, last, hi)
                       : q % 3 == 1 ? Visit(dic, first, lo, last, hi)
                                    : Written(dic, kAll, first, lo, last, hi);
      ASSERT_EQ(got, expected) << first << last << lo << "-" << hi;
    }
    // Walks that pass over the words a rule turns away by their start.
    for (int q = 0; q < 24; ++q) {
      const PrefixRule rule{rng() % 6, static_cast<char>('a' + rng() % 4),
                            static_cast<char>('a' + rng() % 8)};
      const bool whole = q % 3 == 0;
      const char first = whole ? 'a' : static_cast<char>('a' + rng() % 4);
      const char last = whole ? 'z' : static_cast<char>(first + rng() % 3);
      const std::uint32_t lo = rng() % 4, hi = q % 2 ? 2 + rng() % 14 : UINT32_MAX;
      const auto expected = Taken(rule, Walk(reference, first, lo, last, hi));
      ASSERT_EQ(q % 4 == 3 ? Written(dic, rule, first, lo, last, hi)
                           : RuleWalk(dic, rule, q % 4 == 1, first, lo, last, hi),
                expected)
          << first << last << lo << "-" << hi << " " << rule.at << rule.want << rule.banned;
    }
    // A walk has built the index by now, however the entries came.
    ASSERT_EQ(dic.LetterStart(), reference.LetterStart());
    ASSERT_EQ(dic.MaxWordLength(), reference.MaxWordLength());
  }
}

// Sorted words over a few letters with long shared stretches, packed, and
// then, on request, spoilt the ways a packed file made elsewhere can be.
struct Spoil {
  bool order = false, prefix = false, initials = false, headersOnly = false, longEntries = false,
       empty = false;
};

std::vector<std::string> GeneratedEntries(std::mt19937& rng, const Spoil& spoil) {
  const std::vector<std::string> unique = testing::GeneratedWords(rng, 400);
  std::vector<std::string> entries;
  std::string prev;
  for (const std::string& w : unique) {
    entries.push_back(PackEntry(prev, w, rng() % 7 == 0, rng() % 11 == 0, rng() % 13 == 0));
    prev = w;
  }
  auto any = [&] { return entries.empty() ? std::size_t{0} : rng() % entries.size(); };
  const int spoilt = 1 + static_cast<int>(entries.size() / 40);
  for (int k = 0; k < spoilt && !entries.empty(); ++k) {
    if (spoil.order) std::swap(entries[any()], entries[any()]);
    if (spoil.prefix) entries[any()][0] |= static_cast<char>(rng() % 16);
    if (spoil.initials) {
      const char outside[] = {'0', '{', 'A', '\xe9', '\x7f'};
      std::string& e = entries[any()];
      if (e.size() > 1) e[1] = outside[rng() % 5];
    }
    if (spoil.headersOnly)
      entries.insert(entries.begin() + any(), std::string(1, '\x80' | rng() % 16));
    if (spoil.longEntries)
      entries.insert(entries.begin() + any(), "\x80" + std::string(250 + rng() % 20, 'm'));
    if (spoil.empty) entries.insert(entries.begin() + any(), std::string());
  }
  return entries;
}

struct ReferenceFixture : ::testing::Test {
  TempDir dir;
  std::mt19937 rng{20261224};
  static void SetUpTestSuite() { GuardFileMaps("reference test: ", 3); }
};

const Spoil kSpoils[] = {
    {},
    {.order = true},
    {.prefix = true},
    {.initials = true},
    {.headersOnly = true},
    {.longEntries = true},
    {.empty = true},
    {true, true, true, true, true, true},
};

TEST_F(ReferenceFixture, EntriesAddedOneByOneWalkAsDefined) {
  for (const Spoil& spoil : kSpoils) {
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(round);
      const auto entries = GeneratedEntries(rng, spoil);
      ReferenceStore reference(entries);
      TDic dic("/nowhere/");
      for (const auto& e : entries) dic.Entries.Add(e);
      ExpectSameWalks(dic, reference, rng);
    }
  }
}

TEST_F(ReferenceFixture, PackedFilesReadOrMappedWalkAsDefined) {
  for (const Spoil& spoil : kSpoils) {
    for (int round = 0; round < 12; ++round) {
      SCOPED_TRACE(round);
      auto entries = GeneratedEntries(rng, spoil);
      // A file holds no empty line; its bytes may still say otherwise.
      std::string bytes;
      const char* ends[] = {"\n", "\r\n", "\r", "\n\n"};
      const char* end = ends[round % 4];
      for (const auto& e : entries)
        if (!e.empty()) bytes += e + (spoil.empty && rng() % 9 == 0 ? ends[rng() % 4] : end);
      if (round % 5 == 4 && !bytes.empty()) bytes.pop_back();  // no line end last
      if (spoil.empty && bytes.size() > 8) bytes[bytes.size() * 3 / 4] = '\0';
      if (bytes.empty() || !(static_cast<unsigned char>(bytes[0]) & kPackedBit)) continue;
      ReferenceStore reference(ReferenceStore::FileLines(bytes));
      const std::string path = dir.Write("list.dic", bytes);
      // Mapped lines are scanned one way or another, by what the
      // processor has: each is tried where it has it.
      const struct {
        const char* name;
        bool mapped, popcount, avx2;
      } ways[] = {{"read", false, true, false},
                  {"mapped", true, true, false},
                  {"mapped, counted without popcount", true, false, false},
                  {"mapped, scanned with AVX2", true, true, true}};
      for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        const detail::ScopedScanWay scanWay(way.popcount, way.avx2);
        TDic dic(dir.Path());
        dic.MapPackedFiles(way.mapped);
        dic.Load(path);
        ExpectSameWalks(dic, reference, rng);
      }
    }
  }
}

// Lists some walk once got wrong, each with a rule, a range and what the
// walk must list: held to the reference, and to the words written out, in
// every way the store is filled and walked.
struct FormerBug {
  const char* name;
  std::vector<std::string> entries;
  PrefixRule rule;
  char first, last;
  std::uint32_t lo, hi;
  std::vector<std::string> expected;
};

const FormerBug kFormerBugs[] = {
    // The skip past a word too long passed over "ab" too, which shares two
    // bytes with it and is short enough.
    {"a skip past a word too long keeps the shorter word after it",
     {"\x80" "abcd", "\x82", "\x80" "b"},
     {1, 'b', 'z'}, 'a', 'b', 0, 2, {"ab/0"}},
};

// Calls `check` on a store filled with `entries` in every way there is:
// added one by one, read from a file, and mapped, its lines counted with
// and without the popcount, and scanned with AVX2.
void EachWay(const TempDir& dir, const std::vector<std::string>& entries,
             const std::function<void(TDic&)>& check) {
  std::string bytes;
  for (const std::string& e : entries) bytes += e + "\n";
  const std::string path = dir.Write("list.dic", bytes);
  const struct {
    const char* name;
    bool file, mapped, popcount, avx2;
  } ways[] = {{"added", false, false, true, false},
              {"read", true, false, true, false},
              {"mapped", true, true, true, false},
              {"mapped, counted without popcount", true, true, false, false},
              {"mapped, scanned with AVX2", true, true, true, true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    const detail::ScopedScanWay scanWay(way.popcount, way.avx2);
    TDic dic(dir.Path());
    if (way.file) {
      dic.MapPackedFiles(way.mapped);
      dic.Load(path);
    } else {
      for (const std::string& e : entries) dic.Entries.Add(e);
    }
    check(dic);
  }
}

TEST_F(ReferenceFixture, FormerBugsStayFixed) {
  for (const FormerBug& bug : kFormerBugs) {
    SCOPED_TRACE(bug.name);
    ReferenceStore reference(bug.entries);
    ASSERT_EQ(Taken(bug.rule, Walk(reference, bug.first, bug.lo, bug.last, bug.hi)),
              bug.expected);
    EachWay(dir, bug.entries, [&](TDic& dic) {
      for (bool visit : {false, true})
        EXPECT_EQ(RuleWalk(dic, bug.rule, visit, bug.first, bug.lo, bug.last, bug.hi),
                  bug.expected)
            << (visit ? "visited" : "walked");
      EXPECT_EQ(Written(dic, bug.rule, bug.first, bug.lo, bug.last, bug.hi), bug.expected);
    });
  }
}

// A rule that notes every word the walk asks it about.
struct AskedRule {
  PrefixRule rule;
  std::vector<std::string>* asked;
  bool operator()(std::string_view word, std::uint8_t header) const {
    asked->emplace_back(word);
    return rule(word, header);
  }
  std::size_t FailingPrefix(std::string_view word) const { return rule.FailingPrefix(word); }
};

// The words after one that fails by its start, and share that start, are
// passed over unread: the rule is never asked about them. The walk's
// results would be the same if it read them, only slower.
TEST_F(ReferenceFixture, WordsSharingAFailedStartAreNeverDecoded) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    PrefixRule rule;
    std::vector<std::string> asked;
  } cases[] = {
      {"the next words share exactly the failed start",
       {"ab", "abc", "abd", "ac", "acb"}, {1, 'c', 'z'}, {"ab", "ac", "acb"}},
      {"a longer shared run, ended by a word sharing less",
       {"bxa", "bxaa", "bxab", "bxb", "bz"}, {2, 'b', 'z'}, {"bxa", "bxb", "bz"}},
      {"a banned byte fails every word that shares it",
       {"cq", "cqa", "cqb", "cqbc", "cr"}, {0, 'c', 'q'}, {"cq", "cr"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> entries;
    std::string prev;
    for (const std::string& w : c.words) {
      entries.push_back(PackEntry(prev, w, false, false, false));
      prev = w;
    }
    EachWay(dir, entries, [&](TDic& dic) {
      std::vector<std::string> asked;
      dic.StartRange('a', 0, 'z', UINT32_MAX);
      std::string_view word;
      bool a, f, co;
      while (dic.NextWordIf(AskedRule{c.rule, &asked}, word, a, f, co)) {
      }
      EXPECT_EQ(asked, c.asked);
    });
  }
}

// What the command line keeps mapped and what it copies.
TEST_F(ReferenceFixture, OnlyLinesKeptAsTheyStandStayMapped) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    bool mapped;
  } cases[] = {
      {"lf",
       "\x80"
       "ant\n\x81ts\n\x80"
       "bee\n",
       true},
      {"crlf",
       "\x80"
       "ant\r\n\x81ts\r\n",
       true},
      {"no line end last",
       "\x80"
       "ant\n\x81ts",
       false},
      {"a byte 0",
       "\x80"
       "ant\n\x81ts\n\0\x80"
       "bee\n"s,
       false},
      {"mixed line ends",
       "\x80"
       "ant\r\n\x81ts\n",
       false},
      {"an empty line",
       "\x80"
       "ant\n\n\x81ts\n",
       false},
      {"a long entry", "\x80" + std::string(300, 'a') + "\n", false},
      {"the longest short entry", "\x80" + std::string(253, 'a') + "\n", true},
      {"the shortest long entry", "\x80" + std::string(254, 'a') + "\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDic dic(dir.Path());
    dic.MapPackedFiles(true);
    dic.Load(dir.Write("list.dic", c.bytes));
    // Whether they are in form is known once they are scanned.
    Lines::ScanToTheEnd(dic.Entries);
    EXPECT_EQ(Lines::Mapped(dic.Entries), c.mapped);
    EXPECT_EQ(Walk(dic, 'a', 0, 'z', UINT32_MAX).size(), ReferenceStore::FileLines(c.bytes).size());
    // A change to the list copies the mapped lines first.
    dic.Entries.Add("\x80zoo");
    EXPECT_FALSE(Lines::Mapped(dic.Entries));
    EXPECT_EQ(Walk(dic, 'z', 0, 'z', 9), std::vector<std::string>{"zoo/0"});
  }
}

// A word that shares nothing, and the empty word with a word after it that
// claims to share letters, begin a letter wherever they stand: at every
// place of a block of 64 bytes, whole or the list's last, and across a
// block's end. A mapped list's scan finds them by its blocks' bits.
TEST_F(ReferenceFixture, LettersBeginAtEveryPlaceOfABlock) {
  const std::vector<std::string> tails[] = {{"\x80" "bee"}, {"\x80", "\x83" "bee"}};
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    for (const auto& tail : tails) {
      for (std::size_t at = 2 + lineEnd.size(); at < 140; ++at) {
        SCOPED_TRACE(::testing::Message() << tail.size() << " lines after the first, at " << at
                                        << (lineEnd.size() == 2 ? ", crlf" : ""));
        // The first line ends right before `at`.
        std::string bytes = "\x80" + std::string(at - 1 - lineEnd.size(), 'a') + lineEnd;
        for (const std::string& line : tail) bytes += line + lineEnd;
        ReferenceStore reference(ReferenceStore::FileLines(bytes));
        const std::string path = dir.Write("list.dic", bytes);
        for (const auto& [popcount, avx2] : {std::pair{true, false}, {false, false}, {true, true}}) {
          const detail::ScopedScanWay scanWay(popcount, avx2);
          TDic dic(dir.Path());
          dic.MapPackedFiles(true);
          dic.Load(path);
          ASSERT_EQ(Walk(dic, 'a', 0, 'a', UINT32_MAX), Walk(reference, 'a', 0, 'a', UINT32_MAX));
          ASSERT_EQ(Walk(dic, 'b', 0, 'b', UINT32_MAX), Walk(reference, 'b', 0, 'b', UINT32_MAX));
          ASSERT_EQ(dic.LetterStart(), reference.LetterStart());
        }
      }
    }
  }
}

// A search of one letter scans a mapped list only as far as the letter
// after it begins; what lies beyond, out of form, is found and rewritten
// when a later walk reaches it, and every walk lists what the file holds.
TEST_F(ReferenceFixture, AMappedListIsScannedOnlyAsFarAsASearchNeeds) {
  std::string clean;
  std::string prev;
  for (char l = 'a'; l <= 'z'; ++l) {
    for (int k = 0; k < 40; ++k) {
      const std::string word = std::string(1, l) + "word" + static_cast<char>('a' + k % 26) +
                               static_cast<char>('a' + k / 26);
      clean += PackEntry(prev, word, false, false, k % 5 == 0) + "\r\n";
      prev = word;
    }
  }
  // Just before the first word of y.
  const std::size_t late = clean.find("ywordaa") - 1;
  ASSERT_GT(late, clean.size() / 2);
  // The empty word is in form, but no scan can tell what follows it from
  // the header bytes alone: those lines are measured where they are mapped.
  const struct {
    std::string bytes;
    bool staysMapped;
  } spoilt[] = {
      {clean.substr(0, late) + "\n" + clean.substr(late), false},  // a stray line end
      {clean.substr(0, late) + '\0' + clean.substr(late), false},  // a byte 0
      {clean.substr(0, late) + "\x80\r\n" + clean.substr(late), true},
  };
  for (const auto& [bytes, staysMapped] : spoilt) {
    ReferenceStore reference(ReferenceStore::FileLines(bytes));
    TDic dic(dir.Path());
    dic.MapPackedFiles(true);
    dic.Load(dir.Write("list.dic", bytes));
    EXPECT_EQ(Walk(dic, 'b', 0, 'b', UINT32_MAX), Walk(reference, 'b', 0, 'b', UINT32_MAX));
    EXPECT_TRUE(Lines::ScanPending(dic.Entries));
    EXPECT_TRUE(Lines::Mapped(dic.Entries));
    EXPECT_LT(Lines::ScannedCount(dic.Entries), 40u * 26);
    EXPECT_EQ(Walk(dic, 'a', 0, 'z', UINT32_MAX), Walk(reference, 'a', 0, 'z', UINT32_MAX));
    EXPECT_FALSE(Lines::ScanPending(dic.Entries));
    EXPECT_EQ(Lines::Mapped(dic.Entries), staysMapped);
    EXPECT_EQ(dic.LetterStart(), reference.LetterStart());
    EXPECT_EQ(Walk(dic, 'y', 0, 'z', UINT32_MAX), Walk(reference, 'y', 0, 'z', UINT32_MAX));
  }
}

// Mapped unmeasured, the longest word is found from the long lines alone
// when one of them settles it, else from every entry.
TEST_F(ReferenceFixture, TheLongestWordOfAMappedListIsTheLongestDecoded) {
  const std::string a14(14, 'a'), b14(14, 'b'), z30(30, 'z');
  struct Case {
    const char* name;
    std::string bytes;
    std::int32_t longest;
  } cases[] = {
      {"from a line of 15 bytes", "\x80" + a14 + "\n\x8e" + b14 + "\n", 28},
      {"from a line of 15 bytes, a letter short", "\x80" + a14 + "\n\x8d" + b14 + "\n", 27},
      {"p beyond the short word before", "\x80" "ab\n\x8f" + z30 + "\n", 32},
      {"p beyond a chain of short words",
       "\x80" "ab\n\x85" "c\n\x8f" "d\n\x8f" + z30 + "\n", 34},
      {"short lines only", "\x80" "ant\n\x82ts\n\x80" "bee\n", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReferenceStore reference(ReferenceStore::FileLines(c.bytes));
    ASSERT_EQ(reference.MaxWordLength(), c.longest);
    TDic dic(dir.Path());
    dic.MapPackedFiles(true);
    dic.Load(dir.Write("list.dic", c.bytes));
    ASSERT_TRUE(Lines::Unmeasured(dic.Entries));
    EXPECT_EQ(dic.MaxWordLength(), c.longest);
    EXPECT_EQ(dic.LetterStart(), reference.LetterStart());
  }
}

TEST_F(ReferenceFixture, AFailedLoadKeepsTheLongestWordOfAMappedList) {
  // Found from every entry, and from the long lines alone.
  const std::pair<std::string, std::int32_t> lists[] = {
      {"\x80" "ant\n\x82ts\n\x80" "bee\n", 4},
      {"\x80" "ant\n\x80" + std::string(30, 'z') + "\n", 30},
  };
  for (const auto& [bytes, longest] : lists) {
    TDic dic(dir.Path());
    dic.MapPackedFiles(true);
    dic.Load(dir.Write("list.dic", bytes));
    ASSERT_TRUE(Lines::Unmeasured(dic.Entries));
    dic.Load(dir.Path() + "missing.dic");
    EXPECT_EQ(dic.MaxWordLength(), longest);
    EXPECT_TRUE(Walk(dic, 'a', 0, 'z', UINT32_MAX).empty());
  }
}

std::string Packed(int words, const char* lineEnd = "\n") {
  std::string bytes, prev;
  for (int i = 0; i < words; ++i) {
    std::string w = "w" + std::to_string(100000 + i);
    bytes += PackEntry(prev, w, false, false, false) + lineEnd;
    prev = w;
  }
  return bytes;
}

// A shrunk file's pages are gone from the map: reading them is a read
// error that ends the program, never a crash.
TEST_F(ReferenceFixture, AMappedFileThatShrinksEndsTheProgramWithAReadError) {
  const std::string path = dir.Write("list.dic", Packed(20000));
  EXPECT_EXIT(
      {
        TDic dic(dir.Path());
        dic.MapPackedFiles(true);
        dic.Load(path);
        if (!Lines::Mapped(dic.Entries)) std::_Exit(10);
        if (::truncate(path.c_str(), 100) != 0) std::_Exit(11);
        Walk(dic, 'a', 0, 'z', UINT32_MAX);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(3),
      "reference test: Read error on file \".*list.dic\". The file changed while it was read");
}

// Read into memory, the store does not see the file change; mapped, it may
// list what the file holds now, but every read stays within the map.
TEST_F(ReferenceFixture, AFileChangedInPlaceNeverTakesAWalkOutsideTheStore) {
  // Random bytes; and line ends throughout, in place of lines that ended in
  // "\r\n" when they were scanned.
  for (const char* change : {"noise", "line ends"}) {
    const std::string bytes = Packed(20000, change[0] == 'n' ? "\n" : "\r\n");
    for (bool mapped : {false, true}) {
      SCOPED_TRACE(std::string(change) + (mapped ? ", mapped" : ", read"));
      const std::string path = dir.Write("list.dic", bytes);
      TDic dic(dir.Path());
      dic.MapPackedFiles(mapped);
      dic.Load(path);
      const auto before = Walk(dic, 'a', 0, 'z', UINT32_MAX);
      ASSERT_EQ(before.size(), 20000u);
      std::string noise(bytes.size(), '\n');
      if (change[0] == 'n')
        for (char& c : noise) c = static_cast<char>(rng());
      {
        FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_TRUE(f);
        std::fwrite(noise.data(), 1, noise.size(), f);
        std::fclose(f);
      }
      const auto after = Walk(dic, 'a', 0, 'z', UINT32_MAX);
      if (!mapped) {
        EXPECT_EQ(after, before);
      }
      // Measured only now, as an entry's place needs.
      EXPECT_LE(dic.Entries[dic.Entries.Count() - 1].size(), bytes.size());
      // Another file loaded after it is listed as it stands. (Rewritten
      // shorter, the old file would end the program at this load, which
      // keeps its longest word.)
      dic.Load(dir.Write("other.dic", "\x80" "ant\n"));
      EXPECT_EQ(Walk(dic, 'a', 0, 'z', UINT32_MAX), std::vector<std::string>{"ant/0"});
    }
  }
}

}  // namespace
// A scan that finds mapped lines out of form rewrites them where they lie,
// whichever call, const or not, finishes it: a pointer to the lines taken
// before stays valid and shows them as rewritten.
TEST_F(ReferenceFixture, LinesRewrittenByAConstCallStayWhereTheyWere) {
  using namespace std::string_literals;
  const std::string clean = Packed(3000);
  const std::size_t late = clean.find("\n", clean.size() - 200) + 1;
  const std::string spoilt[] = {
      clean.substr(0, late) + "\n" + clean.substr(late),  // an empty line
      clean.substr(0, late) + "\0"s + clean.substr(late),  // a byte 0
      clean.substr(0, late) + "\x83" "ab\r\n" + clean.substr(late),  // mixed line ends
  };
  const struct {
    const char* name;
    void (*call)(const EntryList&);
  } calls[] = {
      {"Count", [](const EntryList& list) { (void)list.Count(); }},
      {"operator[]", [](const EntryList& list) { (void)list[0]; }},
  };
  for (const auto& bytes : spoilt) {
    std::string expected;
    for (const auto& line : ReferenceStore::FileLines(bytes)) expected += line + "\n";
    for (const auto& c : calls) {
      SCOPED_TRACE(c.name);
      TDic dic(dir.Path());
      dic.MapPackedFiles(true);
      dic.Load(dir.Write("list.dic", bytes));
      const EntryList& list = dic.Entries;
      ASSERT_TRUE(Lines::ScanPending(list));
      const char* lines = list.Data();
      c.call(list);
      ASSERT_FALSE(Lines::ScanPending(list));
      EXPECT_EQ(std::string_view(lines, list.Size()), expected);
      EXPECT_EQ(lines, list.Data());
    }
  }
}

// A scan of a large mapped list gives back the pages of lines before the
// range it was asked for; whatever reads them later reads them again, and
// lines found out of form late are rewritten as they were read.
TEST_F(ReferenceFixture, PagesAScanGivesBackReadAsBefore) {
  // Past the size from which a scan gives pages back (32 MiB): lines of 19
  // bytes, each sharing 15 letters with the word before.
  std::string clean, prev;
  const std::size_t perLetter = (std::size_t{34} << 20) / 26 / 19 + 1;
  for (char l = 'a'; l <= 'z'; ++l) {
    for (std::size_t k = 0; k < perLetter; ++k) {
      std::string word(32, 'a');
      word[0] = l;
      for (std::size_t v = k, at = 31; v; v /= 26, --at) word[at] = static_cast<char>('a' + v % 26);
      clean += PackEntry(prev, word, false, false, k % 7 == 0) + "\n";
      prev = word;
    }
  }
  ASSERT_GT(clean.size(), std::size_t{32} << 20);
  const std::size_t late = clean.find("\n", clean.size() - 1000) + 1;
  // Spoilt early, the lines are rewritten as the scan goes and scanned
  // again from the first; with a long entry as well, that scan fails too.
  // A byte 0 well past the spoilt line ends the rewrite there.
  const std::size_t early = clean.find("\n", 1000) + 1;
  const std::size_t inD = clean.find("\n", clean.size() / 26 * 3) + 1;
  const std::size_t inP = clean.find("\n", clean.size() / 26 * 15) + 1;
  const std::string lone = clean.substr(0, early - 1) + "\r\n" + clean.substr(early);
  const std::string longEntry = PackEntry("", std::string(300, 'q'), false, false, false) + "\n";
  for (const std::string& bytes :
       {clean, clean.substr(0, late) + "\n" + clean.substr(late),
        clean.substr(0, early) + "\n" + clean.substr(early), lone,
        lone.substr(0, inD) + longEntry + lone.substr(inD),
        lone.substr(0, inP) + std::string(1, '\0') + lone.substr(inP)}) {
    const std::string path = dir.Write("list.dic", bytes);
    TDic read(dir.Path()), mapped(dir.Path());
    read.Load(path);
    mapped.MapPackedFiles(true);
    mapped.Load(path);
    for (const auto& [first, last] : {std::pair{'y', 'z'}, {'m', 'n'}, {'a', 'z'}})
      ASSERT_EQ(Walk(mapped, first, 0, last, UINT32_MAX), Walk(read, first, 0, last, UINT32_MAX))
          << first;
  }
}

// A mapped file changed in place between a search's first word and its
// last is a read error once the store gives the map back; one replaced by
// a rename, or read into memory, is not.
TEST_F(ReferenceFixture, AMappedFileChangedInPlaceIsNotedWhenItsMapIsGivenBack) {
  const std::string bytes = Packed(20000);
  const std::string message =
      "Read error on file \"" + dir.Path() + "list.dic\". The file changed while it was read\n";
  const struct {
    const char* name;
    bool mapped;
    void (*change)(const std::string& path, const std::string& other);
    bool noted;
  } cases[] = {
      {"shrunk within its last page", true,
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(Packed(20000).size() - 3)), 0);
       },
       true},
      {"written over in place", true,
       [](const std::string& path, const std::string&) {
         FILE* f = std::fopen(path.c_str(), "r+b");
         ASSERT_TRUE(f);
         std::fputs("\x80zzz\n", f);
         std::fclose(f);
         // A real writer comes a clock tick after the load, which a test
         // may not: the time is set as it would be.
         const timespec later[2] = {{0, UTIME_OMIT}, {1, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
       },
       true},
      {"replaced by a rename", true,
       [](const std::string& path, const std::string& other) {
         ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
       },
       false},
      {"read into memory, then shrunk", false,
       [](const std::string& path, const std::string&) {
         ASSERT_EQ(::truncate(path.c_str(), 100), 0);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("list.dic", bytes);
    const std::string other = dir.Write("other.dic", "\x80" "ant\n");
    TakeChangedMapMessage();  // forgets what an earlier case noted
    {
      TDic dic(dir.Path());
      dic.MapPackedFiles(c.mapped);
      dic.Load(path);
      ASSERT_EQ(Lines::Mapped(dic.Entries), c.mapped);
      dic.StartRange('a', 0, 'z', UINT32_MAX);
      std::string_view word;
      bool a, f, cap;
      ASSERT_TRUE(dic.NextWord(word, a, f, cap));
      c.change(path, other);
      while (dic.NextWord(word, a, f, cap)) {
      }
      EXPECT_EQ(TakeChangedMapMessage(), "");
    }
    EXPECT_EQ(TakeChangedMapMessage(), c.noted ? message : "");
  }
}

}  // namespace lexoran
