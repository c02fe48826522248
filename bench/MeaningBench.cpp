// In-process timings of meaning look-ups over the words of "*ing" in the
// bundled dictionary: the first definition, as a line of `search --define`
// needs it, and every sense with its text, as the meanings box shows them.
// Each benchmark's time is per word.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MeaningText.h"
#include "Platform.h"
#include "Search.h"
#include "SearchView.h"
#include "SilentPlatform.h"
#include "UDict.h"
#include "WordNet.h"

namespace lexoran {
namespace {

class NoView : public SearchView {
 public:
  SearchRequest ReadRequest() override { return {}; }
  ResultList& Results() override { return list_; }

 private:
  VectorResultList list_;
};

std::string FullDicPath() {
  const char* set = std::getenv("LEXORAN_BENCH_FULL_DIC");
  return set && *set ? set : LEXORAN_BENCH_FULL_DIC;
}

const std::vector<std::string>& IngWords() {
  static const std::vector<std::string> words = [] {
    Platform& platform = SilentPlatform::Instance();
    NoView view;
    TDic dic("/nonexistent/", platform);
    dic.Load(FullDicPath());
    WordSearch search(dic, platform, view, nullptr);
    VectorResultList found;
    search.SearchDictionary(dic, "*ing", found);
    return found.Items;
  }();
  return words;
}

const WordNet* Database() {
  static const Result<std::unique_ptr<WordNet>> wordNet = WordNet::Open(WordNetFolder());
  return wordNet ? wordNet->get() : nullptr;
}

template <class Look>
void OverIngWords(benchmark::State& state, Look look) {
  const WordNet* wordNet = Database();
  const auto& words = IngWords();
  if (!wordNet || words.size() < 2) {
    state.SkipWithError("needs WordNet and the bundled dictionary");
    return;
  }
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& word : words) found += look(*wordNet, word);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
  state.counters["words"] = static_cast<double>(words.size());
  state.counters["with_meaning"] = static_cast<double>(found);
  // Time per word, the figure the look-up is held to.
  state.counters["per_word"] = benchmark::Counter(
      static_cast<double>(words.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FirstDefinition(benchmark::State& state) {
  OverIngWords(state, [](const WordNet& wordNet, const std::string& word) {
    const std::string definition = FirstDefinition(wordNet.Lookup(word, 1));
    benchmark::DoNotOptimize(definition.data());
    return !definition.empty();
  });
}

void BM_EverySenseAsText(benchmark::State& state) {
  OverIngWords(state, [](const WordNet& wordNet, const std::string& word) {
    const Meanings meanings = wordNet.Lookup(word);
    const std::string text = MeaningsText(meanings);
    benchmark::DoNotOptimize(text.data());
    return !meanings.Empty();
  });
}

void BM_OpenWordNet(benchmark::State& state) {
  for (auto _ : state) {
    auto wordNet = WordNet::Open(WordNetFolder());
    benchmark::DoNotOptimize(wordNet);
  }
}

BENCHMARK(BM_FirstDefinition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EverySenseAsText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWordNet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lexoran

BENCHMARK_MAIN();
