#include <gtest/gtest.h>

#include "PhrasePacking.h"
#include "PhraseStore.h"
#include "WordListPacker.h"
#include "WordNetPhrases.h"

namespace lexoran {
namespace {

using Words = std::vector<std::string>;

TEST(WordNetPhrasesTest, RanksBinomialsAndSignsAreLeftOutAndNamesKeepTheirCapitals) {
  WordNetPhraseFilter filter;
  for (const char* form :
       {"piece_of_cake", "red_herring", "New_York", "genus_Rosa", "family_Rosaceae",
        "order_rosales", "family_tree", "Rosa_multiflora", "Rosa_Parks", "x-ray",
        "Black_Death", "black_death", "rock'n'roll", "catch-22", "in_a_nutshell(p)", "rose",
        "genus_Homo", "Homo_sapiens"})
    filter.AddForm(form);
  filter.AddCountLine("red_herring%1:10:00:: 1 3");
  filter.AddCountLine("red_herring%1:13:00:: 2 1");
  WordNetPhraseCounts counts;
  Words kept;
  for (const WordNetPhrase& p : filter.Select(counts))
    kept.push_back(p.text + (p.name ? " (name)" : "") +
                   (p.tagCount ? " " + std::to_string(p.tagCount) : ""));
  EXPECT_EQ(kept, (Words{"black death", "family tree", "in a nutshell", "New York (name)",
                         "piece of cake", "red herring 4", "Rosa Parks (name)", "x-ray"}));
  // "rose" and "rock'n'roll" are one word each; Black Death is one entry.
  EXPECT_EQ(counts.entries, 15u);
  EXPECT_EQ(counts.notLetters, 1u);
  EXPECT_EQ(counts.ranks, 4u);
  EXPECT_EQ(counts.binomials, 2u);
  EXPECT_EQ(counts.names, 2u);
  EXPECT_EQ(counts.tagged, 1u);
}

TEST(WordNetPhrasesTest, SynsetFormsReadTheWordsOfADataLine) {
  EXPECT_EQ(SynsetForms("00575365 04 n 02 cinch 1 piece_of_cake 0 005 @ 00795720 n 0000 |x"),
            (std::vector<std::string_view>{"cinch", "piece_of_cake"}));
  EXPECT_TRUE(SynsetForms("  1 This software and database").empty());
  EXPECT_TRUE(SynsetForms("00575365 04 n zz cinch 1").empty());
}

// Bytes of a phrase file, to damage: the header's and columns' places.
std::string Set32(std::string bytes, std::size_t at, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(v >> (8 * b));
  return bytes;
}

TEST(PhraseFileTest, ReadsWhatItWritesAndNamesAFaultyFile) {
  const std::string good = EncodePhrases(
      {{"red herring", 0, 35}, {"New York", kCapitalizedBit, 10}, {"x-ray", kForeignBit, 40}},
      true, 80);
  const Result<PhraseStore> read = DecodePhrases(good, "F.phrases");
  ASSERT_TRUE(read) << read.Error();
  const PhraseStore& store = *read;
  ASSERT_EQ(store.Count(), 3u);
  EXPECT_EQ(store.Letters(2), "xray");
  EXPECT_EQ(store.Text(0), "New York");
  EXPECT_EQ(store.Text(1), "red herring");
  EXPECT_EQ(store.Text(2), "x-ray");
  EXPECT_EQ(store.Flags(0), kCapitalizedBit);
  EXPECT_EQ(store.Level(1), 35);
  EXPECT_EQ(store.WordCount(2), 2u);
  EXPECT_EQ(store.Word(2, 0), (PhraseWord{1, true}));
  EXPECT_EQ(store.Word(1, 1), (PhraseWord{7, false}));
  EXPECT_EQ(store.RareFrom(), 80);
  EXPECT_TRUE(store.Levelled());
  EXPECT_EQ(store.LetterStart('a'), 0u);
  EXPECT_EQ(store.LetterStart('o'), 1u);
  EXPECT_EQ(store.LetterStart('s'), 2u);
  EXPECT_EQ(store.LetterStart('z' + 1), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(store.Whole(i));
  EXPECT_FALSE(DecodePhrases(EncodePhrases({{"a b", 0, 1}}, false, 0), "F")->Levelled());
  EXPECT_FALSE(store.Scored());
  const PhraseStore scored =
      *DecodePhrases(EncodePhrases({{"a b", 0, 1, 200}, {"c d", 0, 2, 7}}, true, 60), "F");
  ASSERT_TRUE(scored.Scored());
  EXPECT_EQ(scored.Score(0), 200);
  EXPECT_EQ(scored.Score(1), 7);
  EXPECT_EQ(scored.Text(1), "c d");

  // Columns from byte 24: 4 letter starts, 4 word starts, 3 flags, 3 levels,
  // then the letters (newyork redherring xray), words and texts.
  const std::size_t letters = 24 + 32 + 6, words = letters + 21, texts = words + 6;
  const struct {
    std::string bytes;
    const char* why;
  } faults[] = {
      {"", "it is no phrase file"},
      {"\x80word\r\n", "it is no phrase file"},
      {"LXPHRASES 1 1 -\nnew york\t\t1\n", "it is of another version"},
      {good.substr(0, 20), "it ends early"},
      {good.substr(0, good.size() - 1), "it ends early"},
      {good + "x", "it holds more than its header counts"},
      {Set32(good, 12, 0xffffffff), "its header is out of form"},
      {Set32(good, 16, 22), "it ends early"},
      {Set32(good, 8, 1), "it is of another version"},
      {Set32(good, 8, 3 | 200 << 16), "its header is out of form"},
      {Set32(good, 24, 1), "its columns are out of form"},
      {Set32(good, 24 + 8, 5), "phrase 2 is out of form"},  // letters running backwards
      {Set32(good, 40 + 4, 1), "phrase 1 is out of form"},    // a phrase of one word
      {good.substr(0, 56) + "\x08" + good.substr(57), "phrase 1 is out of form"},  // a flag
      {good.substr(0, 60) + "\x65" + good.substr(61), "phrase 2 is out of form"},  // level 101
      {good.substr(0, words + 1) + "\x80" + good.substr(words + 2), "its words are out of form"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.why);
    const Result<PhraseStore> faulty = DecodePhrases(f.bytes, "F.phrases");
    ASSERT_FALSE(faulty);
    EXPECT_EQ(faulty.Error(), std::string("the phrases \"F.phrases\" are not used: ") + f.why);
  }

  // A text that does not spell its letters, or words that do not add up
  // to them, are opened, but never whole.
  for (const auto& [at, c] : {std::pair{texts + 3, '-'}, std::pair{texts + 1, 'x'},
                              std::pair{texts + 2, '\n'}, std::pair{words, '\x04'}}) {
    std::string damaged = good;
    damaged[at] = c;
    const Result<PhraseStore> opened = DecodePhrases(damaged, "F.phrases");
    ASSERT_TRUE(opened) << opened.Error();
    const PhraseStore& store = *opened;
    ASSERT_EQ(store.Count(), 3u);
    EXPECT_FALSE(store.Whole(0));
    EXPECT_TRUE(store.Whole(1));
  }
}

TEST(PhrasePackingTest, PhraseLinesAreKeptApartWithTheirWordsLevels) {
  WordListPacker packer;
  packer.AddList("piece\nof\ncake\nred\n", ListKind::Words, "common", 10);
  packer.AddList("herring\nyork\n", ListKind::Words, "rarer", 35);
  packer.AddList("piece of cake\nred   herring\nx-ray\nrock 'n' roll\n-x\nx--y\nPiece Of Cake\n",
                 ListKind::Words, "phrases");
  packer.AddList("New York\nred herring\n", ListKind::Names, "names", 20);
  packer.AddList("Café au lait\n", ListKind::ByCase, "case");
  const EntryList words = packer.Pack();
  const std::vector<PackedPhrase> phrases = packer.TakePhrases();
  ASSERT_EQ(words.Count(), 6u);  // phrases never among the words
  std::vector<std::string> shown;
  for (const PhraseRecord& r : PhraseRecordsOf(phrases, words, packer.Levels()))
    shown.push_back(r.text + "/" + std::to_string(r.flags) + "/" + std::to_string(r.level));
  // The plain form wins over a name's; a phrase of no levelled list takes
  // its rarest word's level, a word the dictionary lacks counting at 50.
  EXPECT_EQ(shown, (Words{"Cafe au lait/" + std::to_string(kCapitalizedBit | kForeignBit) + "/50",
                          "New York/" + std::to_string(kCapitalizedBit) + "/20",
                          "piece of cake/0/10", "red herring/0/20", "x-ray/0/50"}));
  EXPECT_TRUE(packer.TakePhrases().empty());
}

TEST(PhrasePackingTest, PhrasesAreScoredByTheListsOrATenfoldBelowTheirRarestWord) {
  WordListPacker packer;
  packer.AddList("give\nup\ncake\npiece\nof\nred\nsea\n", ListKind::Words, "words", 10);
  packer.AddList("give up\npiece of cake\nred sea\nred herring\n", ListKind::Words, "phrases");
  // The first list's words set the scale; "give up" is a tenfold above
  // "give" and leaves the words' shares as they are.
  packer.AddFrequencies(
      "give;100\nup;100\ncake;10\npiece;10\nof;1000\nred;10\nsea;10\ngive up;1000\n", "first");
  // A later list, brought to the first's scale by "red": "red sea" lifts
  // its estimate by at most half a tenfold.
  packer.AddFrequencies("red;1\nred sea;1000\n", "later");
  const EntryList words = packer.Pack();
  ASSERT_TRUE(packer.Levels().Scored());
  std::vector<std::string> shown;
  for (const PhraseRecord& r : PhraseRecordsOf(packer.TakePhrases(), words, packer.Levels()))
    shown.push_back(r.text + "/" + std::to_string(r.score));
  // Shares of the words' total, 1240: give 100 (223), cake, piece, red, sea
  // 10 (198); give up 1000 (248); a word the dictionary lacks ("herring") scores 1.
  EXPECT_EQ(shown, (Words{"give up/248", "piece of cake/173", "red herring/1", "red sea/185"}));
}

}  // namespace
}  // namespace lexoran
