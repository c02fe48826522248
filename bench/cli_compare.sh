#!/usr/bin/env bash
# Times the command line's anagram search against `an` and a one-pass awk,
# and one batch search against a process per pattern (lexoran's own and
# grep's), on the bundled dictionary's plain words; checks that each pair
# gives the same results, and prints every figure with its peer and the
# ratio (medians).
#
#   bench/cli_compare.sh                     build (Release, build/cli-compare) and compare
#   LEXORAN_BENCH_RUNS=50 bench/cli_compare.sh      more runs per command
#   LEXORAN_BENCH_BUILD=dir bench/cli_compare.sh    another build folder
set -euo pipefail
# The peers at their fastest: bytewise, no multibyte decoding.
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$PWD
build="${LEXORAN_BENCH_BUILD:-build/cli-compare}"
runs="${LEXORAN_BENCH_RUNS:-30}"
# A thousand processes take seconds a run: fewer runs of those.
batch_runs="${LEXORAN_BENCH_BATCH_RUNS:-5}"

# ---- the tools -------------------------------------------------------------
LEXORAN_SETUP_EXTRA="hyperfine an python3" "$root/scripts/setup.sh"
an=/usr/games/an
[[ -x $an ]] || an=$(command -v an)

# ---- the build ---------------------------------------------------------------
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORAN_BUILD_BENCH=OFF \
  -DLEXORAN_BUILD_UI=OFF -DLEXORAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target lexoran full_dic >/dev/null
lexoran="$root/$build/bin/lexoran"

work="$root/$build/cli-compare"
mkdir -p "$work"
cd "$work"
# The peers' dictionary: Full.Dic's plain words (lexoran leaves the flagged
# ones out unless asked), one per line.
"$lexoran" dump | awk -F'\t' '$2 == "" { print $1 }' >words.txt

source "$root/bench/timing.sh"

rows=()
row() { rows+=("$(printf '%-40s %11s  %-30s %11s  %7s  %s' "$@")"); }
judged() {
  local r
  r=$(ratio "$2" "$4")
  row "$1" "$2 ms" "$3" "$4 ms" "$r" "$(verdict "$r" "$5") (<= $5)"
}
# Each phrase with its words sorted, then the phrases sorted: a result set.
phrase_set() {
  awk '{ n = split($0, w, " ")
         for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (w[j] < w[i]) { t = w[i]; w[i] = w[j]; w[j] = t }
         s = w[1]; for (i = 2; i <= n; i++) s = s " " w[i]; print s }' | sort -u
}
same() {  # label, two files
  if ! cmp -s "$2" "$3"; then
    echo "$1: the results differ ($(wc -l <"$2") lines against $(wc -l <"$3"))" >&2
    diff "$2" "$3" | head >&2
    exit 1
  fi
}

echo "Checking that each pair gives the same results..."

# ---- anagrams ----------------------------------------------------------------
cat >awk-one-pass.sh <<'SCRIPT'
LC_ALL=C awk 'length($0) == 8 && /a/ && /e/ && /n/ && /r/ && /s/ && /t/' "$1"
SCRIPT
"$lexoran" anagram aenrst | phrase_set >lx1.txt
"$an" -d words.txt -l 1 aenrst | phrase_set >an1.txt
same "anagram aenrst" lx1.txt an1.txt
"$lexoran" anagram --words 2 dictionary | phrase_set >lx2.txt
"$an" -d words.txt -l 2 dictionary | phrase_set >an2.txt
same "anagram --words 2 dictionary" lx2.txt an2.txt
"$lexoran" anagram 'aenrst??' | sort >lx3.txt
bash awk-one-pass.sh words.txt | sort >awk3.txt
same "anagram aenrst??" lx3.txt awk3.txt

# ---- batch -------------------------------------------------------------------
# A thousand patterns of the kinds a grid-filling script asks, drawn from the
# words at random (a fixed seed): four in five of a fixed length with about
# half the letters known, then prefix*suffix, *suffix, and ones that fit
# nothing. '*' stands only at the ends of a stretch of letters, where the
# search's '*' and the regex's .* agree.
awk 'BEGIN { srand(13) }
     length($0) >= 4 { w[++n] = $0 }
     END {
       for (i = 0; i < 1000; i++) {
         x = w[int(rand() * n) + 1]; m = length(x); r = rand()
         if (r < 0.80) {
           p = ""; for (j = 1; j <= m; j++) p = p (rand() < 0.45 ? substr(x, j, 1) : "?")
         } else if (r < 0.92) p = substr(x, 1, 2) "*" substr(x, m - 1)
         else if (r < 0.97) p = "*" substr(x, m - 3)
         else p = "zq" substr(x, 3, 1) "?x"
         print p
       }
     }' words.txt >patterns.txt
sed 's/?/./g; s/\*/.*/g; s/^/^/; s/$/$/' patterns.txt >regexes.txt
cat >lexoran-loop.sh <<'SCRIPT'
while IFS= read -r p; do "$1" search -- "$p"; done <"$2" 2>/dev/null
exit 0
SCRIPT
cat >grep-loop.sh <<'SCRIPT'
while IFS= read -r r; do grep -E "$r" "$2"; done <"$1"
exit 0
SCRIPT
# The same answers, pattern by pattern: as the batch prints them, from a
# process per pattern, and from grep.
"$lexoran" search --batch patterns.txt | sort >batch.txt || true
while IFS= read -r p; do "$lexoran" search -- "$p" 2>/dev/null | sed "s/^/$p\t/" || true; done \
  <patterns.txt | sort >processes.txt
paste patterns.txt regexes.txt | while IFS=$'\t' read -r p r; do
  grep -E "$r" words.txt | sed "s/^/$p\t/" || true
done | sort >grep.txt
same "search --batch against a process each" batch.txt processes.txt
same "search --batch against grep" batch.txt grep.txt
answers=$(wc -l <batch.txt)

echo "Timing ($runs runs each; $batch_runs of the thousand-process loops)..."
mapfile -t t < <(medians "$runs" "$lexoran anagram aenrst" "$an -d words.txt -l 1 aenrst")
judged "anagram aenrst" "${t[0]}" "an -l 1 aenrst" "${t[1]}" 0.5
mapfile -t t < <(medians "$runs" "$lexoran anagram --words 2 dictionary" \
  "$an -d words.txt -l 2 dictionary")
judged "anagram --words 2 dictionary" "${t[0]}" "an -l 2 dictionary" "${t[1]}" 0.5
mapfile -t t < <(medians "$runs" "$lexoran anagram aenrst??" "bash awk-one-pass.sh words.txt")
judged "anagram 'aenrst??'" "${t[0]}" "one-pass awk" "${t[1]}" 0.5

mapfile -t t < <(medians "$batch_runs" \
  "$lexoran search --batch patterns.txt" \
  "bash lexoran-loop.sh $lexoran patterns.txt" \
  "bash grep-loop.sh regexes.txt words.txt")
judged "search --batch (1,000 patterns)" "${t[0]}" "1,000 lexoran search" "${t[1]}" 0.05
judged "search --batch (1,000 patterns)" "${t[0]}" "1,000 grep -E" "${t[2]}" 0.05

echo
printf '%-40s %11s  %-30s %11s  %7s  %s\n' "lexoran" "median" "peer" "median" "ratio" "target"
printf '%s\n' "${rows[@]}"
echo
echo "The batch gave $answers PATTERN<TAB>WORD lines, the same as the processes and grep."
