// The mask matcher's worst cases. MatchesMask, the reference, tries every
// star at many places and must stay polynomial (at most |word| * |mask|),
// never exponential in the number of stars. The search's prepared matcher
// must stay near linear in the word and the mask on every shape: long
// stretches between stars, many of them, stretches that almost fit
// everywhere, and '?' inside stretches.
//
// Run by hand: build/dev/bin/mask_worst_bench

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "MaskMatcher.h"
#include "Search.h"

namespace {

using lexoran::MaskMatcher;

// "*a*a...*a*b": every 'a' of the word fits every 'a' of the mask; the final
// 'b' never does.
std::string StarRuns(std::size_t runs) {
  std::string mask = "*";
  for (std::size_t i = 0; i < runs; ++i) mask += "a*";
  return mask + "b";
}

std::string Repeat(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The reference matcher. Thirty star runs against a growing word.
void BM_ThirtyStarRunsLongerWords(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string mask = StarRuns(30);
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ThirtyStarRunsLongerWords)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

// The reference matcher. Word length fixed, the number of star runs grows.
void BM_MoreStarRunsSameWord(benchmark::State& state) {
  const auto runs = static_cast<std::size_t>(state.range(0));
  const std::string mask = StarRuns(runs);
  const std::string word(4096, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoreStarRunsSameWord)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

// The reference matcher. Mask and word grow together: n/4 star runs against
// n letters.
void BM_MaskAndWordGrow(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string mask = StarRuns(n / 4);
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MaskAndWordGrow)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

// The reference matcher. One star before a long literal that almost fits at
// every place: "*aaa...ab" against "aaa...a".
void BM_LongLiteralAfterOneStar(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string mask = "*" + std::string(n / 2, 'a') + "b";
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongLiteralAfterOneStar)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

// The prepared matcher checks the piece after the last star first, so each
// case below lets that piece fit and makes a stretch between stars fail
// late, or fit only at the far end.

// n/4 single-letter stretches against n letters.
void BM_PreparedStarRunsGrow(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const MaskMatcher mask(StarRuns(n / 4) + "*a");
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreparedStarRunsGrow)->RangeMultiplier(4)->Range(64, 1 << 18)->Complexity();

// A stretch that almost fits everywhere: "*aaa...ab*c" against "aaa...ac",
// the stretch half the word.
void BM_PreparedNearMatchEverywhere(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const MaskMatcher mask("*" + std::string(n / 2, 'a') + "b*c");
  const std::string word = std::string(n - 1, 'a') + "c";
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreparedNearMatchEverywhere)->RangeMultiplier(4)->Range(64, 1 << 18)->Complexity();

// The same with '?' inside the stretch: "*a?a?...a?b*c".
void BM_PreparedQuestionMarksInStretch(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const MaskMatcher mask("*" + Repeat("a?", n / 4) + "b*c");
  const std::string word = std::string(n - 1, 'a') + "c";
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreparedQuestionMarksInStretch)->RangeMultiplier(4)->Range(64, 1 << 16)->Complexity();

// Many stars, each followed by a long stretch that first fits near the end
// of its share of the word: k stretches "a^999 b" against k units
// "a^1998 b", the last unit without its 'b', so the last stretch fails
// after the whole word has been searched.
void BM_PreparedManyLongStretches(benchmark::State& state) {
  const auto k = static_cast<std::size_t>(state.range(0));
  const std::string stretch = std::string(999, 'a') + "b";
  const MaskMatcher mask("*" + Repeat(stretch + "*", k) + "c");
  const std::string unit(1998, 'a');
  const std::string word = Repeat(unit + "b", k - 1) + unit + "c";
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreparedManyLongStretches)->RangeMultiplier(4)->Range(1, 256)->Complexity();

// The case that froze the window: '*' + 60,000 'a' + "b*c" against 26 words
// of 120,000 letters, without and with '?' in the stretch.
void LongStretchLongWords(benchmark::State& state, const std::string& stretch) {
  const MaskMatcher mask("*" + stretch + "b*c");
  std::vector<std::string> words;
  for (int i = 0; i < 26; ++i) words.push_back(std::string(119999, 'a') + "c");
  for (auto _ : state)
    for (const std::string& word : words) benchmark::DoNotOptimize(mask.Matches(word));
}
void BM_PreparedLongStretch26LongWords(benchmark::State& state) {
  LongStretchLongWords(state, std::string(60000, 'a'));
}
BENCHMARK(BM_PreparedLongStretch26LongWords)->Unit(benchmark::kMillisecond);
// The pattern box holds 32,767 characters.
void BM_PreparedLongQuestionStretch26LongWords(benchmark::State& state) {
  LongStretchLongWords(state, Repeat("a?", 16382));
}
BENCHMARK(BM_PreparedLongQuestionStretch26LongWords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
