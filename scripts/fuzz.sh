#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset, build/fuzz) and runs each for a
# bounded time from its seed corpus. Fails on any crash, leak, timeout or
# sanitizer report. The corpus is copied first: the repository is never
# written. LEXORAN_FUZZ_SECONDS sets the time per target (default 10).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${LEXORAN_FUZZ_SECONDS:-10}"

work="$(mktemp -d "${TMPDIR:-/tmp}/lexoran-fuzz-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Quiet unless the build fails.
if ! { cmake --preset fuzz && cmake --build --preset fuzz; } >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  echo "fuzz: build FAILED"
  exit 1
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

status=0
for seeds in fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  binary="build/fuzz/fuzz/$target"
  if [[ ! -x "$binary" ]]; then
    echo "fuzz $target: FAILED (no binary $binary)"
    status=1
    continue
  fi
  corpus="$work/$target"
  mkdir -p "$corpus" "$work/artifacts-$target"
  cp "$seeds"* "$corpus"/
  log="$work/$target.log"
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -max_len=4096 -print_final_stats=1 \
       -artifact_prefix="$work/artifacts-$target/" "$corpus" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)"
    echo "fuzz $target: ok, ${runs:-?} runs in ${seconds}s, ${cov:-cov: ?}"
  else
    echo "fuzz $target: FAILED"
    tail -n 60 "$log"
    for a in "$work/artifacts-$target"/*; do
      [[ -e "$a" ]] || continue
      echo "--- input $(basename "$a") (hex):"
      od -An -tx1 "$a" | head -20
    done
    status=1
  fi
done
exit "$status"
