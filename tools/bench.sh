#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/, no tests), runs every bench_*
# program and prints one table of their goals: each benchmark's time beside the
# floor measured in the same run, the ratio and the goal (or a resident size
# beside the process's size at its start or another run's size, and its largest size).
#
#   bash tools/bench.sh                 # every benchmark program
#   bash tools/bench.sh dbase_read      # only bench_dbase_read (any number of names)
#   bash tools/bench.sh -- --benchmark_filter=100000   # arguments after -- go to every program
#
# BENCH_REPETITIONS (default 5) repeats each benchmark; the table uses the median.
# BENCH_JOBS (default: all processors) sets the build's parallel jobs.
# The programs' own output is kept in build-bench/bench-output/<program>.txt.
# Exits 1 when a program fails; a missed goal is shown in the table, not an error,
# since a loaded machine can miss one.
set -euo pipefail
cd "$(dirname "$0")/.."

names=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then
    shift
    break
  fi
  names+=("${1#bench_}")
  shift
done
bench_args=("$@")

bash tools/install-deps.sh

build=build-bench
if [ ${#names[@]} -eq 0 ]; then
  for src in bench/*.cpp; do
    names+=("$(basename "$src" .cpp)")
  done
fi
targets=()
for name in "${names[@]}"; do
  if [ ! -f "bench/$name.cpp" ]; then
    echo "no benchmark program bench/$name.cpp" >&2
    exit 2
  fi
  targets+=("bench_$name")
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZAVIK_TESTS=OFF -DZAVIK_BENCH=ON >/dev/null
cmake --build "$build" -j "${BENCH_JOBS:-$(nproc)}" --target "${targets[@]}"

out=$build/bench-output
mkdir -p "$out"
goal_lines=$out/goals.txt
: > "$goal_lines"
failed=()
for target in "${targets[@]}"; do
  echo "== $target"
  # Interleaved repetitions give a benchmark and its floor the same share of a
  # busy machine's load.
  if ! "$build/bench/$target" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
      --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
      "${bench_args[@]}" | tee "$out/$target.txt"; then
    failed+=("$target")
  fi
  # Colour codes (--benchmark_color=true) would hide a line's start.
  sed 's/\x1b\[[0-9;]*m//g' "$out/$target.txt" | grep -E '^(RATIO|ABSOLUTE|MEMORY) ' >> "$goal_lines" || true
done

echo
# One row per goal line; times in the largest unit that keeps them above 1.
awk '
  function fmt(ns) {
    if (ns == "-") return "-"
    ns += 0
    if (ns >= 1e9) return sprintf("%.2f s", ns / 1e9)
    if (ns >= 1e6) return sprintf("%.2f ms", ns / 1e6)
    if (ns >= 1e3) return sprintf("%.2f us", ns / 1e3)
    return sprintf("%.1f ns", ns)
  }
  function mb(bytes) {
    if (bytes == "-") return "-"
    return sprintf("%.1f MB", bytes / 1048576)
  }
  function field(key,    i) {
    for (i = 3; i <= NF; ++i) if (index($i, key "=") == 1) return substr($i, length(key) + 2)
    return "-"
  }
  # The verdict: met, MISSED, or the text in brackets (not run, error).
  function verdict(    i, text) {
    if ($NF == "met" || $NF == "MISSED") return $NF
    text = ""
    for (i = 3; i <= NF; ++i) if (text != "" || substr($i, 1, 1) == "(") text = text (text == "" ? "" : " ") $i
    return text == "" ? "-" : text
  }
  BEGIN { n = 0 }
  {
    ++n
    name[n] = $2
    if ($1 == "MEMORY") {
      t[n] = mb(field("resident_bytes"))
      fl[n] = (field("floor") == "start" ? "process at start" : field("floor")) " " mb(field("floor_bytes"))
      r[n] = "-"; g[n] = "<= " mb(field("goal_bytes"))
    } else if ($1 == "RATIO") {
      t[n] = fmt(field("time_ns")); fl[n] = field("floor") " " fmt(field("floor_ns"))
      r[n] = field("ratio"); g[n] = "<= " field("goal") "x"
    } else {
      t[n] = fmt(field("time_ns")); fl[n] = "-"; r[n] = "-"; g[n] = "<= " fmt(field("goal_ns"))
    }
    v[n] = verdict()
  }
  END {
    if (n == 0) { print "no goals reported"; exit }
    # Columns as wide as their longest entry, at least as before.
    wn = 48; wf = 44
    for (i = 1; i <= n; ++i) {
      if (length(name[i]) > wn) wn = length(name[i])
      if (length(fl[i]) > wf) wf = length(fl[i])
    }
    fmtline = "%-" wn "s %12s  %-" wf "s %8s  %11s  %s\n"
    printf fmtline, "benchmark", "time/size", "floor", "ratio", "goal", "result"
    for (i = 1; i <= n; ++i) printf fmtline, name[i], t[i], fl[i], r[i], g[i], v[i]
  }
' "$goal_lines"

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
