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
trap 'rm -f "$top"' EXIT
"$lexoran" --help >"$top"
subs=$(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z0-9-]*\)  .*/\1/p' "$top")

# The first line describes the program, the second is its usage.
sed -n 2p "$top"
for sub in $subs; do
  "$lexoran" "$sub" --help | sed -n 's/^Usage: /  or:  /p'
done
echo
sed -n 1p "$top"
echo
# The notes after the list of subcommands describe the program as a whole.
awk 'done && NF { print; print "" } /^Subcommands:/ { list = 1 } list && !NF { done = 1 }' "$top"
sed -n '/^Options:/,/^$/p' "$top"
echo
echo '*Commands*'
for sub in $subs; do
  # Heading from the usage line, the description under it, the options
  # without their headings or the repeated --help, and the subcommand's own
  # notes (the program's, which a subcommand repeats, are already said).
  "$lexoran" "$sub" --help | awk -v top="$top" '
    BEGIN { while ((getline line < top) > 0) if (line != "") seen[line] = 1 }
    NR == 1 { description = $0; next }
    NR == 2 { sub(/^Usage: /, ""); print $0 ":"; print "  " description; print ""; next }
    /^(Positionals|Options):$/ { next }
    /^  -h,--help / { next }
    $0 in seen { next }
    /^Examples:$/ { examples = 1; print "  Examples:"; next }
    examples && /^  / { sub(/^  /, "    $ "); print; next }
    { examples = 0 }
    /^  [A-Z][A-Z_]* / { sub(/ TEXT/, ""); sub(/ REQUIRED/, "") }
    /^[^ ]/ { print "  " $0; next }
    { print }'
  echo
done
