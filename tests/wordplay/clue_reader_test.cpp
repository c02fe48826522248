#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "ClueReader.h"
#include "FakePlatform.h"
#include "FileSystem.h"
#include "WordNet.h"

// Published clues read with the bundled dictionary and the installed
// WordNet, as a user reads them.

namespace lexoran {
namespace {

class ClueReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(LEXORAN_APP_DIR) + "/Full.Dic";
    if (!RealFileSystem().FileExists(path)) GTEST_SKIP() << "Full.Dic was not built";
    Result<std::unique_ptr<WordNet>> opened = WordNet::Open(WordNetFolder());
    if (!opened) GTEST_SKIP() << opened.Error();
    wordNet = std::move(*opened);
    dic = std::make_unique<TDic>(LEXORAN_APP_DIR, platform);
    dic->Load(path);
    ASSERT_TRUE(dic->Loaded);
  }
  Result<ClueReading> Read(const std::string& clue, ClueOptions options = {}) {
    return ReadClue({*dic, levels, phrases, wordNet.get()}, options, clue);
  }

  testing::FakePlatform platform;
  std::unique_ptr<TDic> dic;
  std::unique_ptr<WordNet> wordNet;
  LevelCache levels;
  PhraseCache phrases;
};

TEST_F(ClueReaderTest, FirstAnswerOfEachDevice) {
  struct Case {
    const char* clue;
    const char* line;  // the first line listed
  } cases[] = {
      {"Farmyard houses soldiers (4)", "army\thidden\tf[army]ard\tdef: soldiers"},
      {"Herb's buried in a filthy meadow (5)", "thyme\thidden\tfil[thy me]adow\tdef: herb's"},
      {"Weak uprising in Guatemala (4)", "lame\thidden reversed\tguat[emal]a\tdef: weak"},
      {"Reckless person's crazy road speed (9)",
       "desperado\tanagram\troad speed\tdef: reckless person's"},
      {"Star annoyed Russian ruler (4)", "tsar\tanagram\tstar\tdef: ruler"},
      {"Taking rust away using malic acid leads to damage (6)",
       "trauma\tfirst letters\t[t]aking [r]ust [a]way [u]sing [m]alic [a]cid\tdef: damage"},
      {"Indulge oddly in such gossip, maybe (4)",
       "idle\talternate letters\t[i]n[d]u[l]g[e]"},
      {"Returning regal drink (5)", "lager\treversed\tregal\tdef: drink"},
      // More of each, as their sources print them.
      {"Far out in East, admitting habit (7)", "routine\thidden\tfa[r out in e]ast"},
      {"Some of the Arctic Eskimos? They're frozen (4)",
       "ices\thidden\tarct[ic es]kimos\tdef: frozen"},
      {"Unhealthy liquid rising in Colorado Springs (4)",
       "soda\thidden reversed\tcolor[ado s]prings\tdef: unhealthy liquid"},
      {"Terrain broke shoe (7)", "trainer\tanagram\tterrain"},
      {"Lacking resolve, Tories rule badly (10)", "irresolute\tanagram\ttories rule"},
      {"Starts to serve time in Russian prison (4)",
       "stir\tfirst letters\t[s]erve [t]ime [i]n [r]ussian"},
      {"Those fronting extremely vicious acts don't easily escape (5)",
       "evade\tfirst letters\t[e]xtremely [v]icious [a]cts [d]ont [e]asily\tdef: escape"},
      {"Soft pedal, say, when regularly used (4)",
       "easy\talternate letters\tp[e]d[a]l [s]a[y]\tdef: soft"},
      {"Beasts, free, ginned, we hear \xE2\x80\x94 regular losses there! (8)",
       "reindeer\talternate letters\tf[r]e[e] g[i]n[n]e[d] w[e] h[e]a[r]"},
      {"Flow back to inhale (4)", "wolf\treversed\tflow"},
      // The answer is a word of the clue, and its definition too.
      {"Desserts stressed backwards (8)", "desserts\treversed\tstressed\tdef: desserts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clue);
    const Result<ClueReading> reading = Read(c.clue);
    ASSERT_TRUE(reading) << reading.Error();
    ASSERT_FALSE(reading->Answers.empty());
    EXPECT_EQ(AnswerLine(reading->Answers[0]), c.line);
  }
}

TEST_F(ClueReaderTest, MarksAndAccentsDoNotChangeTheReading) {
  const std::string plain = AnswerLine(Read("Farmyard houses soldiers (4)")->Answers.at(0));
  for (const char* clue : {"\xE2\x80\x9C" "Farmyard\xE2\x80\x9D houses soldiers! (4)",
                           "Farm-yard houses \xE2\x80\x94 soldiers? (4)",
                           "  FARMYARD, houses soldiers\xE2\x80\xA6 ( 4 ) "}) {
    SCOPED_TRACE(clue);
    const Result<ClueReading> reading = Read(clue);
    ASSERT_TRUE(reading) << reading.Error();
    ASSERT_FALSE(reading->Answers.empty());
    EXPECT_EQ(reading->Answers[0].Answer, "army");
  }
  EXPECT_EQ(plain, "army\thidden\tf[army]ard\tdef: soldiers");
  // An accented letter is its plain letter: the cafe of "café".
  const Result<ClueReading> accented = Read("Caf\xC3\xA9 at heart (2)");
  ASSERT_TRUE(accented) << accented.Error();
  ASSERT_FALSE(accented->Answers.empty());
}

TEST_F(ClueReaderTest, OptionsAndPhrases) {
  // A capitalized answer only with its option, shown with its capital.
  const char* oslo = "Capital city in Czechoslovakia (4)";
  const Result<ClueReading> plain = Read(oslo);
  ASSERT_TRUE(plain) << plain.Error();
  for (const ClueAnswer& answer : plain->Answers) EXPECT_NE(answer.Answer, "oslo");
  ClueOptions caps;
  caps.Filter.UseCaps = true;
  EXPECT_EQ(AnswerLine(Read(oslo, caps)->Answers.at(0)),
            "Oslo\thidden\tczech[oslo]vakia\tdef: capital");
  // --max-level leaves out the rarer words.
  ClueOptions common;
  common.MaxLevel = 20;
  const Result<ClueReading> commoner = Read("Returning regal drink (5)", common);
  ASSERT_TRUE(commoner) << commoner.Error();
  for (const ClueAnswer& answer : commoner->Answers)
    EXPECT_NE(answer.Answer, "argle");
  // A phrase: a dictionary word for each part, parted as the enumeration.
  const Result<ClueReading> phrase = Read("Ice cream van crashed: cinema scream (3,5)");
  ASSERT_TRUE(phrase) << phrase.Error();
  bool found = false;
  for (const ClueAnswer& answer : phrase->Answers) found = found || answer.Answer == "ice cream";
  EXPECT_TRUE(found);
  EXPECT_EQ(Read("Look, ice-cream (3-5)")->Answers.at(0).Answer, "ice-cream");
  // The bundled phrases: one of the phrase file, with its hyphen, before
  // strings of dictionary words.
  EXPECT_EQ(AnswerLine(Read("Do legal owners free birds? (4-5,4)")->Answers.at(0)),
            "long-eared owls\tanagram\tdo legal owners\tdef: birds");
}

TEST_F(ClueReaderTest, ErrorsAndNothingFound) {
  EXPECT_EQ(Read("Farmyard (40)").Error(),
            "no word of the dictionary has 40 letters, as the enumeration (40) asks");
  EXPECT_EQ(Read("Farmyard houses").Error(),
            "the clue has no enumeration: end it with the answer's letter counts in brackets, "
            "such as (4), (3,4) or (5-3)");
  const Result<ClueReading> none = Read("Qqq xxx (3)");
  ASSERT_TRUE(none) << none.Error();
  EXPECT_TRUE(none->Answers.empty());
  // A fodder of many parts whose letters keep fitting until the last part
  // ends the search instead of trying every way to fill the others.
  const Result<ClueReading> many = Read("tea tea tea tea tea tea tea tea tea tea tea tea zq "
                                        "(3,3,3,3,3,3,3,3,3,3,3,3,2)");
  ASSERT_TRUE(many) << many.Error();
  EXPECT_TRUE(many->Answers.empty());
}

TEST_F(ClueReaderTest, ALongWordIsReadInLittleMemory) {
  // Each hidden reading of one word of 30,000 letters once held a copy of
  // the word: some 2 GB. Half a gigabyte more than the test holds now is
  // plenty for what is listed.
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  ASSERT_GT(pages, 0u);
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &saved), 0);
  rlimit bound = saved;
  bound.rlim_cur = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{512} << 20);
  if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur < bound.rlim_cur) bound = saved;
  std::string word;
  while (word.size() < 30000) word += "farmyard";
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &bound), 0);
  Result<ClueReading> reading = ClueReading{};
  try {
    reading = Read(word + " houses soldiers (4)");
  } catch (const std::bad_alloc&) {
    reading = Failure{"out of memory"};
  }
  ::setrlimit(RLIMIT_AS, &saved);
  ASSERT_TRUE(reading) << reading.Error();
  ASSERT_FALSE(reading->Answers.empty());
  EXPECT_EQ(reading->Answers[0].Answer, "army");
  EXPECT_EQ(reading->Answers[0].How.size(), word.size() + 2);
  EXPECT_EQ(reading->Answers[0].How.substr(0, 12), "f[army]ardfa");
}

}  // namespace
}  // namespace lexoran
