#!/usr/bin/env bash
# Sets up the machine, builds, and opens the window on the bundled dictionary.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh dev >/dev/null
if [[ -x build/dev/bin/lexoran2 ]]; then
  exec build/dev/bin/lexoran2 "$@"
fi
exec build/dev/bin/lexoran search _a_o_n_
