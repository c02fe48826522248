#!/usr/bin/env bash
# Times the searches that levels and scores could slow down, in one run
# beside a build of another revision: a search that does not ask for
# levels with the side file present, one that orders every word by level,
# the peak memory of a small search, and the window's click to a painted
# list of every word with both level items checked. Prints each figure with
# its peer and the ratio (medians).
#
#   LEXORAN_BENCH_BASE=rev bench/levels_compare.sh    build rev and this (Release), compare
#   LEXORAN_BENCH_BASE_BIN=dir bench/levels_compare.sh   compare with a lexoran built already
#   LEXORAN_BENCH_RUNS=50 bench/levels_compare.sh     more runs per command
# There is no default: main is most often this very revision, which would
# compare the build with itself.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$PWD
base="${LEXORAN_BENCH_BASE:-}"
base_bin="${LEXORAN_BENCH_BASE_BIN:-}"
if [[ -z $base && -z $base_bin ]]; then
  echo "name what to compare with: LEXORAN_BENCH_BASE=revision or LEXORAN_BENCH_BASE_BIN=folder" >&2
  exit 2
fi
runs="${LEXORAN_BENCH_RUNS:-30}"
build="${LEXORAN_BENCH_BUILD:-build/levels-compare}"

LEXORAN_SETUP_EXTRA="hyperfine time python3" "$root/scripts/setup.sh"

# ---- the builds ------------------------------------------------------------
mkdir -p "$build"
source "$root/bench/timing.sh"
if [[ -n $base_bin ]]; then
  today="$(cd "$base_bin" && pwd)/lexoran"
else
  build_revision "$base" "$build"
  today="$root/$build/base/bin/lexoran"
fi
configure_release . "$build/this" ON
cmake --build "$build/this" --target lexoran full_dic ui_bench >/dev/null
lexoran="$root/$build/this/bin/lexoran"
[[ -f $root/$build/this/bin/Full.Dic.levels ]] || { echo "no Full.Dic.levels was built" >&2; exit 1; }

work="$root/$build/work"
mkdir -p "$work"
cd "$work"

rows=()
row() { rows+=("$(printf '%-44s %10s  %-34s %10s  %6s  %s' "$@")"); }
judged() {
  local r
  r=$(ratio "$2" "$4")
  row "$1" "$2" "$3" "$4" "$r" "$(verdict "$r" "$5") (<= $5)"
}

# ---- whole process -----------------------------------------------------------
for pattern in 'c?t' '*ing'; do
  mapfile -t m < <(medians "$runs" "$lexoran search '$pattern'" "$today search '$pattern'")
  judged "search '$pattern', side file not asked" "${m[0]} ms" "today's build" "${m[1]} ms" 1.05
done
mapfile -t m < <(medians "$runs" "$lexoran search --order common '*'" "$lexoran search '*'")
judged "search --order common '*' (by score)" "${m[0]} ms" "search '*'" "${m[1]} ms" 1.5
mapfile -t m < <(medians "$runs" "$lexoran anagram --sub --order common aenrstlio" \
  "$lexoran anagram --sub aenrstlio")
judged "anagram --sub --order common aenrstlio" "${m[0]} ms" "dictionary order" "${m[1]} ms" 1.5

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
now_kb=$(peak "$lexoran" search 'c?t')
today_kb=$(peak "$today" search 'c?t')
judged "peak memory of search 'c?t'" "$now_kb KB" "today's build" "$today_kb KB" 1.2

# ---- the window --------------------------------------------------------------
QT_QPA_PLATFORM=offscreen "$root/$build/this/bin/ui_bench" \
  --benchmark_filter='every_word$|every_word_common_first_hide_rare' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >ui.json 2>/dev/null
read -r plain levelled < <(ui_bench_medians ui.json every_word every_word_common_first_hide_rare)
row "window: click to painted list for '*'," "$levelled ms" "unchecked: $plain ms" "" "" \
  "$(verdict "$levelled" 10) (<= 10 ms)"
row "  both level items checked" "" "" "" "" ""

printf '%-44s %10s  %-34s %10s  %6s  %s\n' "figure" "this" "peer" "peer" "ratio" "verdict"
printf '%s\n' "${rows[@]}"
