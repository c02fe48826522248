#!/usr/bin/env bash
# Times what phrases could slow down, in one run: a search with --phrases
# beside the word search it resembles, a search without --phrases and its
# peak memory beside a build of another revision, and the window's click to
# a painted list of every word and phrase with "Include phrases" checked.
# Prints each figure with its peer, the ratio (medians) and the target.
#
#   bench/phrase_compare.sh                        build both (Release) and compare
#   LEXORAN_BENCH_BASE=rev bench/phrase_compare.sh another revision to compare with (default main)
#   LEXORAN_BENCH_TODAY_BIN=dir bench/phrase_compare.sh   an earlier build's bin folder instead
#   LEXORAN_BENCH_THIS_BIN=dir bench/phrase_compare.sh    this tree's bin folder, already built
#   LEXORAN_BENCH_RUNS=50 bench/phrase_compare.sh  more runs per command
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$PWD
base="${LEXORAN_BENCH_BASE:-main}"
runs="${LEXORAN_BENCH_RUNS:-30}"
build="${LEXORAN_BENCH_BUILD:-build/phrase-compare}"

LEXORAN_SETUP_EXTRA="hyperfine time python3" "$root/scripts/setup.sh"

# ---- the builds ------------------------------------------------------------
source "$root/bench/timing.sh"
mkdir -p "$build"
if [[ -n ${LEXORAN_BENCH_TODAY_BIN:-} ]]; then
  today_bin=$(cd "$LEXORAN_BENCH_TODAY_BIN" && pwd)
else
  build_revision "$base" "$build"
  today_bin="$root/$build/base/bin"
fi
if [[ -n ${LEXORAN_BENCH_THIS_BIN:-} ]]; then
  this_bin=$(cd "$LEXORAN_BENCH_THIS_BIN" && pwd)
else
  configure_release . "$build/this" ON
  cmake --build "$build/this" --target lexoran full_dic ui_bench >/dev/null
  this_bin="$root/$build/this/bin"
fi
today="$today_bin/lexoran"
lexoran="$this_bin/lexoran"
[[ -f $this_bin/Full.Dic.phrases ]] || { echo "no Full.Dic.phrases was built" >&2; exit 1; }
[[ -x $this_bin/ui_bench ]] || { echo "no ui_bench in $this_bin" >&2; exit 1; }

work="$root/$build/work"
mkdir -p "$work"
cd "$work"

rows=()
row() { rows+=("$(printf '%-40s %10s  %-28s %10s  %6s  %s' "$@")"); }
judged() {
  local r
  r=$(ratio "$2" "$4")
  row "$1" "$2" "$3" "$4" "$r" "$(verdict "$r" "$5") (<= $5)"
}

# ---- whole process -----------------------------------------------------------
# The phrases of (3,4) are the words of seven letters' peers; those of p*e
# are found with the same pattern's words.
mapfile -t m < <(medians "$runs" "$lexoran search --phrases '(3,4)'" "$lexoran search '???????'" \
  "$lexoran search --phrases 'p*e'" "$lexoran search 'p*e'" \
  "$today search '???????'" "$today search 'p*e'" "$lexoran search 'c?t'" "$today search 'c?t'")
judged "search --phrases '(3,4)'" "${m[0]} ms" "search '???????'" "${m[1]} ms" 1.5
judged "search --phrases 'p*e'" "${m[2]} ms" "search 'p*e'" "${m[3]} ms" 1.5
judged "search '???????'" "${m[1]} ms" "the other build" "${m[4]} ms" 1.05
judged "search 'p*e'" "${m[3]} ms" "the other build" "${m[5]} ms" 1.05
judged "search 'c?t'" "${m[6]} ms" "the other build" "${m[7]} ms" 1.05

# The smallest of five runs: the page cache and the loader add noise on top.
peak() {
  local best="" kb
  for _ in 1 2 3 4 5; do
    kb=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
    [[ -z $best || $kb -lt $best ]] && best=$kb
  done
  echo "$best"
}
for pattern in '???????' 'p*e'; do
  judged "peak memory of search '$pattern'" "$(peak "$lexoran" search "$pattern") KB" \
    "the other build" "$(peak "$today" search "$pattern") KB" 1.05
done
row "peak memory of search --phrases 'p*e'" "$(peak "$lexoran" search --phrases 'p*e') KB" \
  "(no target)" "" "" ""

# ---- the window --------------------------------------------------------------
QT_QPA_PLATFORM=offscreen "$this_bin/ui_bench" \
  --benchmark_filter='every_word$|every_word_and_phrase' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >ui.json 2>/dev/null
read -r plain phrases < <(ui_bench_medians ui.json every_word every_word_and_phrase)
row "window: click to painted list for '*'," "$phrases ms" "unchecked: $plain ms" "" "" \
  "$(verdict "$phrases" 12) (<= 12 ms)"
row "  Include phrases checked" "" "" "" "" ""

printf '%-40s %10s  %-28s %10s  %6s  %s\n' "figure" "this" "peer" "peer" "ratio" "verdict"
printf '%s\n' "${rows[@]}"
