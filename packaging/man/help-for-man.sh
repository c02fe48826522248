#!/bin/sh
# Usage: help-for-man.sh LEXORAN --help
#
# Prints lexoran's own --help and then every subcommand's, arranged the way
# help2man reads: each subcommand's usage joins the synopsis and its options
# go into a COMMANDS section, one sub-section per subcommand. The page thus
# always lists the subcommands and options the program has.
set -eu
lexoran=$1
[ "${2:-}" = --help ] || { echo "usage: $0 LEXORAN --help" >&2; exit 2; }

top=$("$lexoran" --help)
subs=$(printf '%s\n' "$top" | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\)  .*/\1/p')

# The first line describes the program, the second is its usage.
printf '%s\n' "$top" | sed -n 2p
for sub in $subs; do
  "$lexoran" "$sub" --help | sed -n 's/^Usage: /  or:  /p'
done
echo
printf '%s\n' "$top" | sed -n 1p
# The subcommands are listed once, under COMMANDS.
printf '%s\n' "$top" | sed '1,2d; /^Subcommands:/,/^$/d'
echo
echo '*Commands*'
for sub in $subs; do
  # Heading from the usage line; the description indented under it; the
  # option lists without their own headings or the repeated --help line.
  "$lexoran" "$sub" --help | awk '
    NR == 1 { description = $0; next }
    NR == 2 { sub(/^Usage: /, ""); print $0 ":"; print "  " description; print ""; next }
    /^(Positionals|Options):$/ { next }
    /^  -h,--help / { next }
    /^  [A-Z][A-Z_]* / { sub(/ TEXT( REQUIRED)?/, "") }
    /^[^ ]/ { print "  " $0; next }
    { print }'
  echo
done
