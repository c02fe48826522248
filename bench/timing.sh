# Shell helpers shared by the comparison scripts: sourced, not run.

# With ignore_failure set, a command that exits non-zero (a search that
# finds nothing) is timed too.
#
# hyperfine pipes the output away: grep then writes as it would to a
# terminal or a file (with /dev/null it would stop at the first match).
# Prints the median in milliseconds of each command given. The runs are
# split into rounds of one run of each command, which take the commands
# in turn, so that a slow spell of a shared machine falls on each command
# alike rather than on whichever ran then; a command's median is over the
# times of all its runs.
medians() {
  local n="$1"
  shift
  local per=1 warm=1
  ((n < per)) && per=$n
  local rounds=$(((n + per - 1) / per))
  : >all-times.txt
  for ((round = 0; round < rounds; ++round)); do
    hyperfine -N ${ignore_failure:+-i} --output=pipe --warmup "$warm" --runs "$per" --export-json times.json "$@" \
      >/dev/null 2>&1
    # One line per command: its index and its run times in seconds.
    python3 -c '
import json
for i, r in enumerate(json.load(open("times.json"))["results"]):
    print(i, *r["times"])' >>all-times.txt
  done
  python3 -c '
import statistics
times = {}
for line in open("all-times.txt"):
    index, *values = line.split()
    times.setdefault(int(index), []).extend(map(float, values))
for index in sorted(times):
    print("%.3f" % (statistics.median(times[index]) * 1000))'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "ok" : "MISSED") }'; }

# Configures a Release build of the command line and the benchmarks, with
# the window on or off: configure_release SOURCE BUILD_FOLDER ON|OFF.
configure_release() {
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXORAN_BUILD_BENCH=ON \
    -DLEXORAN_BUILD_UI="$3" -DLEXORAN_BUILD_TESTS=OFF >/dev/null
}

# Builds lexoran and its bundled dictionary from git revision REV, exported
# into FOLDER/base-src and built in FOLDER/base: build_revision REV FOLDER.
build_revision() {
  rm -rf "$2/base-src"
  mkdir -p "$2/base-src"
  git archive "$1" | tar -x -C "$2/base-src"
  configure_release "$2/base-src" "$2/base" OFF
  cmake --build "$2/base" --target lexoran full_dic >/dev/null
}

# Prints the medians of two window benchmarks, in milliseconds, from
# ui_bench's JSON output: ui_bench_medians FILE NAME NAME.
ui_bench_medians() {
  python3 -c '
import json, sys
r = {b["run_name"].split("/")[1]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
     if b.get("aggregate_name") == "median"}
print("%.3f %.3f" % (r[sys.argv[2]], r[sys.argv[3]]))' "$@"
}
