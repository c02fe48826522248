// The whole pattern search through WordSearch::DoSearch over a small fixed
// dictionary: pattern text, exclusion text and the options come from the
// input, and the fits are checked against a brute-force scan.
//
// Input: byte 0 holds the options (bit 0 abbreviations, 1 foreign, 2
// capitalized, 3 answer Yes to the anagram offer); then the pattern text, a
// byte 0, and the exclusion text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "Search.h"
#include "UDict.h"
#include "USearchAnagrams.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t cut = rest.find('\0');
  fuzz::ScriptedPlatform platform;
  platform.input.Pattern = std::string(rest.substr(0, cut));
  if (cut != std::string_view::npos) platform.input.Exclude = std::string(rest.substr(cut + 1));
  platform.input.UseAbbrevs = options & 1;
  platform.input.UseForeign = options & 2;
  platform.input.UseCaps = options & 4;
  platform.confirm = options & 8;

  TDic dic("/mem/", &platform, nullptr);
  std::string prev;
  for (const Word& w : kWords) {
    dic.Entries.Add(PackEntry(prev, w.text, w.abbreviation, w.foreign, w.capitalized));
    prev = w.text;
  }
  dic.BuildIndex();
  dic.Loaded = true;
  TSearchAnagrams anagrams(dic, &platform);
  WordSearch search(dic, platform, platform, &anagrams);
  FUZZ_CHECK(RunEvent(platform, [&] { search.DoSearch(); }));
  FUZZ_CHECK(platform.errors.empty() && platform.busy == 0);

  const std::string pattern = NormalizePattern(platform.input.Pattern);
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
        !((w.abbreviation && platform.input.UseAbbrevs) ||
          (w.foreign && platform.input.UseForeign) || (w.capitalized && platform.input.UseCaps)))
      continue;
    if (Excluded(text, platform.input.Exclude)) continue;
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
