#!/usr/bin/env bash
# Times lexoran, in its static build and in the package's dynamically linked
# one, against grep (and ripgrep), the tr | tr | sort -u pipeline, awk,
# grep -P and `an` on the same words, beside three floors (a static program
# that exits, one that maps the dictionary and exits, one that reads it and
# exits) timed in the same runs; on the bundled dictionary and on lists of
# about 5 and 50 million words made here. Every pair is checked for the same
# result set before it is timed. Runs the in-process benchmarks, and prints
# every figure with its peer or floor, the ratio and its target (medians
# throughout).
#
#   bench/compare.sh                  build (Release, build/compare and
#                                     build/compare-package) and compare
#   bench/compare.sh --no-50m         leave out the 50-million-word list
#                                     (it takes about 2 GB under $TMPDIR)
#   LEXORAN_BENCH_RUNS=50 bench/compare.sh      more runs per command
#   LEXORAN_BENCH_BUILD=dir bench/compare.sh    another build folder
#   LEXORAN_COMPARE_BASE=rev bench/compare.sh   also time git revision rev,
#                                     built from a scratch copy, in the same runs
set -euo pipefail
# The peers at their fastest: bytewise, no multibyte decoding.
export LC_ALL=C
with_50m=1
for arg in "$@"; do
  case $arg in
    --no-50m) with_50m=0 ;;
    *) echo "usage: $0 [--no-50m]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
root=$PWD
build="${LEXORAN_BENCH_BUILD:-build/compare}"
runs="${LEXORAN_BENCH_RUNS:-30}"
base_rev="${LEXORAN_COMPARE_BASE:-}"
huge=/usr/share/dict/american-english-huge

# ---- the tools -------------------------------------------------------------
LEXORAN_SETUP_EXTRA="hyperfine an wamerican-insane time python3 ripgrep" "$root/scripts/setup.sh"
insane=/usr/share/dict/american-english-insane
rg=$(command -v rg || true)
an=/usr/games/an
[[ -x $an ]] || an=$(command -v an)

# ---- the builds --------------------------------------------------------------
# Only the command line and the benchmarks are needed: no window, no tests.
# The static build is the one `cmake --build` makes by default; the package
# build is configured as the package preset configures it, for the program
# the .deb installs.
configure_static() {  # source, build folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORAN_BUILD_BENCH=ON \
    -DLEXORAN_BUILD_UI=OFF -DLEXORAN_BUILD_TESTS=OFF >/dev/null
}
configure_package() {  # source, build folder
  (cd "$1" && cmake --preset package -B "$2" -DLEXORAN_BUILD_UI=OFF >/dev/null)
}
configure_static . "$build"
cmake --build "$build" --target lexoran lexoran_bench full_dic >/dev/null
configure_package "$root" "$root/$build-package"
cmake --build "$build-package" --target lexoran full_dic >/dev/null
bin="$root/$build/bin"
lexoran="$bin/lexoran"
fulldic="$bin/Full.Dic"

# Each build timed: a name, its program.
names=(static package)
programs=("$lexoran" "$root/$build-package/bin/lexoran")
if [[ -n $base_rev ]]; then
  # The other revision, from a copy of its tree: no worktree or checkout of
  # this repository changes.
  base_id=$(git rev-parse --short "$base_rev^{commit}")
  base_src="$root/$build-base/src"
  rm -rf "$base_src"
  mkdir -p "$base_src"
  git archive "$base_id" | tar -x -C "$base_src"
  configure_static "$base_src" "$root/$build-base/static"
  cmake --build "$build-base/static" --target lexoran full_dic >/dev/null
  configure_package "$base_src" "$root/$build-base/package"
  cmake --build "$build-base/package" --target lexoran full_dic >/dev/null
  names+=("static $base_id" "package $base_id")
  programs+=("$root/$build-base/static/bin/lexoran" "$root/$build-base/package/bin/lexoran")
fi
# Every build finds the same Full.Dic beside itself.
for program in "${programs[@]:1}"; do
  cp "$fulldic" "$(dirname "$program")/Full.Dic"
