#!/usr/bin/env bash
# Times, in one run, the search's letter classes against grep -E with the
# same regular expression, `anagram --sub` against `an -w` on the huge word
# list, a fifteen-letter rack with two blanks, and `search --near` against
# the same pattern's plain search; checks that each pair gives the same
# results (for `an`, up to its own rules, which are listed), and prints every
# figure with its peer and the ratio (medians, whole processes).
#
#   bench/question_compare.sh                        build (Release) and compare
#   LEXORAN_BENCH_RUNS=50 bench/question_compare.sh  more runs per command
#   LEXORAN_BENCH_BUILD=dir bench/question_compare.sh   another build folder
set -euo pipefail
# The peers at their fastest: bytewise, no multibyte decoding.
export LC_ALL=C
cd "$(dirname "$0")/.."
root=$PWD
build="${LEXORAN_BENCH_BUILD:-build/question-compare}"
runs="${LEXORAN_BENCH_RUNS:-30}"
huge=/usr/share/dict/american-english-huge

# ---- the tools -------------------------------------------------------------
LEXORAN_SETUP_EXTRA="hyperfine an python3" "$root/scripts/setup.sh"
an=/usr/games/an
[[ -x $an ]] || an=$(command -v an)

# ---- the build ---------------------------------------------------------------
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORAN_BUILD_BENCH=OFF \
  -DLEXORAN_BUILD_UI=OFF -DLEXORAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target lexoran full_dic >/dev/null
lexoran="$root/$build/bin/lexoran"

work="$root/$build/question-compare"
mkdir -p "$work"
cd "$work"
# grep's list: Full.Dic's plain words (lexoran leaves the flagged ones out
# unless asked), one per line.
"$lexoran" dump | awk -F'\t' '$2 == "" { print $1 }' >words.txt
# The huge list packed, flags from case, for the rack search.
"$lexoran" pack --word-list "$huge" huge.dic 2>/dev/null

source "$root/bench/timing.sh"

rows=()
row() { rows+=("$(printf '%-44s %11s  %-34s %11s  %7s  %s' "$@")"); }
judged() {
  local r
  r=$(ratio "$2" "$4")
  row "$1" "$2 ms" "$3" "$4 ms" "$r" "$(verdict "$r" "$5") (<= $5)"
}
same() {  # label, two files
  if ! cmp -s "$2" "$3"; then
    echo "$1: the results differ ($(wc -l <"$2") lines against $(wc -l <"$3"))" >&2
    diff "$2" "$3" | head >&2
    exit 1
  fi
}

echo "Checking that each pair gives the same results..."
consonant='[b-df-hj-np-tv-z]'
patterns=('c@#e' '[bcd]?[!aeiou]*ing' '*[xz]@#')
regexes=("^c[aeiou]${consonant}e\$" "^[bcd].[^aeiou].*ing\$" "^.*[xz][aeiou]${consonant}\$")
for i in "${!patterns[@]}"; do
  "$lexoran" search --classes "${patterns[$i]}" >lx-class$i.txt
  grep -E "${regexes[$i]}" words.txt >grep-class$i.txt
  same "search --classes '${patterns[$i]}'" lx-class$i.txt grep-class$i.txt
done

# an -w against --sub, as sets of lower-case words, on the words that both
# read alike: letters only, a capital at most first or throughout.
grep -E '^([A-Za-z][a-z]*|[A-Z]+)$' "$huge" >alike.txt
"$lexoran" pack --word-list alike.txt alike.dic 2>/dev/null
"$lexoran" anagram --dict alike.dic --caps --abbrevs --sub aenrstl | tr 'A-Z' 'a-z' |
  sort -u >lx-sub.txt
"$an" -w -d alike.txt aenrstl | tr 'A-Z' 'a-z' | sort -u >an-sub.txt
same "anagram --sub aenrstl against an -w on the words both read alike" lx-sub.txt an-sub.txt
# On the whole list each keeps its own rules: an keeps a word with an
# apostrophe or a capital inside and passes over the bytes of an accented
# letter; pack leaves the first two out and folds the accent (flagged
# foreign). The lines that differ, for the record.
"$lexoran" anagram --dict huge.dic --caps --abbrevs --foreign --sub aenrstl >lx-raw.txt
"$an" -w -d "$huge" aenrstl >an-raw.txt
tr 'A-Z' 'a-z' <lx-raw.txt | sort -u >lx-huge.txt
tr 'A-Z' 'a-z' <an-raw.txt | sort -u >an-huge.txt
only_an=$(comm -13 lx-huge.txt an-huge.txt | tr "\n" " ")
only_lx=$(comm -23 lx-huge.txt an-huge.txt | tr "\n" " ")

rack='aeinrstlcdoum??'
near='maroxns'
"$lexoran" search "$near" >/dev/null 2>&1 && { echo "'$near' fits a word" >&2; exit 1; }
"$lexoran" search --near "$near" >near.txt
for position in $(cut -f1 near.txt | sort -u); do
  freed=$(echo "$near" | sed "s/./?/$position")
  "$lexoran" search "$freed" | sed "s/^/$position\t/"
done >near-by-hand.txt
same "search --near $near against freeing each letter by hand" near.txt near-by-hand.txt

echo "Timing ($runs runs each)..."
for i in "${!patterns[@]}"; do
  mapfile -t t < <(medians "$runs" "$lexoran search --classes '${patterns[$i]}'" \
    "grep -E '${regexes[$i]}' words.txt")
  judged "search --classes '${patterns[$i]}'" "${t[0]}" "grep -E" "${t[1]}" 0.35
done
mapfile -t t < <(medians "$runs" "$lexoran anagram --dict huge.dic --sub aenrstl" \
  "$an -w -d $huge aenrstl")
judged "anagram --sub aenrstl (huge, packed)" "${t[0]}" "an -w (huge)" "${t[1]}" 0.2
mapfile -t t < <(medians "$runs" "$lexoran anagram --dict $huge --sub aenrstl")
row "anagram --sub aenrstl (huge, as text)" "${t[0]} ms" "" "" "" "(for information)"
mapfile -t t < <(medians "$runs" "$lexoran anagram --sub '$rack'" \
  "$lexoran anagram --dict huge.dic --sub '$rack'")
row "anagram --sub '$rack' (Full.Dic)" "${t[0]} ms" "" "" "" "$(verdict "${t[0]}" 50) (<= 50 ms)"
row "anagram --sub '$rack' (huge)" "${t[1]} ms" "" "" "" "$(verdict "${t[1]}" 50) (<= 50 ms)"
# The plain search finds nothing: its exit status is 1.
mapfile -t t < <(ignore_failure=1 medians "$runs" "$lexoran search --near $near" \
  "$lexoran search $near")
judged "search --near $near" "${t[0]}" "search $near" "${t[1]}" 3

echo
printf '%-44s %11s  %-34s %11s  %7s  %s\n' "lexoran" "median" "peer" "median" "ratio" "target"
printf '%s\n' "${rows[@]}"
echo
echo "an -w aenrstl on the huge list: $(wc -l <an-raw.txt) lines, $(wc -l <an-huge.txt) in lower case;"
echo "  lexoran --sub: $(wc -l <lx-raw.txt) words. On the $(wc -l <alike.txt) words both read alike:" \
  "the same $(wc -l <lx-sub.txt) words."
echo "  only an: $only_an"
echo "  only lexoran: $only_lx"
echo "search --near $near: $(wc -l <near.txt) near misses, the same as freeing each letter by hand."
