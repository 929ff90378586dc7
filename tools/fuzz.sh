#!/usr/bin/env bash
# Builds the fuzz targets under fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each for a bounded time.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET ...]
#
# SECONDS per target (default 600); TARGET names such as weather_reply_fuzz
# (default: every target). FUZZ_JOBS targets run at once (default: half the
# processors). Each target starts from its seeds, made by the tests' fixture
# builders, and keeps what it finds in build-fuzz/corpus/<target>/ between runs.
# A crash, a sanitizer report, a leak or an input taking over 30 s (a loaded
# machine stalls an input for 10 s now and then) is kept in
# build-fuzz/crashes/<target>/ and fails the run; rerun it with (absolute paths)
#   build-fuzz/fuzzers/<target> build-fuzz/crashes/<target>/<file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-600}"
shift || true
jobs="${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}"
build="$PWD/build-fuzz"  # absolute: a target works in a folder of its own

bash tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DZAVIK_FUZZ=ON -DZAVIK_BENCH=OFF -DZAVIK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target zavik_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build"/fuzzers/*_fuzz; do
    targets+=("$(basename "$program")")
  done
fi

# Most targets write each input to a file: a folder in memory keeps that off the disk (and its syncs cheap).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_target() {
  local target="$1" program="$build/fuzzers/$1"
  local corpus="$build/corpus/$target" crashes="$build/crashes/$target" log="$build/logs/$target.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  "$program" -zavik_write_seeds="$corpus" >/dev/null
  local dict=()
  if [ -s "$corpus.dict" ]; then
    dict=(-dict="$corpus.dict")
  fi
  "$program" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$crashes/" "$corpus" >"$log" 2>&1
}

echo "fuzzing ${#targets[@]} targets for ${seconds} s each, ${jobs} at a time"
declare -A pids=()
failed=()
for target in "${targets[@]}"; do
  if [ ! -x "$build/fuzzers/$target" ]; then
    echo "no such target: $target" >&2
    exit 2
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  run_target "$target" &
  pids[$target]=$!
done
for target in "${targets[@]}"; do
  if ! wait "${pids[$target]}"; then
    failed+=("$target")
  fi
done

printf '%-26s %12s %10s %8s  %s\n' target runs "runs/s" corpus result
for target in "${targets[@]}"; do
  log="$build/logs/$target.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  files=$(find "$build/corpus/$target" -type f | wc -l)
  result=ok
  if printf '%s\n' "${failed[@]}" | grep -qx "$target"; then
    result="FAILED: $(ls "$build/crashes/$target" | head -n 3 | tr '\n' ' ') (see $log)"
  fi
  printf '%-26s %12s %10s %8s  %s\n' "$target" "${runs:-?}" "${rate:-?}" "$files" "$result"
done

if [ ${#failed[@]} -gt 0 ]; then
  for target in "${failed[@]}"; do
    echo "----- $target" >&2
    grep -A 30 -m 1 -E '^==[0-9]+==|runtime error|ERROR: libFuzzer' "$build/logs/$target.log" >&2 || tail -n 30 "$build/logs/$target.log" >&2
  done
  exit 1
fi