done
builds=${#programs[@]}

work="$root/$build/compare"
mkdir -p "$work"
cd "$work"
# grep's input: exactly the words a search may list. Without options those
# are the plain words; with every option, all of them as the search shows
# them (capitalized words with their capital).
"$lexoran" dump | awk -F'\t' '$2 == "" { print $1 }' >words.txt
"$lexoran" search --abbrevs --foreign --caps -- '*' >all-words.txt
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
# One process per pattern of a file, as a script without --batch asks.
cat >process-loop.sh <<'EOF'
while IFS= read -r p; do "$1" search --dict "$2" -- "$p"; done <"$3"
exit 0
EOF

# The floors: what any program pays here before it does anything, and with
# the dictionary mapped or read, each linked statically as lexoran is; and
# the empty program linked as the package's is.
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
c++ -O2 -fPIE -pie -Wl,-z,relro,-z,now -o floor-empty-dynamic floor-empty.cpp
floor_empty="$work/floor-empty"
floor_dynamic="$work/floor-empty-dynamic"
floor_map="$work/floor-map $fulldic"

# About 5 million words: the insane list's words of letters only, each also
# with a few common endings; packed by lexoran, and one per line for grep.
endings="s ed ing er ers ly ness less ful est able"
if [[ ! -s big.dic || big.txt -ot "$insane" ]]; then
  grep -x '[a-z]*' "$insane" |
    awk -v endings="$endings" '{ n = split(endings, e, " "); print
           for (i = 1; i <= n; ++i) print $0 e[i] }' | sort -u >big.txt
  "$lexoran" pack big.txt big.dic
fi
big_words=$(wc -l <big.txt)

# About 50 million: the same, each form also with a few common prefixes.
# Made once under $TMPDIR (about 650 MB of text and 300 MB packed).
big50=""
if ((with_50m)); then
  big50="${TMPDIR:-/tmp}/lexoran-bench"
  mkdir -p "$big50"
  if [[ ! -s $big50/big50m.dic || $big50/big50m.txt -ot "$insane" ]]; then
    if (($(df -Pk "$big50" | awk 'NR == 2 { print $4 }') < 3 * 1024 * 1024)); then
      echo "Less than 3 GB free under $big50: leaving out the 50-million-word list" >&2
      big50=""
    else
      echo "Making the 50-million-word list under $big50 (once)..."
      grep -x '[a-z]*' "$insane" |
        awk -v endings="$endings" 'BEGIN { np = split("re un non pre over out mis dis sub", pre, " ")
                                           ne = split(endings, e, " ") }
             { for (j = 0; j <= np; ++j) { p = j ? pre[j] : ""; print p $0
                 for (i = 1; i <= ne; ++i) print p $0 e[i] } }' |
        sort -u -S 1G -T "$big50" >"$big50/big50m.txt.new"
      mv "$big50/big50m.txt.new" "$big50/big50m.txt"
      "$lexoran" pack "$big50/big50m.txt" "$big50/big50m.dic"
    fi
  fi
  [[ -n $big50 ]] && big50_words=$(wc -l <"$big50/big50m.txt")
fi

source "$root/bench/timing.sh"

rows=()
row() { rows+=("$(printf '%-50s %11s  %-38s %11s  %7s  %s' "$@")"); }
# A row judged by its ratio: label, value, peer, peer's value, unit, the
# highest ratio that holds and, when it reads better otherwise, that as shown.
judged() {
  local r
  r=$(ratio "$2" "$4")
  row "$1" "$2 $5" "$3" "$4 $5" "$r" "$(verdict "$r" "$6") (<= ${7:-$6})"
}
# The same, with no target.
plain() {
  row "$1" "$2 $5" "$3" "$4 $5" "$(ratio "$2" "$4")" "(no target)"
}

# Stops when the commands given do not all list the same set of lines. Each
# runs as hyperfine runs it, split into words as the shell splits them.
same_set() {  # label, commands...
  local label=$1 i
  shift
  i=0
  for command in "$@"; do
    eval "$command" 2>/dev/null | sort >"set-$i.txt" || true
    if ((i > 0)) && ! cmp -s set-0.txt "set-$i.txt"; then
      echo "$label: '$command' gives $(wc -l <"set-$i.txt") lines against" \
        "$(wc -l <set-0.txt) from '$1'" >&2
      diff set-0.txt "set-$i.txt" | head >&2
      exit 1
    fi
    i=$((i + 1))
  done
  [[ -s set-0.txt ]] || { echo "$label: no lines at all" >&2; exit 1; }
}

