#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "AnswerWords.h"
#include "ClueReader.h"
#include "FakePlatform.h"
#include "TestFiles.h"
#include "Wordplay.h"

// Each device held to a brute-force reference that asks the other way
// round: for every word of a small dictionary, whether the clue gives it.

namespace lexoran {
namespace {

std::string Reversed(std::string text) {
  std::reverse(text.begin(), text.end());
  return text;
}

std::string Sorted(std::string text) {
  std::sort(text.begin(), text.end());
  return text;
}

// Whether `clue` gives `word` by `device`, found by trying every place.
bool Gives(const Clue& clue, Device device, const std::string& word) {
  const auto& w = clue.Words;
  const std::size_t n = word.size();
  std::string all;
  for (const std::string& x : w) all += x;
  if (device == Device::Hidden || device == Device::HiddenReversed) {
    const std::string target = device == Device::Hidden ? word : Reversed(word);
    for (std::size_t at = all.find(target); at != std::string::npos;
         at = all.find(target, at + 1)) {
      // Not when the letters are exactly one whole clue word.
      std::size_t start = 0;
      bool whole = false;
      for (const std::string& x : w) {
        whole = whole || (start == at && x.size() == n);
        start += x.size();
      }
      if (!whole) return true;
    }
    return false;
  }
  for (std::size_t first = 0; first < w.size(); ++first)
    for (std::size_t end = first + 1; end <= w.size(); ++end) {
      std::string run;
      for (std::size_t i = first; i < end; ++i) run += w[i];
      switch (device) {
        case Device::Anagram:
          if (run != word && Sorted(run) == Sorted(word)) return true;
          break;
        case Device::Reversed:
          if (run != word && Reversed(run) == word) return true;
          break;
        case Device::FirstLetters: {
          std::string initials;
          for (std::size_t i = first; i < end; ++i) initials += w[i][0];
          if (initials == word) return true;
          break;
        }
        case Device::AlternateLetters:
          for (std::size_t parity = 0; parity < 2; ++parity) {
            std::string taken;
            for (std::size_t i = parity; i < run.size(); i += 2) taken += run[i];
            if (taken == word) return true;
          }
          break;
        default: break;
      }
    }
  return false;
}

struct Fixture {
  std::mt19937 rng;
  std::vector<std::string> dictionary;
  testing::FakePlatform platform;
  TDic dic{"", platform};

  explicit Fixture(unsigned seed) : rng(seed) {
    std::set<std::string> words;
    std::uniform_int_distribution<int> letter(0, 3), length(1, 5);
    for (int i = 0; i < 400; ++i) {
      std::string word(static_cast<std::size_t>(length(rng)), 'a');
      for (char& c : word) c = static_cast<char>('a' + letter(rng));
      words.insert(word);
    }
    dictionary.assign(words.begin(), words.end());
    testing::FillDictionary(dic, dictionary);
  }

