#include "WordListPacker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "AccentFold.h"
#include "EntryCodec.h"
#include "Letters.h"
#include "PrintableText.h"

namespace lexoran {
namespace {

void Lower(std::string& word) {
  for (char& c : word) c = LowerCase(c);
}

// The flags case gives `word` (ASCII letters), or false when it gives none
// that fits: a capital inside a word in lower case. Capitals with a
// lower-case ending (ANSIs, DECed, PMing) are an abbreviation's forms.
bool FlagsFromCase(const std::string& word, std::uint8_t& flags) {
  std::size_t upper = 0;
  for (char c : word) upper += IsUpperLetter(c);
  const std::size_t leading =
      std::find_if(word.begin(), word.end(), [](char c) { return !IsUpperLetter(c); }) - word.begin();
  if (upper == 0) flags = 0;
  else if (IsUpperLetter(word[0]) && upper == 1) flags = kCapitalizedBit;
  else if (upper == leading) flags = kAbbreviationBit;
  else return false;
  return true;
}

std::string Latin1ToUtf8(std::string_view text) {
  std::string s;
  for (char c : text) s += Utf8(static_cast<unsigned char>(c));
  return s;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// A line of a list as a warning shows it, in UTF-8: cut after its first
// 80 bytes, at a character's start, with "..." for the rest. A list may be
// no list, with lines of a megabyte.
std::string ShownLine(std::string_view line, TextEncoding encoding) {
  constexpr std::size_t kShown = 80;
  const bool cut = line.size() > kShown;
  std::string_view shown = line;
  if (cut) {
    std::size_t end = kShown;
    if (encoding == TextEncoding::Utf8)
      while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
    shown = line.substr(0, end);
  }
  std::string text = encoding == TextEncoding::Utf8 ? std::string(shown) : Latin1ToUtf8(shown);
  return cut ? text + "..." : text;
}

// A score too large or too small for a double, which from_chars refuses:
// +1e400 is above every scale, 1e-400 and -1e400 below. `number` is the
// whole of what from_chars read, sign and all.
double OutOfRangeScore(std::string_view number) {
  const double huge = number.starts_with('-') ? -1e300 : 1e300;
  const std::size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  // The power of ten of the first digit that is not 0.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return 0;
  long long order = first < point ? static_cast<long long>(point - first) - 1
                                  : -static_cast<long long>(first - point);
  if (e != std::string_view::npos) {
    std::string_view exponent = number.substr(e + 1);
    if (exponent.starts_with('+')) exponent.remove_prefix(1);
    long long value = 0;
    const auto parsed = std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);
    if (parsed.ec == std::errc::result_out_of_range) return exponent.starts_with('-') ? 0 : huge;
    order += value;
  }
  return order > 0 ? huge : 0;
}

// How entries that show alike meet in one: a plain one (no flag) stands
// for them all, since it shows whatever the options; else the one carries
// all their flags. It is as common as the commonest list it comes from,
// and keeps the best score one brought.
struct Meeting {
  bool plain = false;
  std::uint8_t flags = 0;
  std::uint8_t level = UINT8_MAX;  // none yet: the packer's "no level" is this too
  std::uint8_t score = 0;

