#!/usr/bin/env bash
# Usage: completion_test.sh COMPLETION LEXORAN
#
# Completes command lines with the bash completion file against the built
# program and compares the candidates offered.
set -uo pipefail
completion=$1 lexoran=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/files" && ln -s "$lexoran" "$work/bin/lexoran"
touch "$work/files/Own.Dic" "$work/files/words.txt"
PATH=$work/bin:$PATH
cd "$work/files"
# shellcheck source=/dev/null
source "$completion"

failures=0
# Each case: the words typed (the last one being completed) | the candidates.
# Candidates that depend on what the program offers are checked to be
# there; the rest exactly.
while IFS='|' read -r typed expected; do
  read -r -a words <<<"$typed"
  [[ $typed == *" " ]] && words+=("")
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _lexoran
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [[ $expected == "~"* ]]; then
    for want in ${expected#\~}; do
      [[ " $got " == *" $want "* ]] || { echo "FAIL [$typed]: '$want' not in '$got'"; failures=1; }
    done
  elif [[ $got != "$expected" ]]; then
    echo "FAIL [$typed]: got '$got', expected '$expected'"
    failures=1
  fi
done <<'CASES'
lexoran |~search anagram pack dump define
lexoran de|define
lexoran se|search
lexoran -|~--help -V --version
lexoran search --|~--dict --exclude --abbrevs --foreign --caps --anagram --define --line-buffered
lexoran search --di|--dict
lexoran search --dict |Own.Dic words.txt
lexoran search --dict = |Own.Dic words.txt
lexoran search --dict = wo|words.txt
lexoran search --exclude |
lexoran search --|~--classes --include --min-length --max-length --near
lexoran search --include |
lexoran search --min-length |
lexoran search --max-length = |
lexoran search --caps ca|
lexoran search -- |
lexoran search --batch |Own.Dic words.txt
lexoran search --|~--order --max-level
lexoran search --order |common dictionary
lexoran search --order = c|common
lexoran search --max-level |
lexoran anagram --order |common dictionary
lexoran pack --scores |Own.Dic words.txt
lexoran anagram --|~--dict --exclude --words --fit
lexoran anagram --words |
lexoran anagram --|~--sub --min-length
lexoran anagram --sub |
lexoran anagram --fit |
lexoran anagram --dict |Own.Dic words.txt
lexoran anagram aeinr|
lexoran pack --word-list |Own.Dic words.txt
lexoran pack --words |Own.Dic words.txt
lexoran pack --names = O|Own.Dic
lexoran pack w|words.txt
lexoran dump |Own.Dic words.txt
lexoran define |
lexoran define ora|
CASES
exit $failures