  Clue RandomClue() {
    std::uniform_int_distribution<int> letter(0, 3), length(1, 5), count(1, 7);
    Clue clue;
    for (int i = count(rng); i > 0; --i) {
      std::string word(static_cast<std::size_t>(length(rng)), 'a');
      for (char& c : word) c = static_cast<char>('a' + letter(rng));
      clue.Words.push_back(word);
    }
    return clue;
  }
};

TEST(WordplayReference, EachDeviceFindsWhatEveryPlaceGives) {
  Fixture f(7);
  for (int round = 0; round < 300; ++round) {
    const Clue clue = f.RandomClue();
    const std::size_t n = 1 + round % 5;
    AnswerWords words(f.dic, {});
    std::map<Device, std::set<std::string>> found;
    for (const Wordplay& play : FindWordplay(clue, n)) {
      ASSERT_EQ(play.Letters.size(), n);
      if (play.Kind == Device::Anagram) {
        for (const std::string& word : words.Anagrams(play.Letters))
          if (word != play.Letters) found[play.Kind].insert(word);
      } else if (words.Find(play.Letters)) {
        found[play.Kind].insert(play.Letters);
      }
    }
    for (std::size_t d = 0; d < kDevices; ++d) {
      const auto device = static_cast<Device>(d);
      std::set<std::string> expected;
      for (const std::string& word : f.dictionary)
        if (word.size() == n && Gives(clue, device, word)) expected.insert(word);
      std::string text;
      for (const std::string& word : clue.Words) text += word + " ";
      ASSERT_EQ(found[device], expected) << DeviceName(device) << " in '" << text << "' (" << n
                                         << ")";
    }
  }
}

// The whole reader: each answer once, and a phrase one dictionary word per
// part of the enumeration. Phrases that only an anagram gives are many; the
// reader lists a few of them.
TEST(WordplayReference, ReaderListsEachGivenAnswerOnce) {
  Fixture f(11);
  LevelCache levels;
  PhraseCache phrases;
  for (int round = 0; round < 200; ++round) {
    const Clue clue = f.RandomClue();
    std::string text;
    for (const std::string& word : clue.Words) text += word + " ";
    const bool phrase = round % 2 == 1;
    const std::vector<std::size_t> parts = phrase
                                               ? std::vector<std::size_t>{2, std::size_t(1 + round % 3)}
                                               : std::vector<std::size_t>{std::size_t(1 + round % 5)};
    text += phrase ? "(2," + std::to_string(parts[1]) + ")" : "(" + std::to_string(parts[0]) + ")";
    const Result<ClueReading> reading = ReadClue({f.dic, levels, phrases, nullptr}, {}, text);
    ASSERT_TRUE(reading) << reading.Error() << " for " << text;
    std::set<std::string> listed;
    for (const ClueAnswer& answer : reading->Answers) {
      ASSERT_TRUE(listed.insert(answer.Answer).second) << answer.Answer << " twice in " << text;
      std::string letters = answer.Answer;
      std::erase(letters, ' ');
      EXPECT_TRUE(Gives(clue, answer.Kind, letters)) << AnswerLine(answer) << " in " << text;
    }
    std::set<std::string> candidates;
    if (!phrase) {
      candidates.insert(f.dictionary.begin(), f.dictionary.end());
    } else {
      for (const std::string& a : f.dictionary)
        for (const std::string& b : f.dictionary)
          if (a.size() == parts[0] && b.size() == parts[1]) candidates.insert(a + " " + b);
    }
    std::set<std::string> expected, onlyAnagrams;
    for (const std::string& answer : candidates) {
      std::string letters = answer;
      std::erase(letters, ' ');
      std::size_t size = 0;
      for (std::size_t part : parts) size += part;
      if (letters.size() != size) continue;
      bool byOther = false, byAnagram = false;
      for (std::size_t d = 0; d < kDevices; ++d)
        if (Gives(clue, static_cast<Device>(d), letters))
          (static_cast<Device>(d) == Device::Anagram ? byAnagram : byOther) = true;
      if (byOther) expected.insert(answer);
      else if (byAnagram) onlyAnagrams.insert(answer);
    }
    if (!phrase) {
      expected.insert(onlyAnagrams.begin(), onlyAnagrams.end());
      EXPECT_EQ(listed, expected) << text;
      continue;
    }
    for (const std::string& answer : expected) EXPECT_TRUE(listed.contains(answer)) << answer;
    std::size_t anagrams = 0;
    for (const std::string& answer : listed) anagrams += onlyAnagrams.contains(answer);
    EXPECT_EQ(anagrams, std::min<std::size_t>(onlyAnagrams.size(), 10)) << text;
  }
}

}  // namespace
}  // namespace lexoran

namespace lexoran {
namespace {

// Without WordNet or levels: an answer whose indicator stands beside its
// letters ("returned"; "mixed" past the link word "is") before one without;
// then a reading across whole words or a gap before a hidden word inside a
// word, before a word's head; then the order the words were found in.
TEST(ClueRanking, IndicatorThenFitThenOrder) {
  testing::FakePlatform platform;
  TDic dic{"", platform};
  testing::FillDictionary(dic, {"art", "ate", "rat", "ret", "tar", "tea", "urn"});
  LevelCache levels;
  PhraseCache phrases;
  auto lines = [&](const std::string& clue) {
    std::vector<std::string> out;
    const Result<ClueReading> reading = ReadClue({dic, levels, phrases, nullptr}, {}, clue);
    EXPECT_TRUE(reading) << reading.Error();
    if (reading)
      for (const ClueAnswer& answer : reading->Answers) out.push_back(AnswerLine(answer));
    return out;
  };
  EXPECT_EQ(lines("Tar returned, eat is mixed (3)"),
            (std::vector<std::string>{"rat\treversed\ttar", "ate\tanagram\teat",
                                      "tea\tanagram\teat", "art\tanagram\ttar",
                                      "urn\thidden\tret[urn]ed", "ret\thidden\t[ret]urned"}));
}

}  // namespace
}  // namespace lexoran
