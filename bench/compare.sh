#!/usr/bin/env bash
# Times lexoran against grep (and ripgrep), the tr | tr | sort -u pipeline,
# awk, grep -P and `an` on the same word list in one run, against three
# floors (a static program that exits, one that maps the dictionary and
# exits, one that reads it and exits), on the bundled dictionary and on a
# list of about 5 million words made here; runs the in-process benchmarks;
# and prints every figure with its peer, its floor and the ratios (medians
# throughout).
#
#   bench/compare.sh                 build (Release, build/compare) and compare
#   LEXORAN_BENCH_RUNS=50 bench/compare.sh     more runs per command
#   LEXORAN_BENCH_BUILD=dir bench/compare.sh   another build folder
set -euo pipefail
# The peers at their fastest: bytewise, no multibyte decoding.
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$PWD
build="${LEXORAN_BENCH_BUILD:-build/compare}"
runs="${LEXORAN_BENCH_RUNS:-30}"
huge=/usr/share/dict/american-english-huge

# ---- the tools -------------------------------------------------------------
LEXORAN_SETUP_EXTRA="hyperfine an wamerican-insane time python3 ripgrep" "$root/scripts/setup.sh"
insane=/usr/share/dict/american-english-insane
rg=$(command -v rg || true)
an=/usr/games/an
[[ -x $an ]] || an=$(command -v an)

# ---- the build ---------------------------------------------------------------
# Only the command line and the benchmarks are needed: no window, no tests.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORAN_BUILD_BENCH=ON \
  -DLEXORAN_BUILD_UI=OFF -DLEXORAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target lexoran lexoran_bench full_dic >/dev/null
bin="$root/$build/bin"
lexoran="$bin/lexoran"

work="$root/$build/compare"
mkdir -p "$work"
cd "$work"
# grep's input: the bundled dictionary's words, one per line.
"$lexoran" dump | cut -f1 >words.txt
cat >pipeline.sh <<'EOF'
LC_ALL=C tr -cs 'A-Za-z' '\n' <"$1" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u
EOF
cat >pipeline-grep.sh <<'EOF'
LC_ALL=C tr -cs 'A-Za-z' '\n' <"$1" | tr 'A-Z' 'a-z' | LC_ALL=C sort -u | LC_ALL=C grep -E "$2"
EOF
cat >an-loop.sh <<'EOF'
for x in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
  "$1" -d "$2" -l 1 -m "$((${#3} + 1))" "$3$x"
done
EOF
cat >awk-one-pass.sh <<'EOF'
LC_ALL=C awk 'length($0) == 7 && /a/ && /e/ && /n/ && /r/ && /s/ && /t/' "$1"
EOF

# The floors: what any program pays here before it does anything, and with
# the dictionary mapped or read, each linked statically as lexoran is.
cat >floor-empty.cpp <<'EOF'
int main() { return 0; }
EOF
cat >floor-read.cpp <<'EOF'
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
int main(int, char** argv) {
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 1;
  char* bytes = static_cast<char*>(std::malloc(st.st_size + 1));
  return read(fd, bytes, st.st_size + 1) != st.st_size;
}
EOF
cat >floor-map.cpp <<'EOF'
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
int main(int, char** argv) {
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 1;
  return mmap(nullptr, st.st_size, PROT_READ, MAP_PRIVATE, fd, 0) == MAP_FAILED;
}
EOF
for floor in empty read map; do
  c++ -O2 -static -o "floor-$floor" "floor-$floor.cpp"
done
fulldic="$bin/Full.Dic"

# About 5 million words: the insane list's words of letters only, each also
# with a few common endings; packed by lexoran, and one per line for grep.
if [[ ! -s big.dic || big.txt -ot "$insane" ]]; then
  grep -x '[a-z]*' "$insane" |
    awk '{ n = split("s ed ing er ers ly ness less ful est able", e, " "); print
           for (i = 1; i <= n; ++i) print $0 e[i] }' | sort -u >big.txt
  "$lexoran" pack big.txt big.dic
fi
big_words=$(wc -l <big.txt)

source "$root/bench/timing.sh"

rows=()
row() { rows+=("$(printf '%-46s %11s  %-34s %11s  %7s  %s' "$@")"); }
# A row judged by its ratio: label, value, peer, peer's value, unit, the
# highest ratio that holds and, when it reads better otherwise, that as shown.
judged() {
  local r
  r=$(ratio "$2" "$4")
  row "$1" "$2 $5" "$3" "$4 $5" "$r" "$(verdict "$r" "$6") (<= ${7:-$6})"
}

echo "Timing the command line against its peers ($runs runs each)..."

# ---- the floors -------------------------------------------------------------------
mapfile -t t < <(medians "$runs" "$work/floor-empty" "$work/floor-map $fulldic" \
  "$work/floor-read $fulldic" "$work/floor-map big.dic")
