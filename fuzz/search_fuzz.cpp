// The whole pattern search through WordSearch::DoSearch over a small fixed
// dictionary: pattern text, exclusion text and the options come from the
// input, and the fits are checked against a brute-force scan.
//
// The same input, as the lines of a packed file, also fills the store three
// ways (entries added one by one, the file read, the file mapped), and each
// is walked against the store's defined walk, also through its faster
// walks; and mapped once more with its letter starts beside it.
//
// Input: byte 0 holds the options (bit 0 abbreviations, 1 foreign, 2
// capitalized, 3 answer Yes to the anagram offer, 5 letter classes); then
// the pattern text, a byte 0, and the exclusion text.
//
// With bit 4 of byte 0 set, the text after the pattern's byte 0 is a
// dictionary file instead (bits 5..7 pick the read size), and the one-walk
// anagram search is checked against the literal walk of the algorithm on
// it: packed files made by hand hold entries out of order, shares beyond
// the previous word, initials outside the letters and empty entries.

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bitset>
#include <filesystem>
#include <fstream>
#include <set>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AnagramReference.h"
#include "ClassPattern.h"
#include "FuzzSupport.h"
#include "LetterStarts.h"
#include "LinuxCalls.h"
#include "NearMisses.h"
#include "ReferenceStore.h"
#include "Search.h"
#include "StoreFiller.h"
#include "UDict.h"
#include "USearchAnagrams.h"
#include "WalkProbes.h"

using namespace lexoran;

namespace {

struct Word {
  const char* text;
  bool abbreviation, foreign, capitalized;
};

// Sorted; shares of more than 15 letters, flagged words and repeated
// letters, so that every branch of the filter and the decoder is reached.
constexpr Word kWords[] = {
    {"a", false, false, false},
    {"ab", false, false, false},
    {"abab", false, false, false},
    {"abb", false, false, false},
    {"abxc", false, false, false},
    {"axb", false, false, false},
    {"cat", false, false, false},
    {"cats", false, false, false},
    {"cut", false, false, false},
    {"eta", true, false, false},
    {"incomprehensibilities", false, false, false},
    {"incomprehensibility", false, false, false},
    {"ing", false, false, false},
    {"lagoons", false, false, false},
    {"maroons", false, false, false},
    {"naive", true, true, false},
    {"paris", false, false, true},
    {"quebec", false, true, true},
    {"sing", false, false, false},
    {"tac", false, false, false},
    {"zoo", false, false, false},
};

bool Excluded(std::string_view word, std::string_view exclude) {
  for (char w : word)
    for (char e : exclude)
      if (fuzz::LowerAscii(e) >= 'a' && fuzz::LowerAscii(e) <= 'z' && fuzz::LowerAscii(e) == w)
        return true;
  return false;
}

void CompareStore(TDic& dic, testing::ReferenceStore& reference, std::uint32_t minLength,
                  std::uint32_t maxLength) {
  for (char l = 'a'; l <= 'z'; ++l)
    FUZZ_CHECK(testing::Walk(dic, l, 0, l, UINT32_MAX) ==
               testing::Walk(reference, l, 0, l, UINT32_MAX));
  FUZZ_CHECK(testing::Walk(dic, 'a', minLength, 'z', maxLength) ==
             testing::Walk(reference, 'a', minLength, 'z', maxLength));
  // The faster walks: words decoded straight into lines, and words passed
  // over by their start.
  const std::vector<std::string> all = testing::Walk(reference, 'a', minLength, 'z', maxLength);
  FUZZ_CHECK(testing::Written(dic, testing::kAll, 'a', minLength, 'z', maxLength) == all);
  const testing::PrefixRule rule{minLength % 5, static_cast<char>('a' + maxLength % 3),
                                 static_cast<char>('a' + (minLength + maxLength) % 5)};
  const auto taken = testing::Taken(rule, all);
  FUZZ_CHECK(testing::RuleWalk(dic, rule, maxLength % 2, 'a', minLength, 'z', maxLength) == taken);
  FUZZ_CHECK(testing::Written(dic, rule, 'a', minLength, 'z', maxLength) == taken);
  FUZZ_CHECK(dic.LetterStart() == reference.LetterStart());
  FUZZ_CHECK(dic.MaxWordLength() == reference.MaxWordLength());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  FUZZ_CHECK(static_cast<bool>(out.flush()));
}

// The file mapped with its letter starts beside it, as pack writes them
// from its lines: a first range walked from its letter's start lists only
// words the file holds (all of them, where the file is in form), and every
// walk after it is the reference's.
void CompareStoreFromStarts(const std::string& file, testing::ReferenceStore& reference,
                            std::uint32_t minLength, std::uint32_t maxLength) {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "search_fuzz.XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    return pattern + "/";
  }();
  const std::string path = folder + "list.dic";
  std::string entriesFile;
  std::string starts;
  {
    TDic read("/mem/");
    WriteWholeFile(path, file);
    read.Load(path);
    for (std::size_t i = 0; i < read.Entries.Count(); ++i)
      entriesFile += std::string(read.Entries[i]) + "\r\n";
    starts = EncodeStarts(read.Entries);
  }
  WriteWholeFile(StartsFileName(path), starts);
  std::string pastZero = file;
  std::replace(pastZero.begin(), pastZero.end(), '\0', '\n');
  testing::ReferenceStore whole(testing::ReferenceStore::FileLines(pastZero));
  std::set<std::string> held;
  for (const std::string& w : testing::Walk(whole, 'a', 0, 'z', UINT32_MAX)) held.insert(w);
  const char first = static_cast<char>('a' + minLength * 7 % 26);
  const char last = static_cast<char>(first + maxLength % ('z' - first + 1));
  TDic dic("/mem/");
  dic.MapPackedFiles(true);
  dic.Load(path);
  const auto got = testing::Walk(dic, first, minLength, last, maxLength);
  for (const std::string& w : got) FUZZ_CHECK(held.count(w) == 1);
  if (entriesFile == file)
    FUZZ_CHECK(got == testing::Walk(reference, first, minLength, last, maxLength));
  CompareStore(dic, reference, minLength, maxLength);
}

