#!/bin/sh
# Usage: help-for-man.sh LEXORAN --help
#
# Prints lexoran's own --help and then every subcommand's, arranged the way
# help2man reads them: each subcommand's usage joins the synopsis, the
# program's closing notes its description, and each subcommand's options a
# sub-section of COMMANDS. The page thus always lists the subcommands and
# options the program has.
set -eu
lexoran=$1
[ "${2:-}" = --help ] || { echo "usage: $0 LEXORAN --help" >&2; exit 2; }

top=$(mktemp)
notes=$(mktemp)
trap 'rm -f "$top" "$notes"' EXIT
"$lexoran" --help >"$top"
subs=$(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\)  .*/\1/p' "$top")
# The notes after the list of subcommands describe the program as a whole;
# its examples are left to the page's EXAMPLES, which says what each does.
awk '/^Examples:$/ { examples = 1; next }
     examples && /^  / { next }
     { examples = 0 }
     done && NF { print }
     /^Subcommands:/ { list = 1 }
     list && !NF { done = 1 }' "$top" >"$notes"

# The first line describes the program, the second is its usage.
sed -n 2p "$top"
for sub in $subs; do
  "$lexoran" "$sub" --help | sed -n 's/^Usage: /  or:  /p'
done
echo
sed -n 1p "$top"
echo
awk '{ print; print "" }' "$notes"
sed -n '/^Options:/,/^$/p' "$top"
echo
echo '*Commands*'
for sub in $subs; do
  # Heading from the usage line, the description under it, the options
  # without their headings or the repeated --help, and the subcommand's own
  # notes and examples (the program's notes, which a subcommand may repeat,
  # are already said).
  "$lexoran" "$sub" --help | awk -v notes="$notes" '
    BEGIN { while ((getline line < notes) > 0) said[line] = 1 }
    NR == 1 { description = $0; next }
    NR == 2 { sub(/^Usage: /, ""); print $0 ":"; print "  " description; print ""; next }
    /^Examples:$/ { examples = 1; print "  Examples:"; next }
    examples && /^  / { sub(/^  /, "    $ "); print; next }
    { examples = 0 }
    /^(Positionals|Options):$/ { next }
    /^  -h,--help / { next }
    $0 in said { next }
    /^  [A-Z][A-Z_]* / { sub(/ TEXT/, ""); sub(/ REQUIRED/, "") }
    /^[^ ]/ { print "  " $0; next }
    { print }'
  echo
done