  void AddFlags(std::uint8_t entryFlags) {
    if (entryFlags == 0) plain = true;
    flags |= entryFlags;
  }
  void AddRank(std::uint8_t entryLevel, std::uint8_t entryScore = 0) {
    level = std::min(level, entryLevel);
    score = std::max(score, entryScore);
  }
  std::uint8_t Flags() const { return plain ? std::uint8_t{0} : flags; }
};

// Decodes `entry` after `prev` into `word`; gives its flags.
std::uint8_t UnpackFlags(std::string_view prev, std::string_view entry, std::string& word) {
  bool a, f, c;
  UnpackEntry(prev, entry, word, a, f, c);
  return static_cast<std::uint8_t>((a ? kAbbreviationBit : 0) | (f ? kForeignBit : 0) |
                                   (c ? kCapitalizedBit : 0));
}

// An entry as packing writes it: the first byte holds the flags and the
// letters shared with the word before, `prev`; the rest of its letters
// follow.
struct PackedEntry {
  std::uint8_t head;
  std::string_view rest;
};
PackedEntry Packed(std::string_view prev, std::string_view word, std::uint8_t flags) {
  const std::size_t shared = SharedLetters(prev, word);
  return {static_cast<std::uint8_t>(kPackedBit | flags | shared), word.substr(shared)};
}
void AddPacked(EntryList& entries, std::string_view prev, std::string_view word,
               std::uint8_t flags) {
  const PackedEntry packed = Packed(prev, word, flags);
  entries.AddEntry(static_cast<char>(packed.head), packed.rest);
}

}  // namespace

std::optional<std::uint8_t> ListLevel(std::string_view fileName) {
  const std::size_t dot = fileName.find_last_of("./");
  if (dot == std::string_view::npos || fileName[dot] != '.') return std::nullopt;
  const std::string_view digits = fileName.substr(dot + 1);
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  unsigned level = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    level = level * 10 + static_cast<unsigned>(c - '0');
  }
  if (level > kMaxLevel) return std::nullopt;
  return static_cast<std::uint8_t>(level);
}

void WordListPacker::AddList(std::string_view text, ListKind kind, const std::string& name,
                             std::optional<std::uint8_t> level) {
  std::size_t phrases = 0;
  EachLine(text, name, [&](std::string_view line, TextEncoding encoding, std::size_t lineNumber) {
    // Several words or a hyphenated one are a phrase, kept apart from the
    // words; the lines that are no phrase either are many in some lists,
    // so they are counted, not listed.
    if (line.find_first_of(" \t-") != std::string_view::npos) {
      if (line.find('\t') != std::string_view::npos ||
          !AddPhrase(line, encoding, kind, level ? *level : kNoLevel))
        ++phrases;
      return;
    }
    AddWord(line, encoding, kind, name, lineNumber, level ? *level : kNoLevel);
  });
  if (phrases > 0)
    warnings_.push_back(PrintableText(name) + ": " + std::to_string(phrases) +
                        (phrases == 1 ? " line" : " lines") +
                        " left out: a space or a hyphen in the word");
}

void WordListPacker::AddScores(std::string_view text, const std::string& name) {
  std::size_t outOfRange = 0;
  EachLine(text, name, [&](std::string_view line, TextEncoding encoding, std::size_t lineNumber) {
    const std::size_t semicolon = line.rfind(';');
    const std::string_view word =
        semicolon == std::string_view::npos ? std::string_view() : Trim(line.substr(0, semicolon));
    std::string_view number =
        semicolon == std::string_view::npos ? std::string_view() : Trim(line.substr(semicolon + 1));
    if (number.starts_with('+')) number.remove_prefix(1);
    double score = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), score);
    const bool readAll = parsed.ptr == number.data() + number.size();
    // Out of a double's range is out of the scale: clamped as any other.
    if (parsed.ec == std::errc::result_out_of_range && readAll) score = OutOfRangeScore(number);
    else if (parsed.ec != std::errc()) score = NAN;
    if (word.empty() || number.empty() || !readAll || !std::isfinite(score)) {
      warnings_.push_back(PrintableText(name + ":" + std::to_string(lineNumber) + ": left out \"" +
                                        ShownLine(line, encoding) +
                                        "\": not a word, ';' and a score"));
      return;
    }
    if (score < 0 || score > kMaxLevel) ++outOfRange;
    const long whole = std::lround(std::clamp(score, 0.0, static_cast<double>(kMaxLevel)));
    AddWord(word, encoding, ListKind::Words, name, lineNumber,
            static_cast<std::uint8_t>(kMaxLevel - whole));
  });
  if (outOfRange > 0)
    warnings_.push_back(PrintableText(name) + ": " + std::to_string(outOfRange) +
                        (outOfRange == 1 ? " score" : " scores") +
                        " outside 0 to 100 taken as the nearer of the two");
  scored_ = true;
}

