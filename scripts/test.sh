#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test: the normal build, the
# sanitizer build, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

scripts/build.sh dev
ctest --preset dev -j "$jobs"

if [[ "${LEXORAN_QUICK:-}" == "" ]]; then
  scripts/build.sh asan
  ASAN_OPTIONS=detect_leaks=1 ctest --preset asan -j "$jobs"
  if [[ -x scripts/fuzz.sh ]]; then
    scripts/fuzz.sh
  fi
fi
