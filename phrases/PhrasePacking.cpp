#include "PhrasePacking.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "Letters.h"
#include "Platform.h"
#include "PrintableText.h"

namespace lexoran {

bool PhrasesLevelled(const std::vector<PackedPhrase>& phrases, const WordLevels& levels) {
  return levels.Present() || std::any_of(phrases.begin(), phrases.end(), [](const PackedPhrase& p) {
           return p.level != kNoPhraseLevel;
         });
}

Result<void> AddPhrasesOf(const PhraseStore& store, const std::string& name,
                          WordListPacker& packer) {
  for (std::size_t i = 0; i < store.Count(); ++i)
    if (!store.Whole(i))
      return Failure{"the phrases \"" + PrintableText(name) + "\" are not used: phrase " +
                     std::to_string(i + 1) + " is out of form"};
  for (std::size_t i = 0; i < store.Count(); ++i)
    packer.AddPackedPhrase(store.Text(i), store.Flags(i),
                           store.Levelled() ? store.Level(i) : kNoPhraseLevel, store.Score(i));
  return {};
}

namespace {

// The words of a phrase in lower case.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t end = text.find_first_of(" -", i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    for (char& c : word) c = LowerCase(c);
    words.push_back(std::move(word));
    i = end + 1;
  }
  return words;
}

// A phrase's rarest word, as common as it would be: its level and score,
// of its commonest entry; a word the dictionary lacks at kMiddleLevel and
// the lowest score.
struct WordCommonness {
  std::uint8_t level = kNoPhraseLevel;
  std::uint8_t score = 0;
};

}  // namespace

std::vector<PhraseRecord> PhraseRecordsOf(const std::vector<PackedPhrase>& phrases,
                                          const EntryList& words, const WordLevels& levels) {
  // The level and score of each word the phrases hold, found in one pass
  // of the entries; a word of several entries is as common as its
  // commonest.
  std::unordered_map<std::string, WordCommonness> wanted;
  for (const PackedPhrase& p : phrases)
    if (p.level == kNoPhraseLevel || levels.Scored())
      for (std::string& word : WordsOf(p.text)) wanted.emplace(std::move(word), WordCommonness{});
  if (!wanted.empty() && levels.Present()) {
    std::string word;
    bool a, f, c;
    for (std::size_t e = 0; e < words.Count(); ++e) {
      UnpackEntry(word, words[e], word, a, f, c);
      const auto it = wanted.find(word);
      if (it == wanted.end()) continue;
      it->second.level = std::min(it->second.level, levels.Level(e));
      it->second.score = std::max(it->second.score, levels.Score(e));
    }
  }
  std::vector<PhraseRecord> records;
  records.reserve(phrases.size());
  for (const PackedPhrase& p : phrases) {
    std::uint8_t level = 0, score = kMaxScore;
    for (const std::string& word : WordsOf(p.text)) {
      const WordCommonness w = levels.Present() ? wanted[word] : WordCommonness{};
      level = std::max<std::uint8_t>(level, w.level == kNoPhraseLevel ? kMiddleLevel : w.level);
      score = std::min<std::uint8_t>(score, std::max<std::uint8_t>(w.score, 1));
    }
    if (p.level != kNoPhraseLevel) level = p.level;
    // Scored as a word no list holds: a tenfold below its rarest word; a
    // list's share, where a later list alone holds it, lifts it by at most
    // half a tenfold, as it does a word.
    std::uint8_t scored = 0;
    if (levels.Scored()) {
      const int estimate = std::max(score - 25, 1);
      if (p.listScore == 0) scored = static_cast<std::uint8_t>(estimate);
      else if (!p.scoreFromLater) scored = p.listScore;
      else scored = static_cast<std::uint8_t>(std::clamp<int>(p.listScore, estimate,
                                                              std::min(estimate + 12, 255)));
    }
    records.push_back({p.text, p.flags, level, scored});
  }
  return records;
}

PhrasesBesideWriter::PhrasesBesideWriter(FileSystem& files, const std::vector<PackedPhrase>& phrases,
                                         const EntryList& words, const WordLevels& levels,
                                         const std::string& dictionary)
    : name_(PhrasesFileName(dictionary)) {
  if (phrases.empty()) return;
  std::error_code error;
  // Only a regular file has one beside it; one not there yet becomes one.
  const auto type = std::filesystem::status(dictionary, error).type();
  if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found)
    return;
  const bool levelled = PhrasesLevelled(phrases, levels);
  // The words' own line between common and rare, when they have one.
  const std::uint8_t rareFrom = levels.Present() ? levels.RareFrom : kNoneRare;
  const std::string bytes =
      EncodePhrases(PhraseRecordsOf(phrases, words, levels), levelled, rareFrom);
  out_ = files.ReplaceFile(name_);
  out_->Write(bytes.data(), bytes.size());
}

void PhrasesBesideWriter::Commit() {
  if (!out_) return;
  try {
    out_->Commit();
  } catch (const PlatformError&) {
    // Phrases packed with other words would be out of step with them.
    std::error_code error;
    std::filesystem::remove(name_, error);
    throw;
  }
}

}  // namespace lexoran
