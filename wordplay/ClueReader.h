#pragma once
// Reading a cryptic clue: every answer of the enumeration's lengths that the
// clue's own letters give by one of the six devices (Wordplay.h), each with
// how it is made, best first: an answer whose definition stands at one end
// of the clue first, then one whose indicator stands next to its letters,
// then the commoner.

#include <string>
#include <string_view>
#include <vector>

#include "LevelCache.h"
#include "PhraseCache.h"
#include "UDict.h"
#include "WordNet.h"
#include "Wordplay.h"

namespace lexoran {

inline constexpr const char* kNoWordplayFound = "no wordplay found";

/// Which words may be answers: the search's category options.
struct AnswerFilter {
  bool UseAbbrevs = false;
  bool UseForeign = false;
  bool UseCaps = false;
};

/// Which answers may be listed: the search's category options, and no word
/// above MaxLevel when it is 0 or more.
struct ClueOptions {
  AnswerFilter Filter;
  int MaxLevel = -1;
};

struct ClueAnswer {
  /// As the search shows words; the words of a phrase parted as the
  /// enumeration parts them, by a space or a hyphen.
  std::string Answer;
  Device Kind = Device::Hidden;
  /// The clue words used, the letters taken in brackets (HowMade).
  std::string How;
  /// The clue words that define the answer; empty when none was found.
  std::string Definition;
};

struct ClueReading {
  /// Best first; each answer once, with its best reading.
  std::vector<ClueAnswer> Answers;
};

/// What a clue is read with: the dictionary, its levels and phrases as the
/// searches find them, and WordNet, which may be null (then no definition
/// is found).
struct ClueSources {
  TDic& Dictionary;
  LevelCache& Levels;
  PhraseCache& Phrases;
  const WordNet* Meanings = nullptr;
};

/// Reads `text`, a clue with its enumeration at the end. For an
/// enumeration of several parts an answer is a phrase of the dictionary's
/// phrase file of that shape, or a dictionary word for each part. Fails,
/// saying why, when the clue cannot be read.
Result<ClueReading> ReadClue(const ClueSources& sources, const ClueOptions& options,
                             std::string_view text);

/// "army<TAB>hidden<TAB>f[army]ard<TAB>def: soldiers", without the last
/// column when no definition was found.
std::string AnswerLine(const ClueAnswer& answer);

}  // namespace lexoran