floor_empty="${t[0]}" floor_map="${t[1]}" floor_read="${t[2]}" floor_map_big="${t[3]}"
row "floor: static program, exits" "$floor_empty ms" "" "" "" ""
row "floor: maps Full.Dic, exits" "$floor_map ms" "" "" "" ""
row "floor: reads Full.Dic, exits" "$floor_read ms" "" "" "" ""
row "floor: maps the 5M list, exits" "$floor_map_big ms" "" "" "" ""
# A figure against a floor: the ratio and, where one is set, the verdict.
floored() {
  local r v=""
  r=$(ratio "$2" "$3")
  if [[ -n ${5:-} ]]; then v="$(verdict "$r" "$5") (<= $5)"; fi
  row "$1" "$2 ms" "$4" "$3 ms" "$r" "$v"
}

# ---- lexoran search on Full.Dic against grep -E on the same words -----------------
# Each regex lists the words the pattern fits (flagged words aside). The
# searches of one letter range are held to a tighter target.
patterns=('_a_o_n_' 'c?t' '*ing' 'ca*' '*' 'a*?b*c' '*ing --exclude aeo' '* --abbrevs --foreign --caps')
regexes=('^.a.o.n.$' '^c.t$' 'ing$' '^ca' '^' '^a(.+b.*|.*b.+)c$' '^[^aeo]*ing$' '^')
targets=(0.35 0.25 0.35 0.25 0.35 0.35 0.35 0.35)
floor_targets=('' 1.7 '' 1.7 '' '' '' '')
for i in "${!patterns[@]}"; do
  read -r pattern options <<<"${patterns[$i]}"
  commands=("$lexoran search ${options:-} -- '$pattern'" "grep -E '${regexes[$i]}' words.txt")
  [[ -n $rg ]] && commands+=("$rg '${regexes[$i]}' words.txt")
  mapfile -t t < <(medians "$runs" "${commands[@]}")
  label="search '$pattern' ${options:-}"
  judged "$label" "${t[0]}" "grep -E '${regexes[$i]}'" "${t[1]}" ms "${targets[$i]}"
  if [[ -n $rg ]]; then
    row "$label" "${t[0]} ms" "rg '${regexes[$i]}'" "${t[2]} ms" \
      "$(ratio "${t[0]}" "${t[2]}")" "(no target)"
  fi
  floored "$label" "${t[0]}" "$floor_map" "floor: maps Full.Dic, exits" "${floor_targets[$i]}"
done

# ---- the 5-million-word list ---------------------------------------------------------
for pair in "c?t|^c.t$|0.3" "*ing|ing$|0.5"; do
  IFS='|' read -r pattern regex target <<<"$pair"
  mapfile -t t < <(medians "$runs" \
    "$lexoran search --dict big.dic -- '$pattern'" \
    "grep -E '$regex' big.txt")
  label="5M list: search '$pattern'"
  judged "$label" "${t[0]}" "grep -E '$regex' ($big_words words)" "${t[1]}" ms "$target"
  floored "$label" "${t[0]}" "$floor_map_big" "floor: maps the 5M list, exits"
done
# Loaded as plain text: sorted and packed on the way, as any word list is.
mapfile -t t < <(medians 5 \
  "$lexoran search --dict big.txt -- 'c?t'" \
  "grep -E '^c.t$' big.txt")
row "5M list as text: load, search 'c?t'" "${t[0]} ms" "grep -E '^c.t$'" "${t[1]} ms" \
  "$(ratio "${t[0]}" "${t[1]}")" "(no target)"

# ---- plain-text load plus search against the pipeline plus grep ---------------
mapfile -t t < <(medians "$runs" \
  "$lexoran search --dict $huge -- _a_o_n_" \
  "bash pipeline-grep.sh $huge ^.a.o.n.$" \
  "bash pipeline.sh $huge")
pipeline_ms="${t[2]}"
row "search --dict huge '_a_o_n_'" "${t[0]} ms" "tr|tr|sort -u|grep -E" "${t[1]} ms" \
  "$(ratio "${t[0]}" "${t[1]}")" "(no target)"

# ---- the one-missing-letter search -----------------------------------------------
# grep -P: seven letters, each of a, e, n, r, s and t among them.
lookahead='^(?=[^a]*a)(?=[^e]*e)(?=[^n]*n)(?=[^r]*r)(?=[^s]*s)(?=[^t]*t)[a-z]{7}$'
mapfile -t t < <(medians "$runs" \
  "$lexoran search --anagram -- aenrst?" \
  "grep -P '$lookahead' words.txt" \
  "bash awk-one-pass.sh words.txt")
judged "search --anagram 'aenrst?'" "${t[0]}" "grep -P, 7 letters holding aenrst" "${t[1]}" ms 0.35
row "search --anagram 'aenrst?'" "${t[0]} ms" "awk, 7 letters holding aenrst" "${t[2]} ms" \
  "$(ratio "${t[0]}" "${t[2]}")" "(no target)"
