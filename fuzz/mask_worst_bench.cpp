// The mask matcher's worst cases: many '*' runs against long words that
// almost match, so that every star is tried at many places before the match
// fails at the last letter. Time must grow polynomially (at most |word| *
// |mask|), never exponentially in the number of stars.

#include <benchmark/benchmark.h>

#include <string>

#include "MaskMatcher.h"
#include "Search.h"

namespace {

// "*a*a...*a*b": every 'a' of the word fits every 'a' of the mask; the final
// 'b' never does.
std::string StarRuns(std::size_t runs) {
  std::string mask = "*";
  for (std::size_t i = 0; i < runs; ++i) mask += "a*";
  return mask + "b";
}

// Runs of the mask fixed at 30, the most a classic matcher accepts; the word
// grows.
void BM_ThirtyStarRunsLongerWords(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string mask = StarRuns(30);
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ThirtyStarRunsLongerWords)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

// Word length fixed, the number of star runs grows.
void BM_MoreStarRunsSameWord(benchmark::State& state) {
  const auto runs = static_cast<std::size_t>(state.range(0));
  const std::string mask = StarRuns(runs);
  const std::string word(4096, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MoreStarRunsSameWord)->RangeMultiplier(4)->Range(4, 1024)->Complexity();

// Mask and word grow together: n/4 star runs against n letters.
void BM_MaskAndWordGrow(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string mask = StarRuns(n / 4);
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MaskAndWordGrow)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

// One star before a long literal that almost fits at every place:
// "*aaa...ab" against "aaa...a".
void BM_LongLiteralAfterOneStar(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::string mask = "*" + std::string(n / 2, 'a') + "b";
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(lexoran::MatchesMask(word, mask));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongLiteralAfterOneStar)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

// The search's prepared matcher checks the piece after the last star
// first, so its worst case needs that piece to fit and a piece between
// stars to fail late. Each piece between stars is placed leftmost, without
// backtracking.
void BM_PreparedStarRunsGrow(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const lexoran::MaskMatcher mask(StarRuns(n / 4) + "*a");
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreparedStarRunsGrow)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

void BM_PreparedLongLiteralBetweenStars(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const lexoran::MaskMatcher mask("*" + std::string(n / 2, 'a') + "b*a");
  const std::string word(n, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(mask.Matches(word));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PreparedLongLiteralBetweenStars)->RangeMultiplier(2)->Range(64, 4096)->Complexity();

}  // namespace

BENCHMARK_MAIN();