namespace {

// Words of letters, each break one hyphen or a run of spaces, into `text`
// with one ' ' or '-' for each break; false for any other sign, as for a
// word.
bool ReadPhraseText(std::string_view line, TextEncoding encoding, std::string& text, bool& folded,
                    bool& anyUpper) {
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '-') ++end;
    const FoldedWord w = FoldWord(line.substr(i, end - i), encoding);
    if (!w.accepted || w.letters.empty()) return false;
    text += w.letters;
    folded |= w.folded;
    for (char c : w.letters) anyUpper |= IsUpperLetter(c);
    if (end == line.size()) break;
    if (line[end] == '-') {
      text += '-';
      i = end + 1;
    } else {
      text += ' ';
      i = line.find_first_not_of(' ', end);
      if (i == std::string_view::npos || line[i] == '-') return false;
    }
    if (i >= line.size()) return false;
  }
  return !text.empty();
}

}  // namespace

void WordListPacker::AddFrequencies(std::string_view text, const std::string& name) {
  std::unordered_map<std::string, double> counts, phraseCounts;
  // Counts near a double's largest add up past it; a long double holds
  // the sum of any list.
  long double total = 0;
  EachLine(text, name, [&](std::string_view line, TextEncoding encoding, std::size_t) {
    const std::size_t semicolon = line.rfind(';');
    if (semicolon == std::string_view::npos) return;
    const std::string_view number = Trim(line.substr(semicolon + 1));
    double count = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), count);
    if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size() ||
        !std::isfinite(count) || count <= 0)
      return;
    const std::string_view word = Trim(line.substr(0, semicolon));
    if (word.find_first_of(" -") != std::string_view::npos) {
      // A phrase's share is of the words' total, which it leaves as it is.
      std::string phrase;
      bool folded = false, anyUpper = false;
      if (!ReadPhraseText(word, encoding, phrase, folded, anyUpper)) return;
      Lower(phrase);
      phraseCounts[phrase] += count;
      return;
    }
    FoldedWord w = FoldWord(word, encoding);
    if (!w.accepted || w.letters.empty()) return;
    Lower(w.letters);
    counts[w.letters] += count;
    total += count;
  });
  if (counts.empty() && phraseCounts.empty())
    warnings_.push_back(PrintableText(name) +
                        ": no line of the form word;count (a count above 0): it gives no scores");
  const auto share = [total](double count) {
    return static_cast<double>(std::log10(static_cast<long double>(count) / total));
  };
  std::vector<std::pair<std::string, double>> shares;
  shares.reserve(counts.size());
  for (auto& [word, count] : counts)
    if (std::isfinite(total) && total > 0) shares.emplace_back(word, share(count));
  // Sorted, so that what follows does not depend on the map's order.
  std::sort(shares.begin(), shares.end());
  frequencies_.push_back(std::move(shares));
  std::vector<std::pair<std::string, double>> phraseShares;
  for (auto& [phrase, count] : phraseCounts)
    if (std::isfinite(total) && total > 0) phraseShares.emplace_back(phrase, share(count));
  std::sort(phraseShares.begin(), phraseShares.end());
  phraseFrequencies_.push_back(std::move(phraseShares));
}

template <class Each>
void WordListPacker::EachLine(std::string_view text, const std::string&, Each&& each) {
  const TextEncoding encoding = DetectEncoding(text);
  std::size_t pos = 0, lineNumber = 0;
  // A UTF-8 byte order mark belongs to no word: editors put it there.
  if (text.starts_with("\xEF\xBB\xBF")) pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    // CR LF counts as one line end, for the line numbers of warnings.
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
    pos = end + 1;
    ++lineNumber;
    const std::string_view line = Trim(raw);
    if (line.empty()) continue;
    each(line, encoding, lineNumber);
  }
}

