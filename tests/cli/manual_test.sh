#!/usr/bin/env bash
# Usage: manual_test.sh MANUAL LEXORAN
#
# The user manual names every command that `lexoran --help` lists and every
# long option that each command's --help lists, so that a new option cannot
# ship undocumented.
set -uo pipefail
manual=$1 lexoran=$2
commands=$("$lexoran" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && NF { print $1 }')
if [[ -z $commands ]]; then
  echo "no commands found in 'lexoran --help'"
  exit 1
fi
missing=0
need() {
  if ! grep -qE -- "$2" "$manual"; then
    echo "the manual does not name $1"
    missing=1
  fi
}
for option in $("$lexoran" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  [[ $option == --help ]] || need "$option" "$option([^a-z-]|\$)"
done
for command in $commands; do
  need "'lexoran $command'" "lexoran $command([^a-z-]|\$)"
  for option in $("$lexoran" "$command" --help | sed -n '/^Options:/,/^$/p' |
                  grep -oE -- '^ +(-[A-Za-z],)?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u); do
    [[ $option == --help ]] || need "$option of $command" "$option([^a-z-]|\$)"
  done
done
exit $missing