# Times the searches of every build with their peers and floors in one
# interleaved run, after checking that they list the same set (unless
# `unchecked` is set). The peers and floors are the arrays `peers` and
# `floors`. Sets `t` to the medians: one per build, then the peers, then
# the floors.
time_row() {  # label, lexoran's arguments
  local label=$1 args=$2 commands=()
  for program in "${programs[@]}"; do commands+=("$program $args"); done
  [[ -n ${unchecked:-} ]] || same_set "$label" "${commands[@]}" "${peers[@]}"
  mapfile -t t < <(medians "$runs" "${commands[@]}" "${peers[@]}" "${floors[@]}")
}
# Each build against the static one and, with a base revision, each of
# this tree against the same build of that revision.
build_rows() {  # label, target of package / static ('' for none)
  local label=$1 target=$2 b
  if [[ -n $target ]]; then
    judged "$label [package]" "${t[1]}" "[static]" "${t[0]}" ms "$target"
  else
    plain "$label [package]" "${t[1]}" "[static]" "${t[0]}" ms
  fi
  for ((b = 2; b < builds; ++b)); do
    plain "$label [${names[b - 2]}]" "${t[b - 2]}" "[${names[b]}]" "${t[b]}" ms
  done
}

echo "Checking the result sets and timing ($runs runs each, interleaved)..."

# ---- lexoran search on Full.Dic against grep -E on the same words -----------------
# Each regex lists the words the pattern fits. The searches of one letter
# range are held to a tighter target.
patterns=('_a_o_n_' 'c?t' '*ing' 'ca*' '*' 'a*?b*c' '*ing --exclude aeo' '* --abbrevs --foreign --caps')
regexes=('^.a.o.n.$' '^c.t$' 'ing$' '^ca' '^' '^a(.+b.*|.*b.+)c$' '^[^aeo]*ing$' '^')
targets=(0.35 0.25 0.35 0.25 0.35 0.35 0.35 0.35)
package_targets=(0.35 0.25 0.4 0.25 0.35 0.35 0.35 0.35)
floor_targets=('' 1.7 '' 1.7 '' '' '' '')
for i in "${!patterns[@]}"; do
  read -r pattern options <<<"${patterns[$i]}"
  list=words.txt
  [[ -n ${options:-} ]] && [[ $options != --exclude* ]] && list=all-words.txt
  peers=("grep -E '${regexes[$i]}' $list")
  [[ -n $rg ]] && peers+=("$rg '${regexes[$i]}' $list")
  floors=("$floor_map" "$floor_empty")
  label="search '$pattern'${options:+ $options}"
  time_row "$label" "search ${options:-} -- '$pattern'"
  p=$builds
  judged "$label [static]" "${t[0]}" "grep -E '${regexes[$i]}'" "${t[p]}" ms "${targets[$i]}"
  judged "$label [package]" "${t[1]}" "grep -E '${regexes[$i]}'" "${t[p]}" ms \
    "${package_targets[$i]}"
  if [[ -n $rg ]]; then
    plain "$label [static]" "${t[0]}" "rg '${regexes[$i]}'" "${t[p + 1]}" ms
    p=$((p + 1))
  fi
  build_rows "$label" 1.15
  for b in 0 1; do
    if [[ -n ${floor_targets[$i]} ]]; then
      judged "$label [${names[b]}]" "${t[b]}" "floor: maps Full.Dic, exits" "${t[p + 1]}" ms \
        "${floor_targets[$i]}"
    else
      plain "$label [${names[b]}]" "${t[b]}" "floor: maps Full.Dic, exits" "${t[p + 1]}" ms
    fi
  done
  if [[ $pattern == 'c?t' ]]; then
    row "floor: static program, exits" "${t[p + 2]} ms" "(timed with search 'c?t')" "" "" ""
    row "floor: maps Full.Dic, exits" "${t[p + 1]} ms" "(timed with search 'c?t')" "" "" ""
  fi
done

# ---- start-up ------------------------------------------------------------------------
# (A base revision may give another version.)
peers=() floors=("$floor_empty" "$floor_dynamic")
unchecked=1 time_row "--version" "--version"
judged "lexoran --version [static]" "${t[0]}" "floor: static program, exits" "${t[builds]}" ms 1.5
judged "lexoran --version [package]" "${t[1]}" "floor: dynamic program, exits" "${t[builds + 1]}" ms 1.5
build_rows "lexoran --version" 1.15