floored "search --anagram 'aenrst?'" "${t[0]}" "$floor_map" "floor: maps Full.Dic, exits"
anagram_ms="${t[0]}"
mapfile -t t < <(medians 3 "bash an-loop.sh $an words.txt aenrst")
row "search --anagram 'aenrst?'" "$anagram_ms ms" "an, once per added letter" "${t[0]} ms" \
  "$(ratio "$anagram_ms" "${t[0]}")" "(no target)"

# ---- peak memory -------------------------------------------------------------------
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
for pair in "_a_o_n_|^.a.o.n.$" "c?t|^c.t$" "*ing|ing$" "*|^"; do
  pattern="${pair%%|*}"
  regex="${pair#*|}"
  a=$(peak "$lexoran" search -- "$pattern")
  b=$(peak grep -E "$regex" words.txt)
  judged "peak memory, search '$pattern'" "$a" "grep -E '$regex'" "$b" KiB 3
done
for pair in "c?t|^c.t$" "*ing|ing$"; do
  pattern="${pair%%|*}"
  regex="${pair#*|}"
  a=$(peak "$lexoran" search --dict big.dic -- "$pattern")
  b=$(peak grep -E "$regex" big.txt)
  # grep streams the list; a search holds the pages of the file it reads.
  row "peak memory, 5M list, search '$pattern'" "$a KiB" "grep -E '$regex'" "$b KiB" \
    "$(ratio "$a" "$b")" "(no target)"
done
packed=$(stat -c %s big.dic) listed=$(stat -c %s big.txt)
r=$(ratio "$packed" "$listed")
row "store: 5M list packed" "$packed B" "list file bytes" "$listed B" "$r" \
  "$(verdict "$r" 0.6) (<= 0.6)"

# ---- in process ----------------------------------------------------------------------
echo "Running the in-process benchmarks..."
# Repetitions of the benchmarks interleaved at random, for the same reason.
"$bin/lexoran_bench" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true \
  --benchmark_format=json >bench.json 2>/dev/null
# One field of one benchmark's median, from the JSON report (one field per
# line); real_time comes back in milliseconds.
field() {
  awk -v name="$1_median" -v key="$2" '
    /"name":/ { n = $0; sub(/^[^:]*: *"/, "", n); sub(/",?$/, "", n) }
    n == name && index($0, "\"" key "\":") {
      v = $0; sub(/^[^:]*: */, "", v); sub(/,$/, "", v); gsub(/"/, "", v); value = v
    }
    n == name && /"time_unit":/ { u = $0; sub(/^[^:]*: *"/, "", u); sub(/",?$/, "", u); unit = u }
    END {
      if (key == "real_time") {
        if (unit == "ns") value /= 1e6; else if (unit == "us") value /= 1e3; else if (unit == "s") value *= 1e3
      }
      printf "%.3f\n", value
    }' bench.json
}
inproc() { field "$1" real_time; }
counter() { field "$1" "$2"; }
decode=$(inproc BM_DecodeOnly)
enumerate=$(inproc BM_Enumerate/0)
for name in _a_o_n_ '*ing'; do
  t=$(inproc "BM_Search/$name")
  judged "in process: search '$name'" "$t" "NextWord over every entry" "$enumerate" ms 1.0
  row "in process: search '$name'" "$t ms" "raw decode of every entry" "$decode ms" \
    "$(ratio "$t" "$decode")" "(below the interface)"
done
judged "in process: load huge list as text" "$(inproc BM_LoadPlainHuge)" \
  "tr|tr|sort -u (whole process)" "$pipeline_ms" ms 0.25
judged "in process: load Full.Dic" "$(inproc BM_LoadPackedFullDic)" \
  "tr|tr|sort -u (whole process)" "$pipeline_ms" ms 0.0333 1/30
t=$(inproc BM_MapPackedFullDicThenSearchCT)
row "in process: map Full.Dic, search 'c?t'" "$t ms" "load Full.Dic (read)" \
  "$(inproc BM_LoadPackedFullDic) ms" "$(ratio "$t" "$(inproc BM_LoadPackedFullDic)")" "(no target)"
t=$(inproc "BM_OneMissing/aenrst?")
row "in process: one missing letter 'aenrst?'" "$t ms" "" "1.5 ms" "$(ratio "$t" 1.5)" \
  "$(verdict "$t" 1.5) (<= 1.5 ms)"
for load in BM_LoadPackedFullDic BM_LoadPlainHuge; do
  r=$(counter "$load" store_per_list_byte)
  row "store after $load" "$(counter "$load" bytes_per_word) B/word" "list file bytes" "" "$r" \
    "$(verdict "$r" 0.6) (<= 0.6)"
done

echo
printf '%-46s %11s  %-34s %11s  %7s  %s\n' figure value "peer or floor" value ratio target
for r in "${rows[@]}"; do echo "$r"; done
echo
echo "cores: $(nproc); in-process details: $work/bench.json"
