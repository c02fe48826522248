#include "ClueReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

#include "AnswerWords.h"
#include "ClueText.h"
#include "Definitions.h"
#include "Indicators.h"
#include "LevelOrder.h"
#include "WordKey.h"

namespace lexoran {
namespace {

// Words that may stand between an indicator and its letters: "leaders OF
// the", "found IN".
constexpr std::array<std::string_view, 12> kLinkWords = {
    "in", "of", "from", "by", "to", "with", "the", "a", "at", "for", "is", "some"};

bool IsLinkWord(std::string_view word) {
  return std::find(kLinkWords.begin(), kLinkWords.end(), word) != kLinkWords.end();
}

std::string PhraseKey(const Clue& clue, std::size_t first, std::size_t end) {
  std::string text;
  for (std::size_t w = first; w < end; ++w) {
    if (w > first) text += ' ';
    text += clue.Words[w];
  }
  return WordKey(text);
}

// Whether an indicator of `kind` stands just before or just after the
// words [first, end), perhaps with one link word between.
bool IndicatorBeside(const Clue& clue, const Indicators& lists, Device kind, std::size_t first,
                     std::size_t end) {
  const std::size_t words = clue.Words.size();
  const std::size_t longest = lists.LongestPhrase();
  for (std::size_t skip = 0; skip < 2; ++skip) {
    if (skip == 1 && !(first > 0 && IsLinkWord(clue.Words[first - 1])) &&
        !(end < words && IsLinkWord(clue.Words[end])))
      break;
    // Before: words ending at first - skip.
    if (first >= skip && (skip == 0 || IsLinkWord(clue.Words[first - 1]))) {
      const std::size_t stop = first - skip;
      for (std::size_t k = 1; k <= longest && k <= stop; ++k)
        if (lists.Tells(kind, PhraseKey(clue, stop - k, stop))) return true;
    }
    // After: words starting at end + skip.
    if (end + skip <= words && (skip == 0 || IsLinkWord(clue.Words[end]))) {
      const std::size_t start = end + skip;
      for (std::size_t k = 1; k <= longest && start + k <= words; ++k)
        if (lists.Tells(kind, PhraseKey(clue, start, start + k))) return true;
    }
  }
  return false;
}

// The answers a reading's letters give: each part of the enumeration a
// word of the dictionary, as letters parted by spaces.
class PartedAnswers {
 public:
  PartedAnswers(AnswerWords& words, const WordLevels& levels,
                const std::vector<std::uint32_t>& lengths)
      : words_(words), levels_(levels), lengths_(lengths) {}

  // A phrase of the phrase store, or a dictionary word for each part.
  std::vector<std::string> InOrder(std::string_view letters) {
    std::string answer;
    bool words = true;
    std::size_t at = 0;
    for (std::uint32_t length : lengths_) {
      words = words && words_.Find(letters.substr(at, length));
      if (at > 0) answer += ' ';
      answer += letters.substr(at, length);
      at += length;
    }
    if (!words && !words_.FindPhrase(answer)) return {};
    return {answer};
  }

  std::vector<std::string> Rearranged(std::string_view letters) {
    std::vector<std::string> found;
    if (lengths_.size() == 1) {
      for (const std::string& word : words_.Anagrams(letters)) found.push_back(word);
      return found;
    }
    found = words_.PhraseAnagrams(letters);
    std::array<int, 26> pool{};
    for (char c : letters) ++pool[c - 'a'];
    std::string phrase;
    Split(0, pool, phrase, found);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  }

 private:
  // A bound on the phrases of one fodder: a long one of many short parts
  // has thousands, none of which a solver would read through.
  static constexpr std::size_t kMostPhrases = 5000;
  // And on the words tried, for a fodder of many parts whose letters keep
  // fitting until the last part: the search would otherwise grow with the
  // number of ways to fill the others. About a tenth of a second.
  static constexpr std::size_t kMostTries = 3'000'000;
  std::size_t tries_ = 0;

