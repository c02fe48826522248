#include "WordNet.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "Letters.h"
#include "MappedFile.h"
#include "Morphology.h"
#include "SortedLines.h"
#include "SynsetRecord.h"

namespace lexoran {
namespace {

constexpr PartOfSpeech kParts[kPartsOfSpeech] = {PartOfSpeech::Noun, PartOfSpeech::Verb,
                                                 PartOfSpeech::Adjective, PartOfSpeech::Adverb};
// The files' own suffixes.
constexpr std::string_view kFileSuffix[kPartsOfSpeech] = {"noun", "verb", "adj", "adv"};

// Lemmas are lower case with '_' for a space; only ASCII letters fold.
std::string LemmaKey(std::string_view word) {
  std::string key(word);
  for (char& c : key) {
    c = c == ' ' ? '_' : LowerCase(c);
  }
  return key;
}

std::string ShownLemma(std::string_view key) {
  std::string lemma(key);
  for (char& c : lemma)
    if (c == '_') c = ' ';
  return lemma;
}

}  // namespace

std::string_view PartName(PartOfSpeech part) {
  switch (part) {
    case PartOfSpeech::Noun: return "noun";
    case PartOfSpeech::Verb: return "verb";
    case PartOfSpeech::Adjective: return "adjective";
    case PartOfSpeech::Adverb: return "adverb";
  }
  return {};
}

std::string WordNetFolder() {
  const char* set = std::getenv("LEXORAN_WORDNET_DIR");
  return set && *set ? std::string(set) : std::string(LEXORAN_WORDNET_DIR);
}

WordNet::WordNet(const WordNetFiles& files, std::string_view senseCounts)
    : files_(files), senseCounts_(senseCounts) {}

WordNet::~WordNet() = default;

Result<std::unique_ptr<WordNet>> WordNet::Open(const std::string& folder) {
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  std::vector<std::unique_ptr<MappedFile>> maps;
  WordNetFiles files;
  for (std::size_t i = 0; i < kPartsOfSpeech; ++i) {
    const std::string suffix(kFileSuffix[i]);
    std::string_view* texts[] = {&files[i].Index, &files[i].Data, &files[i].Exceptions};
    const std::string names[] = {"index." + suffix, "data." + suffix, suffix + ".exc"};
    for (int f = 0; f < 3; ++f) {
      Result<std::unique_ptr<MappedFile>> map = MappedFile::Open(base + names[f]);
      if (!map) return Failure{map.Error()};
      *texts[f] = (*map)->Text();
      maps.push_back(std::move(*map));
    }
  }
  // The counts only order the parts: without them the meanings are all
  // there still.
  Result<std::unique_ptr<MappedFile>> counts = MappedFile::Open(base + "cntlist.rev");
  auto wordNet = std::make_unique<WordNet>(files, counts ? (*counts)->Text() : std::string_view());
  if (counts) maps.push_back(std::move(*counts));
  wordNet->maps_ = std::move(maps);
  return wordNet;
}

std::string WordNet::Damage() const {
  for (const auto& map : maps_)
    if (map->Damaged()) return map->DamageMessage();
  return {};
}

void WordNet::EndOnFault(const char* prefix, int status) { GuardFileMaps(prefix, status); }

bool WordNet::Knows(std::string_view word) const {
  const std::string key = LemmaKey(word);
  if (key.empty()) return false;
  for (std::size_t part = 0; part < kPartsOfSpeech; ++part)
    if (!FindSortedLine(files_[part].Index, key).empty()) return true;
  for (std::size_t part = 0; part < kPartsOfSpeech; ++part) {
    const std::string_view index = files_[part].Index;
    auto isLemma = [index](std::string_view lemma) {
      return !FindSortedLine(index, lemma).empty();
    };
    if (!BaseForms(key, kParts[part], files_[part].Exceptions, isLemma).empty()) return true;
  }
  return false;
}

bool WordNet::ReadLinked(const SynsetLink& link, Sense& sense) const {
  return ReadSynset(files_[static_cast<std::size_t>(link.Part)].Data, link.Offset, sense);
}

std::array<std::uint64_t, kPartsOfSpeech> WordNet::TagCounts(std::string_view lemma) const {
  std::array<std::uint64_t, kPartsOfSpeech> counts{};
  std::string prefix(lemma);
  prefix += '%';
  std::string_view lines = SortedLinesStarting(senseCounts_, prefix);
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    const std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    // "lemma%T:..." with T 1 noun, 2 verb, 3 adjective, 4 adverb, 5 an
    // adjective satellite; then the sense number and the count.
    if (line.size() <= prefix.size()) continue;
    const char type = line[prefix.size()];
    std::size_t at = line.find(' ');
    if (at == std::string_view::npos) continue;
    NextField(line, at);
    const std::string_view field = NextField(line, at);
    std::uint64_t count = 0;
    if (std::from_chars(field.data(), field.data() + field.size(), count).ec != std::errc())
      continue;
    const std::size_t part = type == '1' ? 0 : type == '2' ? 1 : type == '3' || type == '5' ? 2
                             : type == '4' ? 3 : kPartsOfSpeech;
    if (part < kPartsOfSpeech) counts[part] += std::min<std::uint64_t>(count, UINT32_MAX);
  }
  return counts;
}

Meanings WordNet::Lookup(std::string_view word, std::size_t maxSenses) const {
  Meanings meanings;
  meanings.Word.assign(word);
  const std::string key = LemmaKey(word);
  if (key.empty()) return meanings;
  std::size_t left = maxSenses;
  auto addGroup = [&](std::string_view lemma, std::size_t part, std::string_view line,
                      bool ofBase) {
    SenseGroup group;
    group.Part = kParts[part];
    group.OfBaseForm = ofBase;
    Sense sense;
    for (std::uint32_t offset : IndexLineOffsets(line)) {
      if (left == 0) break;
      if (!ReadSynset(files_[part].Data, offset, sense)) continue;
      group.Senses.push_back(std::move(sense));
      --left;
    }
    if (group.Senses.empty()) return;
    group.Lemma = ShownLemma(lemma);
    meanings.Groups.push_back(std::move(group));
  };
  // The commonest use first, before the senses are counted against
  // maxSenses; a stable sort keeps the fixed order among equal counts.
  struct Found {
    std::string lemma;
    std::size_t part;
    std::string_view line;
    std::uint64_t count;
  };
  auto byUse = [](std::vector<Found>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& x, const Found& y) { return x.count > y.count; });
  };
  std::vector<Found> own, ofBase;
  const auto counts = TagCounts(key);
  for (std::size_t part = 0; part < kPartsOfSpeech; ++part) {
    const std::string_view line = FindSortedLine(files_[part].Index, key);
    if (!line.empty()) own.push_back({key, part, line, counts[part]});
  }
  for (std::size_t part = 0; part < kPartsOfSpeech; ++part) {
    const std::string_view index = files_[part].Index;
    auto isLemma = [index](std::string_view lemma) {
      return !FindSortedLine(index, lemma).empty();
    };
    for (const std::string& base :
         BaseForms(key, kParts[part], files_[part].Exceptions, isLemma)) {
      const std::string_view line = FindSortedLine(index, base);
      if (!line.empty()) ofBase.push_back({base, part, line, TagCounts(base)[part]});
    }
  }
  byUse(own);
  byUse(ofBase);
  for (const Found& f : own)
    if (left > 0) addGroup(f.lemma, f.part, f.line, false);
  for (const Found& f : ofBase)
    if (left > 0) addGroup(f.lemma, f.part, f.line, true);
  return meanings;
}

}  // namespace lexoran