void WordListPacker::AddWord(std::string_view line, TextEncoding encoding, ListKind kind,
                             const std::string& name, std::size_t lineNumber,
                             std::uint8_t level) {
  FoldedWord w = FoldWord(line, encoding);
  if (!w.accepted) {
    // ASCII signs (apostrophes of possessives and contractions, digits,
    // hyphens) mark what is not a crossword answer; anything else is a
    // letter the fold does not know, worth a word.
    if (w.refused >= 0x80)
      warnings_.push_back(PrintableText(
          name + ":" + std::to_string(lineNumber) + ": left out \"" +
          ShownLine(line, encoding) + "\": '" +
          Utf8(w.refused) + "' has no plain letter"));
    return;
  }
  std::uint8_t flags = 0;
  switch (kind) {
    case ListKind::ByCase:
      if (!FlagsFromCase(w.letters, flags)) return;
      break;
    case ListKind::Words: flags = 0; break;
    case ListKind::Names:
      // A name in capitals throughout (AOL, BMW) is an acronym: shown as
      // "Aol" it would be neither the name nor the letters.
      flags = w.letters.size() >= 2 && std::all_of(w.letters.begin(), w.letters.end(), IsUpperLetter)
                  ? kAbbreviationBit
                  : kCapitalizedBit;
      break;
    case ListKind::Abbreviations: flags = kAbbreviationBit; break;
  }
  Lower(w.letters);
  if (level != kNoLevel) levelled_ = true;
  PushItem(w.letters, flags, w.folded, level, 0);
}

void WordListPacker::PushItem(std::string_view word, std::uint8_t flags, bool folded,
                              std::uint8_t level, std::uint8_t score) {
  const std::size_t at = arena_.size();
  if (at >> 40) throw PlatformError("Too many words to pack");
  for (std::size_t n = word.size(); ; n >>= 7) {
    arena_.push_back(static_cast<char>((n & 0x7f) | (n >= 0x80 ? 0x80 : 0)));
    if (n < 0x80) break;
  }
  arena_.insert(arena_.end(), word.begin(), word.end());
  items_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(at >> 32),
                    static_cast<std::uint8_t>(flags | (folded ? kFolded : 0)), level, score});
}

std::string_view WordListPacker::Word(const Item& item) const {
  const char* p = arena_.data() + (std::size_t{item.high} << 32 | item.low);
  std::size_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*p++);
    n |= std::size_t{byte & 0x7fu} << shift;
    if (byte < 0x80) break;
  }
  return {p, n};
}


bool WordListPacker::AddPhrase(std::string_view line, TextEncoding encoding, ListKind kind,
                               std::uint8_t level) {
  // Any other sign leaves the line out quietly, as it does a word.
  PhraseItem item{std::string(), 0, false, level};
  bool anyUpper = false;
  if (!ReadPhraseText(line, encoding, item.text, item.folded, anyUpper)) return false;
  switch (kind) {
    case ListKind::ByCase: item.flags = anyUpper ? kCapitalizedBit : 0; break;
    case ListKind::Words: item.flags = 0; break;
    case ListKind::Names: item.flags = kCapitalizedBit; break;
    case ListKind::Abbreviations: item.flags = kAbbreviationBit; break;
  }
  if (item.flags == 0) Lower(item.text);
  if (item.folded) item.flags |= kForeignBit;
  phrases_.push_back(std::move(item));
  return true;
}

void WordListPacker::AddPackedPhrase(std::string_view text, std::uint8_t flags,
                                     std::uint8_t level, std::uint8_t score) {
  phrases_.push_back({std::string(text), flags, false, level, score});
}