# ---- letters late in the alphabet --------------------------------------------------
# A narrow search should not pay for the entries before its letter: 'a?t',
# 'm?t' and 'z?t' in one run, beside the map floor.
late_rows() {  # list label, lexoran's --dict argument, map floor, target against the floor
  local list=$1 dict=$2 floor=$3 target=$4 late=('a?t' 'm?t' 'z?t') commands=() b k n
  for pattern in "${late[@]}"; do
    local one=()
    for program in "${programs[@]}"; do one+=("$program search $dict -- '$pattern'"); done
    same_set "$list: search '$pattern'" "${one[@]}"
    commands+=("${one[@]}")
  done
  mapfile -t t < <(medians "$runs" "${commands[@]}" "$floor")
  n=$((3 * builds))
  for k in 0 1 2; do
    for b in 0 1; do
      judged "$list: search '${late[k]}' [${names[b]}]" "${t[k * builds + b]}" \
        "floor: maps $list, exits" "${t[n]}" ms "$target"
      if ((k > 0)); then
        judged "$list: search '${late[k]}' [${names[b]}]" "${t[k * builds + b]}" \
          "search 'a?t'" "${t[b]}" ms 1.1
      fi
    done
    for ((b = 2; b < builds; ++b)); do
      plain "$list: search '${late[k]}' [${names[b - 2]}]" "${t[k * builds + b - 2]}" \
        "[${names[b]}]" "${t[k * builds + b]}" ms
    done
  done
}
late_rows Full.Dic "" "$floor_map" 1.7

# ---- the 5-million-word list ---------------------------------------------------------
for pair in "c?t|^c.t$|0.3" "*ing|ing$|0.5"; do
  IFS='|' read -r pattern regex target <<<"$pair"
  peers=("grep -E '$regex' big.txt") floors=("$work/floor-map big.dic")
  time_row "5M list: search '$pattern'" "search --dict big.dic -- '$pattern'"
  for b in 0 1; do
    judged "5M list: search '$pattern' [${names[b]}]" "${t[b]}" \
      "grep -E '$regex' ($big_words words)" "${t[builds]}" ms "$target"
  done
  plain "5M list: search '$pattern' [static]" "${t[0]}" "floor: maps the 5M list, exits" \
    "${t[builds + 1]}" ms
  build_rows "5M list: search '$pattern'" 1.15
done
late_rows "5M list" "--dict big.dic" "$work/floor-map big.dic" 3
# Loaded as plain text: sorted and packed on the way, as any word list is.
mapfile -t t < <(medians 5 \
  "$lexoran search --dict big.txt -- 'c?t'" \
  "grep -E '^c.t$' big.txt")
plain "5M list as text: load, search 'c?t'" "${t[0]}" "grep -E '^c.t$'" "${t[1]}" ms

# ---- the 50-million-word list ---------------------------------------------------------
if [[ -n $big50 ]]; then
  peers=("grep -E '^c.t$' $big50/big50m.txt") floors=("$work/floor-map $big50/big50m.dic")
  time_row "50M list: search 'c?t'" "search --dict $big50/big50m.dic -- 'c?t'"
  for b in 0 1; do
    plain "50M list: search 'c?t' [${names[b]}]" "${t[b]}" \
      "grep -E '^c.t$' ($big50_words words)" "${t[builds]}" ms
  done
  late_rows "50M list" "--dict $big50/big50m.dic" "$work/floor-map $big50/big50m.dic" 3
fi

# ---- plain-text load plus search against the pipeline plus grep ---------------
mapfile -t t < <(medians "$runs" \
  "$lexoran search --dict $huge -- _a_o_n_" \
  "bash pipeline-grep.sh $huge ^.a.o.n.$" \
  "bash pipeline.sh $huge")
pipeline_ms="${t[2]}"
plain "search --dict huge '_a_o_n_'" "${t[0]}" "tr|tr|sort -u|grep -E" "${t[1]}" ms

# ---- the one-missing-letter search -----------------------------------------------
# grep -P: seven letters, each of a, e, n, r, s and t among them.
lookahead='^(?=[^a]*a)(?=[^e]*e)(?=[^n]*n)(?=[^r]*r)(?=[^s]*s)(?=[^t]*t)[a-z]{7}$'
peers=("grep -P '$lookahead' words.txt" "bash awk-one-pass.sh words.txt") floors=("$floor_map")
time_row "search --anagram 'aenrst?'" "search --anagram -- 'aenrst?'"
judged "search --anagram 'aenrst?' [static]" "${t[0]}" "grep -P, 7 letters holding aenrst" \
  "${t[builds]}" ms 0.35
plain "search --anagram 'aenrst?' [static]" "${t[0]}" "awk, 7 letters holding aenrst" \
  "${t[builds + 1]}" ms
plain "search --anagram 'aenrst?' [static]" "${t[0]}" "floor: maps Full.Dic, exits" \
  "${t[builds + 2]}" ms
