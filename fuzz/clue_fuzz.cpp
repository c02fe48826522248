// The clue reader over arbitrary text: the words and enumeration it reads
// keep their promises, every reading of the six devices gives the letters
// it shows, and a whole reading against a small dictionary lists each
// answer once, of the enumeration's length.

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "ClueReader.h"
#include "ClueText.h"
#include "FuzzSupport.h"
#include "StoreFiller.h"
#include "UDict.h"
#include "Wordplay.h"

using namespace lexoran;

namespace {

bool Letters(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= 'a' && c <= 'z'; });
}

// The letters a reading's How shows in brackets, in order.
std::string Bracketed(std::string_view how) {
  std::string taken;
  bool in = false;
  for (char c : how) {
    if (c == '[') in = true;
    else if (c == ']') in = false;
    else if (in && c != ' ') taken += c;
  }
  return taken;
}

TDic& Dictionary() {
  static TDic dic;
  static bool filled = false;
  if (!filled) {
    StoreFiller filler(dic);
    for (const char* word : {"a", "an", "ant", "arm", "army", "art", "cat", "dray", "ear",
                             "farm", "rat", "star", "tar", "tsar", "yard"})
      filler.Add(word);
    filler.Finish();
    filled = true;
  }
  return dic;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<Clue> clue = ReadClueText(text);
  // A fault always says what it is.
  FUZZ_CHECK(clue || !clue.Error().empty());
  if (!clue) return 0;
  FUZZ_CHECK(!clue->Words.empty() && clue->Words.size() == clue->Printed.size());
  for (const std::string& word : clue->Words) FUZZ_CHECK(Letters(word));
  FUZZ_CHECK(!clue->Lengths.empty());
  for (std::uint32_t length : clue->Lengths)
    FUZZ_CHECK(length >= 1 && length <= kMaxEnumeratedLetters);
  for (char c : clue->Enumeration) FUZZ_CHECK((c >= '0' && c <= '9') || c == ',' || c == '-');

  // The readings, for a length the clue can give.
  const std::size_t n = std::min<std::size_t>(clue->TotalLetters(), 12);
  for (const Wordplay& play : FindWordplay(*clue, n)) {
    FUZZ_CHECK(play.Letters.size() == n && Letters(play.Letters));
    FUZZ_CHECK(play.First < play.End && play.End <= clue->Words.size());
    FUZZ_CHECK(play.Fit >= 0 && play.Fit <= 2);
    const std::string taken = Bracketed(HowMade(*clue, play));
    switch (play.Kind) {
      case Device::Hidden:
      case Device::FirstLetters:
      case Device::AlternateLetters: FUZZ_CHECK(taken == play.Letters); break;
      case Device::HiddenReversed:
        FUZZ_CHECK(std::equal(taken.rbegin(), taken.rend(), play.Letters.begin(),
                              play.Letters.end()));
        break;
      case Device::Anagram:
      case Device::Reversed: FUZZ_CHECK(taken.empty()); break;
    }
  }

  // A whole reading, without WordNet: a problem exactly for a part the
  // small dictionary has no word for; each answer once and as long.
  if (clue->TotalLetters() > 12) return 0;
  LevelCache levels;
  PhraseCache phrases;
  const Result<ClueReading> reading = ReadClue({Dictionary(), levels, phrases, nullptr}, {}, text);
  std::set<std::string> seen;
  for (const ClueAnswer& answer : reading ? reading->Answers : std::vector<ClueAnswer>{}) {
    FUZZ_CHECK(seen.insert(answer.Answer).second);
    std::string letters = answer.Answer;
    std::erase_if(letters, [](char c) { return c == ' ' || c == '-'; });
    FUZZ_CHECK(letters.size() == clue->TotalLetters());
    FUZZ_CHECK(answer.Definition.empty());
  }
  // The dictionary has words of one to four letters.
  const bool shortParts = std::all_of(clue->Lengths.begin(), clue->Lengths.end(),
                                      [](std::uint32_t length) { return length <= 4; });
  FUZZ_CHECK(reading.HasValue() == shortParts);
  return 0;
}