std::vector<PackedPhrase> WordListPacker::TakePhrases() {
  auto lower = [](std::string s) {
    Lower(s);
    return s;
  };
  std::vector<std::pair<std::string, PhraseItem*>> keyed;
  keyed.reserve(phrases_.size());
  for (PhraseItem& p : phrases_) keyed.emplace_back(lower(p.text), &p);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<PackedPhrase> out;
  for (std::size_t i = 0; i < keyed.size();) {
    std::size_t j = i;
    Meeting met;
    const PhraseItem* flagged = nullptr;
    for (; j < keyed.size() && keyed[j].first == keyed[i].first; ++j) {
      const PhraseItem& p = *keyed[j].second;
      met.AddRank(p.level, p.score);
      met.AddFlags(p.flags);
      if (!flagged && p.flags != 0) flagged = &p;
    }
    static_assert(kNoPhraseLevel == UINT8_MAX);
    if (met.plain) out.push_back({keyed[i].first, 0, met.level});
    else out.push_back({flagged->text, met.Flags(), met.level});
    if (const auto it = phraseScores_.find(keyed[i].first); it != phraseScores_.end()) {
      out.back().listScore = it->second.first;
      out.back().scoreFromLater = it->second.second;
    } else if (!scoredByLists_) {
      // As a packed dictionary's words keep theirs.
      out.back().listScore = met.score;
    }
    i = j;
  }
  phrases_.clear();
  phrases_.shrink_to_fit();
  phraseScores_.clear();
  return out;
}

void WordListPacker::AddEntries(const EntryList& entries, const std::string& name,
                                const WordLevels* levels) {
  if (levels && levels->Present()) levelled_ = true;
  std::string word;
  // A large list goes in without doubling the room it takes on the way:
  // the words' letters are counted first, from the entries' sizes.
  items_.reserve(items_.size() + entries.Count());
  {
    std::size_t letters = 0, prev = 0;
    entries.ForEachEntry([&](std::string_view entry) {
      if (entry.empty()) return;
      prev = std::min<std::size_t>(static_cast<std::uint8_t>(entry[0]) & kPrefixMask, prev) +
             entry.size() - 1;
      letters += prev + (prev < 0x80 ? 1 : 3);
    });
    arena_.reserve(arena_.size() + letters);
  }
  std::size_t i = 0;
  entries.ForEachEntry([&](std::string_view entry) {
    const std::size_t at = i++;
    const std::uint8_t flags = UnpackFlags(word, entry, word);
    // A lambda, not the function itself, so that the test is inlined.
    const bool letters = !word.empty() && std::all_of(word.begin(), word.end(), [](char ch) {
      return IsLowerLetter(ch);
    });
    if (!letters) {
      warnings_.push_back(PrintableText(name) + ": entry " + std::to_string(at + 1) +
                          " left out: it does not decode to letters a to z");
      return;
    }
    PushItem(word, flags, false, levels && levels->Present() ? levels->Level(at) : kNoLevel,
             levels ? levels->Score(at) : std::uint8_t{0});
  });
}

void WordListPacker::AddEntries(EntryList&& entries, const std::string& name,
                                const WordLevels* levels) {
  // Taken whole only if it would come out of the sort and the merge as it
  // is: ascending, and of one word the capitalized ones last, each
  // stretch that shows alike merging to flags in header order.
  std::string word, prev;
  bool first = true, taken = !(levels && levels->Scored());
  bool shown = false, sameWord = false;
  Meeting stretch;
  std::uint8_t prevKey = 0, lastFlags = 0;
  std::size_t stretches = 0, count = 0;
  // Whether each entry is as packing would write it, front-coded as far as
  // it can be.
  bool asWritten = true;
  const auto endStretch = [&] {
    const std::uint8_t merged = stretch.Flags();
    if (sameWord && merged < lastFlags) taken = false;
    lastFlags = merged;
    ++stretches;
  };
  entries.ForEachEntry([&](std::string_view entry) {
    if (!taken) return;
    const std::uint8_t entryFlags = UnpackFlags(prev, entry, word);
    const bool c = (entryFlags & kCapitalizedBit) != 0;
    const std::uint8_t key = static_cast<std::uint8_t>((c ? 0x80 : 0) | entryFlags);
    const bool same = !first && prev == word;
    taken = !word.empty() &&
            std::all_of(word.begin(), word.end(), [](char ch) { return IsLowerLetter(ch); }) &&
            (first || prev < word || (same && prevKey <= key));
    if (!taken) return;
    asWritten = asWritten &&
                static_cast<std::uint8_t>(entry[0]) == Packed(prev, word, entryFlags).head;
    ++count;
    if (first || !same || c != shown) {
      if (!first) endStretch();
      sameWord = same;
      shown = c;
      stretch = {};
    }
    stretch.AddFlags(entryFlags);
    first = false;
    prevKey = key;
    prev.swap(word);
  });
  if (taken && !first) endStretch();
  if (!taken) {
    AddEntries(static_cast<const EntryList&>(entries), name, levels);
    return;
  }
  if (levels && levels->Present()) levelled_ = true;
  runs_.push_back({std::move(entries), levels ? *levels : WordLevels{}, stretches,
                   asWritten && stretches == count});
}

