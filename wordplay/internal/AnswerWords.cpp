#include "AnswerWords.h"

#include <algorithm>

#include "LevelOrder.h"
#include "Letters.h"
#include "PhraseSearch.h"
#include "Search.h"
#include "SilentPlatform.h"

namespace lexoran {
namespace {

// The search's view when nothing but its result list is read.
class ListView : public SearchView {
 public:
  SearchRequest ReadRequest() override { return {}; }
  ResultList& Results() override { return list; }
  VectorResultList list;
};

std::string Signature(std::string_view letters) {
  std::string sorted(letters);
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

}  // namespace

AnswerWords::Length& AnswerWords::Load(std::uint32_t length) {
  auto [at, added] = lengths_.try_emplace(length);
  Length& words = at->second;
  if (!added) return words;
  ListView view;
  WordSearch search(dic_, SilentPlatform::Instance(), view);
  search.Request.Input.UseAbbrevs = filter_.UseAbbrevs;
  search.Request.Input.UseForeign = filter_.UseForeign;
  search.Request.Input.UseCaps = filter_.UseCaps;
  // Every word of the length: one walk, cheaper than a lookup per reading.
  search.SearchDictionary(dic_, std::string(length, '?'), view.list);
  words.Letters.reserve(view.list.Items.size());
  for (std::string& shown : view.list.Items) {
    std::string letters = shown;
    bool plain = true;
    for (char& c : letters) {
      c = LowerCase(c);
      plain = plain && IsLowerLetter(c);
    }
    // A word of a plain list may hold other characters; no clue's letters
    // can give it.
    if (!plain || words.Shown.contains(letters)) continue;
    words.Letters.push_back(letters);
    words.Shown.emplace(std::move(letters), std::move(shown));
  }
  return words;
}

const std::string* AnswerWords::Find(std::string_view letters) {
  Length& words = Load(static_cast<std::uint32_t>(letters.size()));
  const auto found = words.Shown.find(std::string(letters));
  return found == words.Shown.end() ? nullptr : &found->second;
}

const std::vector<std::string>& AnswerWords::Anagrams(std::string_view letters) {
  Length& words = Load(static_cast<std::uint32_t>(letters.size()));
  if (!words.SignaturesMade) {
    for (const std::string& word : words.Letters) words.BySignature[Signature(word)].push_back(word);
    words.SignaturesMade = true;
  }
  static const std::vector<std::string> none;
  const auto found = words.BySignature.find(Signature(letters));
  return found == words.BySignature.end() ? none : found->second;
}

const std::vector<std::string>& AnswerWords::OfLength(std::uint32_t length) {
  return Load(length).Letters;
}

}  // namespace lexoran

namespace lexoran {

const std::vector<std::string>& AnswerWords::CommonestFirst(std::uint32_t length,
                                                           const WordLevels& levels) {
  Length& words = Load(length);
  if (!words.OrderMade) {
    HeldResults held, ordered;
    for (const std::string& word : words.Letters) held.Add(word);
    LevelChoice choice;
    choice.CommonFirst = true;
    choice.HideRare = true;
    PutInLevelOrder(dic_, levels, choice, held, ordered);
    words.Commonest.reserve(ordered.Count());
    for (std::size_t i = 0; i < ordered.Count(); ++i) words.Commonest.emplace_back(ordered.Item(i));
    words.OrderMade = true;
  }
  return words.Commonest;
}

}  // namespace lexoran

namespace lexoran {

void AnswerWords::UsePhrases(const PhraseStore& store, const std::string& enumeration) {
  WordFilter filter;
  filter.allowed = AllowedFlags(filter_.UseAbbrevs, filter_.UseForeign, filter_.UseCaps);
  // A mistaken enumeration finds no phrase.
  Result<std::vector<std::string>> found =
      FindPhrases(store, "(" + enumeration + ")", false, filter);
  if (!found) return;
  for (std::string& shown : *found) {
    // The shape is the enumeration's: its breaks become single spaces.
    std::string letters;
    bool plain = true;
    for (char c : shown) {
      if (c == ' ' || c == '-') letters += ' ';
      else if (IsLetterEitherCase(c)) letters += LowerCase(c);
      else plain = false;
    }
    if (!plain || phrases_.contains(letters)) continue;
    std::string key = letters;
    std::erase(key, ' ');
    phraseSignatures_[Signature(key)].push_back(letters);
    phrases_.emplace(std::move(letters), std::move(shown));
  }
}

const std::string* AnswerWords::FindPhrase(const std::string& letters) const {
  const auto found = phrases_.find(letters);
  return found == phrases_.end() ? nullptr : &found->second;
}

std::vector<std::string> AnswerWords::PhraseAnagrams(std::string_view letters) const {
  const auto found = phraseSignatures_.find(Signature(letters));
  return found == phraseSignatures_.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace lexoran
