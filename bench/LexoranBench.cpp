// In-process timings of loading, enumeration, pattern search and the
// one-missing-letter search on the real word lists. compare.sh runs this and
// the command line against grep, awk and the anagram tools.

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EntryListInternal.h"
#include "LetterPool.h"
#include "LinuxCalls.h"
#include "PhraseAnagrams.h"
#include "Platform.h"
#include "SearchView.h"
#include "Search.h"
#include "UDict.h"
#include "USearchAnagrams.h"

namespace lexoran {
namespace {

// No window: the anagram question is always answered Yes, nothing is shown.
class BenchPlatform : public Platform, public SearchView {
 public:
  void ShowMessage(const std::string&) override {}
  bool Confirm(const std::string&) override { return true; }
  bool ExecuteChooser(const ChooserOptions&) override { return false; }
  std::string ChooserFileName() const override { return {}; }
  void SetBusy(bool) override {}
  void ReportError(const std::string&) override {}
  SearchRequest ReadRequest() override { return {}; }
  ResultList& Results() override { return list_; }

 private:
  VectorResultList list_;
};

BenchPlatform& ThePlatform() {
  static BenchPlatform platform;
  return platform;
}

// Each list may be moved with an environment variable, e.g. to time another
// build's Full.Dic.
std::string PathOf(const char* env, const char* fallback) {
  const char* v = std::getenv(env);
  return v && *v ? v : fallback;
}
std::string FullDicPath() { return PathOf("LEXORAN_BENCH_FULL_DIC", LEXORAN_BENCH_FULL_DIC); }
std::string HugePath() { return PathOf("LEXORAN_BENCH_HUGE", LEXORAN_BENCH_HUGE); }
std::string InsanePath() { return PathOf("LEXORAN_BENCH_INSANE", LEXORAN_BENCH_INSANE); }

long long FileBytes(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
}

double StoreBytes(const TDic& dic) {
  return static_cast<double>(dic.Entries.ByteSize() + sizeof dic.LetterStart());
}

// The bundled dictionary, loaded once for every search benchmark. Null when
// it is missing.
TDic* Bundled() {
  static std::unique_ptr<TDic> dic = [] {
    std::unique_ptr<TDic> d;
    if (FileBytes(FullDicPath()) < 0) return d;
    d = std::make_unique<TDic>("/nonexistent/", ThePlatform());
    d->Load(FullDicPath());
    return d;
  }();
  return dic.get();
}

// The bundled dictionary as the command line holds it: mapped, its lines
// walked from their line ends. No search measures them.
TDic* BundledMapped() {
  static std::unique_ptr<TDic> dic = [] {
    std::unique_ptr<TDic> d;
    if (FileBytes(FullDicPath()) < 0) return d;
    GuardFileMaps("lexoran_bench: ", 2);
    d = std::make_unique<TDic>("/nonexistent/", ThePlatform());
    d->MapPackedFiles(true);
    d->Load(FullDicPath());
    return d;
  }();
  return dic.get();
}

bool NeedFile(benchmark::State& state, const std::string& path) {
  if (FileBytes(path) >= 0) return true;
  state.SkipWithError(("missing " + path).c_str());
  return false;
}

void AddStoreCounters(benchmark::State& state, const TDic& dic, const std::string& listPath) {
  const double words = static_cast<double>(dic.Entries.Count());
  state.counters["words"] = words;
  state.counters["store_bytes"] = StoreBytes(dic);
  state.counters["bytes_per_word"] = words ? StoreBytes(dic) / words : 0;
  const long long list = FileBytes(listPath);
  if (list > 0) state.counters["store_per_list_byte"] = StoreBytes(dic) / static_cast<double>(list);
}

// ---- loading ----------------------------------------------------------------

void LoadPlain(benchmark::State& state, const std::string& path) {
  if (!NeedFile(state, path)) return;
  TDic dic("/nonexistent/", ThePlatform());
  for (auto _ : state) {
    dic.LoadText(path);
    benchmark::DoNotOptimize(dic.Entries.Count());
  }
  AddStoreCounters(state, dic, path);
}

void BM_LoadPlainHuge(benchmark::State& state) { LoadPlain(state, HugePath()); }
void BM_LoadPlainInsane(benchmark::State& state) { LoadPlain(state, InsanePath()); }

void BM_LoadPackedFullDic(benchmark::State& state) {
  const std::string path = FullDicPath();
  if (!NeedFile(state, path)) return;
  TDic dic("/nonexistent/", ThePlatform());
  for (auto _ : state) {
    dic.Load(path);
    benchmark::DoNotOptimize(dic.Entries.Count());
  }
  // Compared with the list the bundled dictionary is packed from.
  AddStoreCounters(state, dic, HugePath());
}

// As the command line loads it: mapped, and scanned without measuring an
// entry; then the first search of one letter, which measures that letter.
void BM_MapPackedFullDicThenSearchCT(benchmark::State& state) {
  const std::string path = FullDicPath();
  if (!NeedFile(state, path)) return;
  GuardFileMaps("lexoran_bench: ", 2);
  TDic dic("/nonexistent/", ThePlatform());
  dic.MapPackedFiles(true);
  WordSearch search(dic, ThePlatform(), ThePlatform(), nullptr);
  VectorResultList results;
  for (auto _ : state) {
    dic.Load(path);
    results.Clear();
    search.SearchDictionary(dic, "c?t", results);
    benchmark::DoNotOptimize(results.Items.data());
  }
  state.counters["found"] = static_cast<double>(results.Count());
}

BENCHMARK(BM_LoadPlainHuge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlainInsane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPackedFullDic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPackedFullDicThenSearchCT)->Unit(benchmark::kMillisecond);

// ---- the floor: decoding every entry, nothing else ---------------------------

// The cheapest walk the front coding allows: each entry decoded in place
// against the word before it, with no range, length test or call per word.
void BM_DecodeOnly(benchmark::State& state) {
  TDic* dic = Bundled();
  if (!dic) {
    state.SkipWithError(("missing " + FullDicPath()).c_str());
    return;
  }
  const std::size_t count = dic->Entries.Count();
  const char* bytes = dic->Entries.Data();
  const std::uint8_t* sizes = dic->Entries.Sizes();
  const std::size_t lineEnd = dic->Entries.LineEndSize();
  std::vector<char> word(static_cast<std::size_t>(dic->MaxWordLength()) + 16);
  for (auto _ : state) {
    std::size_t length = 0, total = 0, start = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char* e = bytes + start;
      std::size_t size = sizes[i];
      if (size == EntryList::kLongEntry) size = detail::LongEntrySize(dic->Entries, start);
      start += size + lineEnd;
      if (size == 0) {
        length = 0;
        continue;
      }
      std::size_t p = static_cast<std::uint8_t>(e[0]) & kPrefixMask;
      if (p > length) p = length;
      // The same copy as the store's own decoder: 16 bytes, then the rest.
      std::memcpy(word.data() + p, e + 1, 16);
      if (size - 1 > 16) std::memcpy(word.data() + p, e + 1, size - 1);
      length = p + size - 1;
      total += length;
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(word.data());
  }
  state.counters["words"] = static_cast<double>(count);
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMicrosecond);

// The same walk through the store's interface: StartRange and NextWord over
// everything (range 0 = every length), or over the words of one length.
void BM_Enumerate(benchmark::State& state) {
  TDic* dic = Bundled();
  if (!dic) {
    state.SkipWithError(("missing " + FullDicPath()).c_str());
    return;
  }
  const auto length = static_cast<std::uint32_t>(state.range(0));
  const std::uint32_t maxLength =
      length ? length : static_cast<std::uint32_t>(dic->MaxWordLength());
  std::size_t words = 0;
  for (auto _ : state) {
    dic->StartRange('a', length, 'z', maxLength);
    std::string_view word;
    bool a, f, c;
    words = 0;
    while (dic->NextWord(word, a, f, c)) ++words;
    benchmark::DoNotOptimize(words);
  }
  state.counters["words"] = static_cast<double>(words);
}
BENCHMARK(BM_Enumerate)->Arg(0)->Arg(7)->Unit(benchmark::kMicrosecond);

// ---- pattern search ----------------------------------------------------------

struct SearchCase {
  const char* pattern;
  const char* exclude;
  bool allOptions;
};

// A list that keeps nothing and takes lines, as the command line's does:
// what the search itself costs.
struct CountingList : ResultList {
  void Clear() override { count = 0; }
  void Add(std::string_view item) override {
    benchmark::DoNotOptimize(item.data());
    ++count;
  }
  bool TakesLines() const override { return true; }
  void AddLines(std::string_view lines, std::size_t n) override {
    benchmark::DoNotOptimize(lines.data());
    count += n;
  }
  std::size_t Count() const override { return count; }
  std::size_t count = 0;
};

void Search(benchmark::State& state, SearchCase c, bool anagrams, bool mapped = false,
            bool counted = false, bool byScore = false) {
  TDic* dic = mapped ? BundledMapped() : Bundled();
  if (!dic) {
    state.SkipWithError(("missing " + FullDicPath()).c_str());
    return;
  }
  TSearchAnagrams anagram(*dic, ThePlatform());
  WordSearch search(*dic, ThePlatform(), ThePlatform(), anagrams ? &anagram : nullptr);
  SearchInput& input = search.Request.Input;
  input.Exclude = c.exclude;
  input.UseAbbrevs = input.UseForeign = input.UseCaps = c.allOptions;
  input.CommonFirst = byScore;
  VectorResultList kept;
  CountingList counting;
  ResultList& results = counted ? static_cast<ResultList&>(counting) : kept;
  for (auto _ : state) {
    results.Clear();
    search.SearchDictionary(*dic, c.pattern, results);
    benchmark::DoNotOptimize(kept.Items.data());
  }
  state.counters["found"] = static_cast<double>(results.Count());
}

void BM_Search(benchmark::State& state, SearchCase c) { Search(state, c, false); }
void BM_OneMissing(benchmark::State& state, SearchCase c) { Search(state, c, true); }
void BM_SearchMapped(benchmark::State& state, SearchCase c) { Search(state, c, false, true); }
void BM_SearchMappedToLines(benchmark::State& state, SearchCase c) {
  Search(state, c, false, true, true);
}
// In level order, the side file read once: the walk and the words kept by
// score, as `search --order common` does them.
void BM_SearchMappedToLinesByScore(benchmark::State& state, SearchCase c) {
  Search(state, c, false, true, true, true);
}

BENCHMARK_CAPTURE(BM_Search, _a_o_n_, SearchCase{"_a_o_n_", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, c?t, SearchCase{"c?t", "", false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, *ing, SearchCase{"*ing", "", false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, ca*, SearchCase{"ca*", "", false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, *, SearchCase{"*", "", false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, a*?b*c, SearchCase{"a*?b*c", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, *ing exclude aeo, SearchCase{"*ing", "aeo", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, * all options, SearchCase{"*", "", true})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMapped, _a_o_n_, SearchCase{"_a_o_n_", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMapped, *ing, SearchCase{"*ing", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMapped, *, SearchCase{"*", "", false})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMapped, *ing exclude aeo, SearchCase{"*ing", "aeo", false})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_SearchMappedToLines, *ing, SearchCase{"*ing", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMappedToLines, *, SearchCase{"*", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMappedToLines, *ing exclude aeo, SearchCase{"*ing", "aeo", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMappedToLinesByScore, *, SearchCase{"*", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchMappedToLinesByScore, *ing, SearchCase{"*ing", "", false})
    ->Unit(benchmark::kMicrosecond);

// Neither finds a word directly, so both go on to the 26 candidates.
BENCHMARK_CAPTURE(BM_OneMissing, aenrst?, SearchCase{"aenrst?", "", false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneMissing, spt?, SearchCase{"spt?", "", false})
    ->Unit(benchmark::kMicrosecond);

// The anagram search alone, without the pattern search before it: the one
// walk that FindWithOneMissing makes, and the same results found candidate
// by candidate, each walking the ranges of its own distinct letters.
void BM_FindWithOneMissing(benchmark::State& state, const char* pattern, bool byCandidate) {
  TDic* dic = Bundled();
  if (!dic) {
    state.SkipWithError(("missing " + FullDicPath()).c_str());
    return;
  }
  TSearchAnagrams anagram(*dic, ThePlatform());
  std::string known;
  for (const char* c = pattern; *c; ++c)
    if (*c >= 'a' && *c <= 'z') known += *c;
  VectorResultList results;
  for (auto _ : state) {
    results.Clear();
    if (byCandidate)
      for (char x = 'a'; x <= 'z'; ++x) anagram.SearchCandidate(known + x, results);
    else
      anagram.FindWithOneMissing(pattern, results);
    benchmark::DoNotOptimize(results.Items.data());
  }
  state.counters["found"] = static_cast<double>(results.Count());
}
BENCHMARK_CAPTURE(BM_FindWithOneMissing, aenrst?, "aenrst?", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindWithOneMissing, aenrst? by candidate, "aenrst?", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FindWithOneMissing, spt?, "spt?", false)->Unit(benchmark::kMicrosecond);

// A phrase search over many random letters must end, or find its first
// phrase, in about a second (target: under 2 s), whatever the letters and
// the number of words.
void BM_PhraseSearchManyLetters(benchmark::State& state) {
  TDic* dic = Bundled();
  if (!dic) {
    state.SkipWithError(("missing " + FullDicPath()).c_str());
    return;
  }
  std::mt19937 rng(25);
  std::string letters;
  for (long i = 0; i < state.range(0); ++i) letters += static_cast<char>('a' + rng() % 26);
  const LetterPool pool = *LetterPool::Parse(letters);
  VectorResultList results;
  bool complete = false;
  for (auto _ : state) {
    results.Clear();
    complete = FindPhraseAnagrams(*dic, pool, {}, static_cast<unsigned>(state.range(1)), results);
  }
  state.counters["phrases"] = static_cast<double>(results.Count());
  state.counters["complete"] = complete;
}
BENCHMARK(BM_PhraseSearchManyLetters)
    ->ArgsProduct({{100, 200, 400, 800, 1600}, {3, 64}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexoran

BENCHMARK_MAIN();
