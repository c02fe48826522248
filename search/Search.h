#pragma once
// The pattern search: from the pattern box, the exclusion box and the Options
// check marks to the list of fitting words.

#include <string>
#include <string_view>
#include <vector>

#include <optional>

#include "PhraseCache.h"
#include "PhrasePattern.h"
#include "LevelCache.h"
#include "LevelOrder.h"
#include "SearchView.h"

namespace lexoran {

class ClassPattern;
class LevelBuckets;
struct NearMissGroup;
class Platform;
class TDic;
struct WordFilter;

inline constexpr const char* kNoWordsFound = "No words found";

/// The invalid-character message for `pattern`; when it holds a letter
/// class ('@', '#', '[' or ']') and `classesSwitch` names what turns classes
/// on, a second line says so.
std::string InvalidPatternMessage(std::string_view pattern, const std::string& classesSwitch);

/// Whether an item of a result list is a word: not "No words found" and
/// not a heading over near misses ("Letter N changed:"), which are there
/// to be read, not copied or looked up.
bool IsWordItem(std::string_view item);
inline constexpr const char* kInvalidPatternMessage =
    "Words may contain only letters or '_ - / ? \"space\" or *' characters";

/// Whole-word wildcard match: '?' is exactly one character, '*' any run;
/// letters compare in upper case ('a'..'z' converted only). In a stretch of
/// '*' and '?' holding a '*', a '?' after its first '*' adds nothing.
/// Time is O(|word| * |mask|) at worst; no mask is refused.
bool MatchesMask(std::string_view word, std::string_view mask);

/// Called at the end of every pattern search with the rewritten pattern and
/// the results so far.
class AnagramOffer {
 public:
  virtual ~AnagramOffer() = default;
  virtual void OfferAnagrams(const std::string& pattern, ResultList& results) = 0;
  /// The same for a pattern with letter classes.
  virtual void OfferClassAnagrams(const ClassPattern&, ResultList&) {}
  /// The phrases the offer lists after its words, where their letters are
  /// the known ones and one more; null for none. Kept until set again.
  virtual void OfferPhrases(const PhraseStore*) {}
};

class WordSearch {
 public:
  /// `dialogs` shows the invalid-character message; `view` gives the
  /// inputs and takes the results.
  WordSearch(TDic& dictionary, Platform& dialogs, SearchView& view,
             AnagramOffer* anagrams = nullptr)
      : dictionary_(dictionary), dialogs_(dialogs), view_(view), anagrams_(anagrams) {}

  /// The "Search" action: reads the view's inputs and shows the results,
  /// the invalid-character message or "No words found".
  void DoSearch();

  /// Searches `dic` with a validated, trimmed, lower-case pattern and
  /// appends the fits to `results`, as Levels asks; ends with the anagram
  /// offer, whose anagrams are put in order as the fits are.
  void SearchDictionary(TDic& dic, const std::string& pattern, ResultList& results);

  /// The near misses of the last search's pattern in the dictionary, with
  /// its filters; none when it had no valid pattern. When their search
  /// stopped early, says so with a message after the ones found (another
  /// when it found none).
  std::vector<NearMissGroup> NearMisses();

  /// Where the searches find the words' levels, read when Levels first
  /// asks for them.
  LevelCache& LevelSource() { return shared_ ? *shared_ : levelCache_; }
  /// For a search of a store made from `dic`'s words: their levels are
  /// `dic`'s, found through `cache`.
  void UseLevelsOf(TDic& dic, LevelCache& cache) {
    levelDic_ = &dic;
    shared_ = &cache;
  }

  /// Where the searches find the phrases, read when a search with
  /// UsePhrases first asks for them.
  PhraseCache& PhraseSource() { return sharedPhrases_ ? *sharedPhrases_ : phraseCache_; }
  /// For a search of a store made from `dic`'s words: the phrases are
  /// `dic`'s, found through `cache`.
  void UsePhrasesOf(TDic& dic, PhraseCache& cache) {
    phraseDic_ = &dic;
    sharedPhrases_ = &cache;
  }

  /// What the searches go by: the letters to exclude, the check marks and
  /// the options. DoSearch takes it from the view when the pattern passes
  /// the character check, and keeps it for NearMisses; a caller of
  /// SearchDictionary sets it first. Its pattern is DoSearch's alone.
  SearchRequest Request;

 private:
  // The level order the request asks for; none while a phrase search
  // takes its words alone.
  LevelChoice Levels() const;
  bool wordsAlone_ = false;
  // A pattern with classes, or limits the plain walk does not know.
  void SearchPositions(TDic& dic, const ClassPattern& pattern, ResultList& results);
  // The offer's words for a pattern of positions, into `to`; none without
  // an offer.
  void OfferFor(const ClassPattern& pattern, ResultList& to);
  WordFilter Filter() const;
  // Words and phrases, or phrases alone for a pattern with breaks.
  void SearchWithPhrases(const PhrasePattern& phrase, const std::optional<ClassPattern>& positions,
                         const std::string& pattern, ResultList& results);
  // The near misses as they are listed, in level order where Levels asks;
  // `complete` false when their search stopped early.
  std::vector<NearMissGroup> ListedNearMisses(bool& complete);
  // The near misses of the last pattern's words with its phrases'.
  std::vector<NearMissGroup> WithPhraseNearMisses(std::vector<NearMissGroup> groups);
  std::optional<PhrasePattern> lastPhrase_;
  std::string lastPattern_;  // valid, trimmed and lower-case; empty for none
  // The fits alone; returns the pattern as the anagram offer takes it.
  // With `levelled` (then `results`), each fit goes there with its entry.
  std::string FindFits(TDic& dic, const std::string& pattern, ResultList& results,
                       LevelBuckets* levelled);

  TDic& dictionary_;
  Platform& dialogs_;
  SearchView& view_;
  AnagramOffer* anagrams_;
  LevelCache levelCache_;
  TDic* levelDic_ = nullptr;
  LevelCache* shared_ = nullptr;
  PhraseCache phraseCache_;
  TDic* phraseDic_ = nullptr;
  PhraseCache* sharedPhrases_ = nullptr;
};

/// The pattern box's text lower-cased ('A'..'Z' only) and trimmed of bytes
/// <= 32 at both ends.
std::string NormalizePattern(std::string_view text);

/// True when every character is a letter 'a'..'z', a space or one of *-/?_.
bool IsValidPattern(std::string_view pattern);

/// A pattern as the plain search walks it and the offer takes it: '*' and
/// the letters 'a'..'z' kept, every other character one unknown letter,
/// '?'.
std::string RewrittenPattern(std::string_view pattern);

}  // namespace lexoran