struct WordListPacker::Out {
  std::string_view word;
  std::uint8_t flags;
  std::uint8_t level;
  std::uint8_t score;
};

namespace {

// The lower of the two middle values of an even count, so that of two
// words the rarer one speaks for the level.
double Median(std::vector<double>& values) {
  const std::size_t middle = (values.size() - 1) / 2;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                   values.end());
  return values[middle];
}

std::uint8_t ScoreOfShare(double log10Share) {
  const double score = std::round(25 * (log10Share + 10));
  return static_cast<std::uint8_t>(std::clamp(score, 1.0, static_cast<double>(kMaxScore)));
}

}  // namespace

void WordListPacker::Score(std::vector<Out>& out) {
  // One scale for all lists: the first's. What only a later list holds
  // is marked: the first list knows the commoner words, so a later one
  // mostly tells rare words apart.
  std::unordered_map<std::string, std::pair<double, bool>> share;
  phraseScores_.clear();
  for (std::size_t l = 0; l < frequencies_.size(); ++l) {
    const auto& list = frequencies_[l];
    const bool later = !share.empty();
    double offset = 0;
    if (later) {
      std::vector<double> differences;
      for (const auto& [word, value] : list)
        if (const auto it = share.find(word); it != share.end())
          differences.push_back(it->second.first - value);
      if (!differences.empty()) offset = Median(differences);
    }
    for (const auto& [word, value] : list) share.emplace(word, std::pair(value + offset, later));
    // A list's phrases on its words' scale.
    for (const auto& [phrase, value] : phraseFrequencies_[l])
      phraseScores_.emplace(phrase, std::pair(ScoreOfShare(value + offset), later));
  }
  std::vector<bool> fromLater(out.size());
  // Which entries the lists speak for; without lists, those that came
  // with a score from a packed input.
  const bool fromLists = !frequencies_.empty();
  std::vector<bool> held(out.size());
  for (std::size_t i = 0; i < out.size() && !fromLists; ++i) held[i] = out[i].score > 0;
  for (std::size_t i = 0; i < out.size() && fromLists;) {
    // The entries of one word lie side by side.
    std::size_t j = i + 1;
    while (j < out.size() && out[j].word == out[i].word) ++j;
    const std::string_view word = out[i].word;
    const auto it = share.find(std::string(word));
    for (std::size_t k = i; k < j && it != share.end(); ++k) {
      if (word.size() == 1)
        held[k] = (word == "a" && out[k].flags == 0) ||
                  (word == "i" && (out[k].flags & kCapitalizedBit) != 0);
    }
    if (word.size() > 1 && it != share.end()) {
      // The lists count the word in all its senses: their score goes to
      // the entry of the commonest list, the plain one of two alike.
      std::size_t best = i;
      for (std::size_t k = i + 1; k < j; ++k)
        if (out[k].level < out[best].level) best = k;
      held[best] = true;
    }
    for (std::size_t k = i; k < j; ++k)
      if (held[k]) {
        out[k].score = ScoreOfShare(it->second.first);
        fromLater[k] = it->second.second;
      }
    i = j;
  }
  // The plain words' median score at each level; a word of a list
  // without one is at the middle level, as it is packed.
  std::array<std::vector<double>, kMaxLevel + 1> byLevel;
  for (std::size_t i = 0; i < out.size(); ++i)
    if (held[i] && !fromLater[i] && out[i].flags == 0)
      byLevel[out[i].level == kNoLevel ? kMiddleLevel : out[i].level].push_back(out[i].score);
  std::array<double, kMaxLevel + 1> median{};
  std::array<bool, kMaxLevel + 1> known{};
  for (int l = 0; l <= kMaxLevel; ++l)
    if (!byLevel[l].empty()) {
      median[l] = Median(byLevel[l]);
      known[l] = true;
    }
  for (std::size_t i = 0; i < out.size(); ++i) {
    Out& o = out[i];
    if (fromLists && o.word.size() == 1 && !held[i])
      o.level = o.level == kNoLevel ? kLetterLevel : std::max(o.level, kLetterLevel);
    if (fromLists && held[i] && o.flags != 0) {
      for (int l = 0; l < (o.level == kNoLevel ? kMaxLevel + 1 : o.level); ++l)
        if (known[l] && o.score >= median[l]) {
          o.level = static_cast<std::uint8_t>(l);
          break;
        }
    }
    if (held[i] && !fromLater[i]) continue;
    // The median of the nearest level that has one.
    const int level = o.level == kNoLevel ? kMiddleLevel : o.level;
    double estimate = 0;
    for (int d = 0; d <= kMaxLevel; ++d) {
      if (level - d >= 0 && known[level - d]) { estimate = median[level - d]; break; }
      if (level + d <= kMaxLevel && known[level + d]) { estimate = median[level + d]; break; }
    }
    estimate = std::clamp(estimate - 25, 1.0, 255.0);
    // A word only a later list holds is a little commoner than one no list
    // holds: within half a tenfold above it.
    o.score = static_cast<std::uint8_t>(
        held[i] ? std::clamp(static_cast<double>(o.score), estimate, std::min(estimate + 12, 255.0))
                : estimate);
  }
}