  void Split(std::size_t part, std::array<int, 26>& pool, std::string& phrase,
             std::vector<std::string>& found) {
    if (found.size() >= kMostPhrases) return;
    if (part + 1 == lengths_.size()) {
      std::string rest;
      for (int c = 0; c < 26; ++c) rest.append(static_cast<std::size_t>(pool[c]), char('a' + c));
      for (const std::string& word : words_.Anagrams(rest))
        found.push_back(phrase + (phrase.empty() ? "" : " ") + word);
      return;
    }
    // The commonest words first, so that the bound leaves out the rarer
    // phrases.
    for (const std::string& word : words_.CommonestFirst(lengths_[part], levels_)) {
      if (++tries_ > kMostTries) return;
      bool fits = true;
      for (char c : word) fits = --pool[c - 'a'] >= 0 && fits;
      if (fits) {
        const std::size_t size = phrase.size();
        phrase += (phrase.empty() ? "" : " ") + word;
        Split(part + 1, pool, phrase, found);
        phrase.resize(size);
      }
      for (char c : word) ++pool[c - 'a'];
    }
  }

  AnswerWords& words_;
  const WordLevels& levels_;
  const std::vector<std::uint32_t>& lengths_;
};

struct Candidate {
  std::string Letters;  // words parted by spaces
  std::size_t Play = 0;
  int Fit = 2;  // Wordplay::Fit
  // A word, or a phrase WordNet holds ("slot machines"); other phrases are
  // only strings of words.
  bool Known = true;
  std::optional<Definition> Defined;
  bool Indicated = false;
  std::size_t Commonness = 0;
  // Some reading other than an anagram gives the answer too.
  bool NotOnlyAnagram = false;
};

// Better first: a definition (one WordNet ties by a synonym or a link before
// one it ties by a gloss), then an indicator beside the letters, then a
// natural reading, then a word or known phrase, then the commoner, then
// the order the readings were found in.
bool Better(const Candidate& a, const Candidate& b) {
  auto strength = [](const Candidate& c) { return c.Defined ? 1 + c.Defined->Strong : 0; };
  if (strength(a) != strength(b)) return strength(a) > strength(b);
  if (a.Indicated != b.Indicated) return a.Indicated;
  if (a.Fit != b.Fit) return a.Fit > b.Fit;
  if (a.Known != b.Known) return a.Known;
  if (a.Commonness != b.Commonness) return a.Commonness < b.Commonness;
  return a.Play < b.Play;
}

// Phrases of an anagram WordNet does not hold are listed only so far: a
// long fodder of several parts has thousands.
constexpr std::size_t kMostUnknownPhrases = 10;

// The mark between parts `part` - 1 and `part` of the enumeration: "5-3" a
// hyphen, "3,4" a space.
char PartMark(const Clue& clue, std::size_t part) {
  std::size_t seen = 0;
  for (char mark : clue.Enumeration)
    if ((mark == ',' || mark == '-') && ++seen == part) return mark == '-' ? '-' : ' ';
  return ' ';
}

// `letters` (words parted by spaces) with the enumeration's marks, each word
// as `shown` gives it.
template <class Show>
std::string Marked(const Clue& clue, const std::string& letters, Show&& shown) {
  std::string phrase;
  std::size_t at = 0, part = 0;
  while (at <= letters.size()) {
    std::size_t end = letters.find(' ', at);
    if (end == std::string::npos) end = letters.size();
    if (part > 0) phrase += PartMark(clue, part);
    phrase += shown(std::string_view(letters).substr(at, end - at));
    at = end + 1;
    ++part;
  }
  return phrase;
}

std::string Marked(const Clue& clue, const std::string& letters) {
  return Marked(clue, letters, [](std::string_view word) { return std::string(word); });
}

std::string Shown(AnswerWords& words, const Clue& clue, const std::string& letters) {
  if (const std::string* phrase = words.FindPhrase(letters)) return *phrase;
  return Marked(clue, letters, [&words](std::string_view word) {
    const std::string* shown = words.Find(word);
    return shown ? *shown : std::string(word);
  });
}

}  // namespace

Result<ClueReading> ReadClue(const ClueSources& sources, const ClueOptions& options,
                             std::string_view text) {
  TDic& dic = sources.Dictionary;
  const WordNet* wordNet = sources.Meanings;
  ClueReading reading;
  const Result<Clue> clue = ReadClueText(text);
  if (!clue) return Failure{clue.Error()};
  AnswerWords words(dic, options.Filter);
  if (clue->Lengths.size() > 1) words.UsePhrases(sources.Phrases.For(dic), clue->Enumeration);
  // Asked of the words the walk finds anyway: measuring the longest word
  // of a mapped file would read all of it.
  for (std::uint32_t length : clue->Lengths)
    if (words.OfLength(length).empty())
      return Failure{"no word of the dictionary has " + std::to_string(length) +
                     " letters, as the enumeration (" + clue->Enumeration + ") asks"};

  const WordLevels& wordLevels = sources.Levels.For(dic);
  PartedAnswers parted(words, wordLevels, clue->Lengths);
  const std::vector<Wordplay> plays = FindWordplay(*clue, clue->TotalLetters());
  std::vector<Candidate> candidates;
  for (std::size_t p = 0; p < plays.size(); ++p) {
    const Wordplay& play = plays[p];
    const bool anagram = play.Kind == Device::Anagram;
    for (std::string& answer : anagram ? parted.Rearranged(play.Letters)
                                       : parted.InOrder(play.Letters)) {
      // An anagram that leaves the letters in place is no wordplay.
      std::string joined = answer;
      std::erase(joined, ' ');
      if (anagram && joined == play.Letters) continue;
      Candidate candidate;
      // WordNet writes a hyphen where the enumeration does: "long-eared owl".
      candidate.Known = clue->Lengths.size() == 1 || words.FindPhrase(answer) ||
                        (wordNet && wordNet->Knows(Marked(*clue, answer)));
      candidate.Letters = std::move(answer);
      candidate.Play = p;
      candidate.Fit = play.Fit;
      candidates.push_back(std::move(candidate));
    }
  }

  // Commonness, as the search orders words: its position in that order.
  HeldResults held, ordered;
  {
    std::unordered_map<std::string, bool> seen;
    for (const Candidate& candidate : candidates)
      if (seen.emplace(candidate.Letters, true).second) held.Add(candidate.Letters);
    LevelChoice choice;
    choice.CommonFirst = true;
    choice.MaxLevel = options.MaxLevel;
    PutInLevelOrder(dic, wordLevels, choice, held, ordered);
  }
  std::unordered_map<std::string, std::size_t> commonness;
  for (std::size_t i = 0; i < ordered.Count(); ++i) commonness.emplace(ordered.Item(i), i);

  Definitions definitions(wordNet, *clue);
  const Indicators& lists = Indicators::BuiltIn();
  std::unordered_map<std::string, std::size_t> best;  // answer -> index in kept
  std::vector<Candidate> kept;
  for (Candidate& candidate : candidates) {
    const auto common = commonness.find(candidate.Letters);
    if (common == commonness.end()) continue;  // above --max-level
    candidate.Commonness = common->second;
    const Wordplay& play = plays[candidate.Play];
    candidate.Defined = definitions.Find(Marked(*clue, candidate.Letters), {play.First, play.End});
    candidate.Indicated = IndicatorBeside(*clue, lists, play.Kind, play.First, play.End);
    const bool notAnagram = play.Kind != Device::Anagram;
    auto [at, added] = best.emplace(candidate.Letters, kept.size());
    if (added) {
      candidate.NotOnlyAnagram = notAnagram;
      kept.push_back(std::move(candidate));
      continue;
    }
    Candidate& held = kept[at->second];
    const bool either = held.NotOnlyAnagram || notAnagram;
    if (Better(candidate, held)) held = std::move(candidate);
    held.NotOnlyAnagram = either;
  }
  std::stable_sort(kept.begin(), kept.end(), Better);

  std::size_t unknownPhrases = 0;
  for (const Candidate& candidate : kept) {
    const Wordplay& play = plays[candidate.Play];
    if (!candidate.Known && !candidate.NotOnlyAnagram && ++unknownPhrases > kMostUnknownPhrases)
      continue;
    ClueAnswer answer;
    answer.Answer = Shown(words, *clue, candidate.Letters);
    answer.Kind = play.Kind;
    answer.How = HowMade(*clue, play);
    if (candidate.Defined) {
      for (std::size_t w = candidate.Defined->Span.First; w < candidate.Defined->Span.End; ++w) {
        if (!answer.Definition.empty()) answer.Definition += ' ';
        answer.Definition += clue->Printed[w];
      }
    }
    reading.Answers.push_back(std::move(answer));
  }
  return reading;
}

std::string AnswerLine(const ClueAnswer& answer) {
  std::string line = answer.Answer;
  line += '\t';
  line += DeviceName(answer.Kind);
  line += '\t';
  line += answer.How;
  if (!answer.Definition.empty()) line += "\tdef: " + answer.Definition;
  return line;
}

}  // namespace lexoran