build_rows "search --anagram 'aenrst?'" 1.15
anagram_ms="${t[0]}"
mapfile -t t < <(medians 3 "bash an-loop.sh $an words.txt aenrst")
plain "search --anagram 'aenrst?' [static]" "$anagram_ms" "an, once per added letter" "${t[0]}" ms

# ---- the batch ---------------------------------------------------------------------
# A batch sets up for many patterns; it should cost no more than searching
# its patterns one by one. One pattern, ten, and the peak memory of three.
printf '%s\n' 'c?t' >one.txt
printf '%s\n' 'c?t' '_a_o_n_' 'ca*' '*ing' '?o?e' 'qu???' 'st*ed' 'x?' '??zz??' 'b?n?o' >ten.txt
printf '%s\n' 'c?t' '_a_o_n_' 'qu???' >three.txt
batch_rows() {  # list label, dictionary
  local list=$1 dict=$2 b
  # The batch's answers are each process's, pattern by pattern.
  "$lexoran" search --dict "$dict" --batch ten.txt | sort >batch-set.txt || true
  while IFS= read -r p; do
    "$lexoran" search --dict "$dict" -- "$p" 2>/dev/null | sed "s/^/$p\t/" || true
  done <ten.txt | sort >process-set.txt
  cmp -s batch-set.txt process-set.txt ||
    { echo "$list: the batch and the processes differ" >&2; exit 1; }
  local commands=()
  for program in "${programs[@]}"; do
    commands+=("$program search --dict $dict --batch one.txt")
  done
  for program in "${programs[@]}"; do commands+=("$program search --dict $dict -- 'c?t'"); done
  for program in "${programs[@]}"; do
    commands+=("$program search --dict $dict --batch ten.txt")
  done
  for program in "${programs[@]}"; do
    commands+=("bash process-loop.sh $program $dict ten.txt")
  done
  mapfile -t t < <(medians "$runs" "${commands[@]}")
  for ((b = 0; b < builds; ++b)); do
    judged "$list: search --batch, 1 pattern [${names[b]}]" "${t[b]}" "search 'c?t'" \
      "${t[builds + b]}" ms 1.2
    judged "$list: search --batch, 10 patterns [${names[b]}]" "${t[2 * builds + b]}" \
      "10 processes (a shell loop)" "${t[3 * builds + b]}" ms 0.5
  done
  for ((b = 2; b < builds; ++b)); do
    plain "$list: search --batch, 10 patterns [${names[b - 2]}]" "${t[2 * builds + b - 2]}" \
      "[${names[b]}]" "${t[2 * builds + b]}" ms
  done
}
batch_rows Full.Dic "$fulldic"
batch_rows "5M list" big.dic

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
  plain "peak memory, 5M list, search '$pattern'" "$a" "grep -E '$regex'" "$b" KiB
done
# Until its copies pay, a batch holds what one search holds.
memory_lists=("Full.Dic|$fulldic" "5M list|big.dic")
[[ -n $big50 ]] && memory_lists+=("50M list|$big50/big50m.dic")
for pair in "${memory_lists[@]}"; do
  list="${pair%%|*}"
  dict="${pair#*|}"
  for ((b = 0; b < builds; ++b)); do
    # Against the largest of its patterns searched alone.
    one=0
    while IFS= read -r p; do
      m=$(peak "${programs[b]}" search --dict "$dict" -- "$p")
      ((m > one)) && one=$m
    done <three.txt
    a=$(peak "${programs[b]}" search --dict "$dict" --batch three.txt)
    judged "peak memory, $list: batch of 3 [${names[b]}]" "$a" "largest of its searches" \
      "$one" KiB 2
  done
done
if [[ -n $big50 ]]; then
  for b in 0 1; do
    for pattern in 'c?t' 'z?t'; do
      a=$(peak "${programs[b]}" search --dict "$big50/big50m.dic" -- "$pattern")
      row "peak memory, 50M list, search '$pattern' [${names[b]}]" "$a KiB" "" "" "" \
        "$(verdict "$a" 8192) (<= 8192 KiB)"
    done
  done
fi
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
printf '%-50s %11s  %-38s %11s  %7s  %s\n' figure value "peer or floor" value ratio target
for r in "${rows[@]}"; do echo "$r"; done
echo
echo "builds: ${names[*]}; cores: $(nproc); load: $(cut -d' ' -f1-3 /proc/loadavg);" \
  "in-process details: $work/bench.json"