void WordListPacker::PackRun(EntryList& entries) {
  // Each stretch of entries that show alike, merged as items are.
  Run& run = runs_.front();
  if (levelled_) levels_.Levels.reserve(run.stretches);
  if (run.asWritten) {
    // Nothing merges and nothing is coded anew: the entries are the result.
    if (levelled_)
      for (std::size_t i = 0; i < run.stretches; ++i) {
        const std::uint8_t level = run.levels.Present() ? run.levels.Level(i) : kNoLevel;
        levels_.Levels.push_back(level == kNoLevel ? kMiddleLevel : level);
      }
    entries = std::move(run.entries);
    return;
  }
  static_assert(kNoLevel == UINT8_MAX);
  std::string word, prev, out;
  bool open = false, shown = false;
  Meeting met;
  const auto put = [&](std::string_view merged) {
    if (levelled_) levels_.Levels.push_back(met.level == kNoLevel ? kMiddleLevel : met.level);
    AddPacked(entries, out, merged, met.Flags());
    out.assign(merged);
  };
  std::size_t at = 0;
  run.entries.ForEachEntry([&](std::string_view entry) {
    const std::uint8_t entryFlags = UnpackFlags(prev, entry, word);
    const bool c = (entryFlags & kCapitalizedBit) != 0;
    const std::uint8_t entryLevel = run.levels.Present() ? run.levels.Level(at) : kNoLevel;
    ++at;
    if (!open || c != shown || word != prev) {
      if (open) put(prev);
      shown = c;
      met = {};
      open = true;
    }
    met.AddRank(entryLevel);
    met.AddFlags(entryFlags);
    prev.swap(word);
  });
  if (open) put(prev);
}

EntryList WordListPacker::Pack() {
  EntryList entries;
  levels_ = {};
  if (runs_.size() == 1 && items_.empty() && frequencies_.empty()) {
    PackRun(entries);
  } else {
    // The runs join the items: the sort puts them among the others.
    for (const Run& run : runs_) AddEntries(run.entries, std::string(), &run.levels);
    runs_.clear();
    PackItems(entries);
  }
  runs_.clear();
  items_.clear();
  items_.shrink_to_fit();
  std::vector<char>().swap(arena_);
  scoredByLists_ = !frequencies_.empty();
  frequencies_.clear();
  phraseFrequencies_.clear();
  if (levelled_) {
    // The rarest level of the lists, unless the levels come from scores,
    // or are all one: then the rarest tenth of the scale.
    const auto [low, high] = std::minmax_element(levels_.Levels.begin(), levels_.Levels.end());
    levels_.RareFrom = scored_ || low == levels_.Levels.end() || *low == *high ? kRarestTenth : *high;
  }
  levelled_ = scored_ = false;
  return entries;
}