// The input as a packed file (its first byte made to say so) in the store,
// filled each way there is, against the reference.
void CompareStoreWithReference(std::string_view input) {
  std::string file(input);
  if (file.empty()) return;
  file[0] = static_cast<char>(file[0] | 0x80);
  const auto lines = testing::ReferenceStore::FileLines(file);
  testing::ReferenceStore reference(lines);
  const std::uint32_t minLength = static_cast<unsigned char>(input[0]) % 8;
  const std::uint32_t maxLength = minLength + static_cast<unsigned char>(input.back()) % 40;
  {
    TDic dic("/mem/");
    for (const std::string& line : lines) dic.Entries.Add(line);
    CompareStore(dic, reference, minLength, maxLength);
  }
  // A file in memory, read or mapped as a file on disk would be.
  static const bool guarded = (GuardFileMaps("search_fuzz: ", 2), true);
  (void)guarded;
  const int fd = ::memfd_create("search_fuzz", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(::write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  for (bool mapped : {false, true}) {
    TDic dic("/mem/");
    dic.MapPackedFiles(mapped);
    dic.Load(path);
    FUZZ_CHECK(dic.Loaded);
    CompareStore(dic, reference, minLength, maxLength);
  }
  ::close(fd);
  CompareStoreFromStarts(file, reference, minLength, maxLength);
}

// A pattern with letter classes the slow way, for one the search took as
// valid: each position a set of bytes, the '?' after a stretch's first '*'
// dropped, then a recursive glob. Exponential, so only for short patterns.
struct Position {
  bool star = false;
  std::bitset<256> bytes;
};

// The pattern's pieces: '*', one character, or a whole class.
std::vector<std::string> ClassPieces(std::string_view pattern) {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const std::size_t end = pattern[i] == '[' ? pattern.find(']', i) : i;
    pieces.emplace_back(pattern.substr(i, end - i + 1));
    i = end;
  }
  return pieces;
}

std::vector<Position> ClassPositions(const std::vector<std::string>& pieces, std::size_t& n) {
  auto letters = [](std::bitset<256>& bytes, char from, char to) {
    for (char c = from; c <= to; ++c) {
      bytes.set(static_cast<unsigned char>(c));
      bytes.set(static_cast<unsigned char>(fuzz::UpperAscii(c)));
    }
  };
  std::bitset<256> all, vowels;
  letters(all, 'a', 'z');
  for (char v : std::string_view("aeiou")) letters(vowels, v, v);
  std::vector<Position> out;
  n = 0;
  bool afterStar = false;
  for (const std::string& piece : pieces) {
    const char c = piece[0];
    if (c == '*') {
      if (!afterStar) out.push_back({true, {}});
      afterStar = true;
      continue;
    }
    ++n;
    Position p;
    if (c == '@') p.bytes = vowels;
    else if (c == '#') p.bytes = all & ~vowels;
    else if (c >= 'a' && c <= 'z') letters(p.bytes, c, c);
    else if (c == '[') {
      const bool negated = piece[1] == '!' || piece[1] == '^';
      for (std::size_t j = negated ? 2 : 1; j + 1 < piece.size(); ++j) {
        const bool range = piece[j + 1] == '-';
        letters(p.bytes, piece[j], piece[range ? j + 2 : j]);
        if (range) j += 2;
      }
      if (negated) p.bytes = all & ~p.bytes;
    } else {
      if (!afterStar) out.push_back({false, std::bitset<256>().set()});
      continue;
    }
    afterStar = false;
    out.push_back(p);
  }
  return out;
}

bool ClassGlob(std::string_view word, const Position* p, const Position* end) {
  if (p == end) return word.empty();
  if (p->star) {
    for (std::size_t k = 0; k <= word.size(); ++k)
      if (ClassGlob(word.substr(k), p + 1, end)) return true;
    return false;
  }
  return !word.empty() && p->bytes.test(static_cast<unsigned char>(word[0])) &&
         ClassGlob(word.substr(1), p + 1, end);
}

bool FitsPieces(std::string_view word, const std::vector<std::string>& pieces) {
  std::size_t n = 0;
  const std::vector<Position> positions = ClassPositions(pieces, n);
  return word.size() >= n && ClassGlob(word, positions.data(), positions.data() + positions.size());
}

int CheckClasses(fuzz::ScriptedPlatform& platform, WordSearch& search) {
  const std::string pattern = NormalizePattern(platform.request.Input.Pattern);
  const auto parsed = ClassPattern::Parse(pattern, true);
  if (pattern.empty() || !parsed) {
    FUZZ_CHECK(platform.results.empty());
    FUZZ_CHECK(platform.messages.size() == (pattern.empty() ? 0u : 1u));
    return 0;
  }
  FUZZ_CHECK(platform.messages.empty());
  const std::vector<std::string> pieces = ClassPieces(pattern);
  if (pieces.size() > 12) return 0;
  std::vector<std::string> want;
  for (const Word& w : kWords) {
    if ((w.abbreviation || w.foreign || w.capitalized) &&
        !((w.abbreviation && platform.request.Input.UseAbbrevs) ||
          (w.foreign && platform.request.Input.UseForeign) || (w.capitalized && platform.request.Input.UseCaps)))
      continue;
    if (Excluded(w.text, platform.request.Input.Exclude) || !FitsPieces(w.text, pieces)) continue;
    std::string item(w.text);
    if (w.capitalized) item[0] = fuzz::UpperAscii(item[0]);
    want.push_back(item);
  }
  if (!want.empty()) FUZZ_CHECK(platform.results == want);
  // Each near miss fits with its position freed, and not whole.
  for (const NearMissGroup& group : search.NearMisses()) {
    std::vector<std::string> freed = pieces;
    for (std::size_t i = 0, position = 0; i < freed.size(); ++i)
      if (freed[i] != "*" && ++position == group.position) freed[i] = "?";
    for (const std::string& shown : group.words) {
      std::string word = shown;
      word[0] = fuzz::LowerAscii(word[0]);
      FUZZ_CHECK(FitsPieces(word, freed) && !FitsPieces(word, pieces));
    }
  }
  return 0;
}

int CheckOneMissing(std::uint8_t options, std::string_view rest) {
  const std::size_t cut = rest.find('\0');
  const std::string pattern(rest.substr(0, cut));
  fuzz::MemoryFileSystem files;
  files.chunk = 1 + (options >> 5) * 9;
  files.files["/mem/x.dic"] =
      cut == std::string_view::npos ? std::string() : std::string(rest.substr(cut + 1));
  TDic dic("/mem/", SilentPlatform::Instance(), &files);
  dic.Load("/mem/x.dic");
  const std::vector<std::string> want = reference::OneMissingAnagrams(dic, pattern);
  TSearchAnagrams anagrams(dic);
  VectorResultList results;
  anagrams.FindWithOneMissing(pattern, results);
  FUZZ_CHECK(results.Items == want);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CompareStoreWithReference(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::uint8_t options = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (options & 16) return CheckOneMissing(options, rest);
  std::size_t cut = rest.find('\0');
  fuzz::ScriptedPlatform platform;
  platform.request.Input.Pattern = std::string(rest.substr(0, cut));
  if (cut != std::string_view::npos) platform.request.Input.Exclude = std::string(rest.substr(cut + 1));
  platform.request.Input.UseAbbrevs = options & 1;
  platform.request.Input.UseForeign = options & 2;
  platform.request.Input.UseCaps = options & 4;
  platform.confirm = options & 8;
  platform.request.Options.UseClasses = options & 32;

  TDic dic("/mem/", platform);
  StoreFiller filler(dic);
  for (const Word& w : kWords) filler.Add(w.text, w.abbreviation, w.foreign, w.capitalized);
  filler.Finish();
  TSearchAnagrams anagrams(dic, platform);
  WordSearch search(dic, platform, platform, &anagrams);
  FUZZ_CHECK(RunEvent(platform, [&] { search.DoSearch(); }));
  FUZZ_CHECK(platform.errors.empty() && platform.busy == 0);
  if (options & 32) return CheckClasses(platform, search);

  const std::string pattern = NormalizePattern(platform.request.Input.Pattern);
  if (pattern.empty() || !IsValidPattern(pattern)) {
    FUZZ_CHECK(platform.results.empty());
    FUZZ_CHECK(platform.messages.size() == (pattern.empty() ? 0u : 1u));
    return 0;
  }
  FUZZ_CHECK(platform.messages.empty());
  FUZZ_CHECK(!platform.results.empty());

  std::string mask = pattern;
  std::size_t n = 0;
  for (char& c : mask) {
    if (c == '*') continue;
    ++n;
    if (c < 'a' || c > 'z') c = '?';
  }
  const bool star = mask.find('*') != std::string::npos;
  std::vector<std::string> want;
  for (const Word& w : kWords) {
    std::string_view text = w.text;
    if ((w.abbreviation || w.foreign || w.capitalized) &&
        !((w.abbreviation && platform.request.Input.UseAbbrevs) ||
          (w.foreign && platform.request.Input.UseForeign) || (w.capitalized && platform.request.Input.UseCaps)))
      continue;
    if (Excluded(text, platform.request.Input.Exclude)) continue;
    if (text.size() < n || (!star && text.size() != n)) continue;
    // Past the reference's reach, a longer mask only admits what the
    // engine found; checked below for membership.
    if (mask.size() > 12) continue;
    if (!fuzz::MaskReference(text, mask)) continue;
    std::string item(text);
    if (w.capitalized) item[0] = fuzz::UpperAscii(item[0]);
    want.push_back(item);
  }
  const bool found = platform.results != std::vector<std::string>{kNoWordsFound};
  if (mask.size() <= 12 && !want.empty()) FUZZ_CHECK(platform.results == want);
  if (mask.size() <= 12 && want.empty() && found) {
    // Only the anagram search adds words to an empty result.
    FUZZ_CHECK(platform.confirm);
    FUZZ_CHECK(TSearchAnagrams::CountSingleUnknowns(mask) == 1);
  }
  if (found)
    for (const std::string& r : platform.results) {
      bool known = false;
      for (const Word& w : kWords) known |= fuzz::LowerAscii(r[0]) == w.text[0] && r.substr(1) == w.text + 1;
      FUZZ_CHECK(known);
    }
  return 0;
}
