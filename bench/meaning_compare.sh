#!/usr/bin/env bash
# Times the meaning look-ups: in process over the words of "*ing"
# (meaning_bench), and `lexoran search --define '*ing'` whole process
# beside `lexoran search '*ing'`, on the bundled dictionary (medians).
#
#   bench/meaning_compare.sh                   build (Release, build/meaning-compare) and time
#   LEXORAN_BENCH_RUNS=50 bench/meaning_compare.sh    more runs per command
#   LEXORAN_BENCH_BUILD=dir bench/meaning_compare.sh  another build folder
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build="${LEXORAN_BENCH_BUILD:-build/meaning-compare}"
runs="${LEXORAN_BENCH_RUNS:-30}"

LEXORAN_SETUP_EXTRA="hyperfine python3" "$root/scripts/setup.sh"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORAN_BUILD_UI=OFF \
  -DLEXORAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target lexoran meaning_bench full_dic >/dev/null
lexoran="$root/$build/bin/lexoran"

work="$root/$build/meaning-compare"
mkdir -p "$work"
cd "$work"
source "$root/bench/timing.sh"

# The in-process figure: the time per word of each look-up.
"$root/$build/bin/meaning_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json >bench.json 2>/dev/null
read -r first every < <(python3 -c '
import json
rows = {b["name"]: b for b in json.load(open("bench.json"))["benchmarks"]}
print("%.2f %.2f" % (rows["BM_FirstDefinition_median"]["per_word"] * 1e6,
                     rows["BM_EverySenseAsText_median"]["per_word"] * 1e6))')

mapfile -t times < <(medians "$runs" "$lexoran search --define '*ing'" "$lexoran search '*ing'")
define_ms=${times[0]} plain_ms=${times[1]}

printf '%-44s %10s %10s %8s  %s\n' figure value target ratio verdict
printf '%-44s %8s us %8s us %8s  %s\n' "first definition, per *ing word" "$first" 20 \
  "$(ratio "$first" 20)" "$(verdict "$(ratio "$first" 20)" 1)"
printf '%-44s %8s us %8s us %8s  %s\n' "every sense as text, per *ing word" "$every" 20 \
  "$(ratio "$every" 20)" "$(verdict "$(ratio "$every" 20)" 1)"
printf '%-44s %8s ms %8s ms %8s  %s\n' "search --define '*ing', whole process" "$define_ms" 500 \
  "$(ratio "$define_ms" 500)" "$(verdict "$(ratio "$define_ms" 500)" 1)"
printf '%-44s %8s ms\n' "search '*ing', whole process (beside it)" "$plain_ms"