void WordListPacker::PackItems(EntryList& entries) {
  // Items that show alike (same word, capital or not) become neighbours,
  // the unaccented ones first.
  auto shown = [](const Item& it) { return (it.bits & kCapitalizedBit) != 0; };
  const auto before = [&](const Item& x, const Item& y) {
    const std::string_view a = Word(x), b = Word(y);
    if (a != b) return a < b;
    if (shown(x) != shown(y)) return shown(x) < shown(y);
    if ((x.bits & kFolded) != (y.bits & kFolded)) return (x.bits & kFolded) < (y.bits & kFolded);
    return (x.bits & ~kFolded) < (y.bits & ~kFolded);
  };
  // Most lists come sorted, a plain text's entries always: one pass tells,
  // for a fraction of a sort. Items that compare equal merge alike in any
  // order.
  if (!std::is_sorted(items_.begin(), items_.end(), before))
    std::sort(items_.begin(), items_.end(), before);

  // Calls each(out) for each group of items that show alike, merged.
  const auto eachMerged = [&](auto&& each) {
    for (std::size_t i = 0; i < items_.size();) {
      const std::string_view word = Word(items_[i]);
      std::size_t j = i;
      Meeting met;
      // The categories the group's unaccented items have, a bit for each:
      // an accented form of one of them is the same word, not a foreign one.
      std::uint8_t unaccented = 0;
      for (; j < items_.size() && shown(items_[j]) == shown(items_[i]) &&
             Word(items_[j]) == word;
           ++j) {
        const Item& it = items_[j];
        met.AddRank(it.level, it.score);
        std::uint8_t f = it.bits & ~kFolded;
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << (f >> 4 & 7));
        if (it.bits & kFolded) {
          if (unaccented & bit) continue;
          f |= kForeignBit;
        } else {
          unaccented |= bit;
        }
        met.AddFlags(f);
      }
      each(Out{word, met.Flags(), met.level, met.score});
      i = j;
    }
  };
  // Within one word, the entries in header order, as before merging.
  const auto inOrder = [](const Out& x, const Out& y) {
    if (x.word != y.word) return x.word < y.word;
    return x.flags < y.flags;
  };
  // One pass tells whether the merged entries can go straight out: in
  // order, and no score to work out over all of them.
  std::size_t count = 0;
  bool ordered = true, anyScore = false;
  std::string_view lastWord;
  std::uint8_t lastFlags = 0;
  eachMerged([&](const Out& o) {
    if (count > 0 && inOrder(o, Out{lastWord, lastFlags, 0, 0})) ordered = false;
    lastWord = o.word;
    lastFlags = o.flags;
    anyScore |= o.score > 0;
    ++count;
  });
  // Scores come from the frequency lists, or from a packed input that had
  // them: the words that join it are scored as the lists leave them.
  const bool scored = !frequencies_.empty() || anyScore;
  if (scored) levelled_ = true;

  if (levelled_) levels_.Levels.reserve(count);
  if (levelled_ && scored) levels_.Scores.reserve(count);
  std::string_view prev;
  const auto put = [&](const Out& o) {
    if (levelled_) levels_.Levels.push_back(o.level == kNoLevel ? kMiddleLevel : o.level);
    if (levelled_ && scored) levels_.Scores.push_back(o.score);
    AddPacked(entries, prev, o.word, o.flags);
    prev = o.word;
  };
  if (ordered && !scored) {
    eachMerged(put);
  } else {
    std::vector<Out> out;
    out.reserve(count);
    eachMerged([&](const Out& o) { out.push_back(o); });
    if (!ordered) std::stable_sort(out.begin(), out.end(), inOrder);
    if (scored) Score(out);
    for (const Out& o : out) put(o);
  }
}

}  // namespace lexoran
