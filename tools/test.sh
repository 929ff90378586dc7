#!/usr/bin/env bash
# Installs what is missing and runs every check, each in a build folder of its own:
#   1. build-test/  g++ with AddressSanitizer and UndefinedBehaviorSanitizer: every test;
#   2. build-tsan/  clang with ThreadSanitizer: every test again, the real program's
#                   runs among them;
#   3. build-fuzz/  clang with libFuzzer: every fuzz target from its seeds for
#                   ZAVIK_FUZZ_SECONDS (default 10) each, all processors at once,
#                   through tools/fuzz.sh (which runs them for longer on its own).
# Tests of the real window run on an Xvfb display of their own when no display is set.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

started=$SECONDS
declare -a stepTimes=()
step_done() { stepTimes+=("$(printf '%-44s %4d s' "$1" $((SECONDS - $2)))"); }

t=$SECONDS
build=build-test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DZAVIK_SANITIZE=ON -DZAVIK_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
step_done "build with ASan and UBSan (build-test)" "$t"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
t=$SECONDS
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --timeout 300
step_done "tests with ASan and UBSan" "$t"

# ThreadSanitizer: reports end a test with exit code 66, which fails it. It
# needs a build of its own; ASan and UBSan stay off there.
t=$SECONDS
tsan=build-tsan
CC=clang CXX=clang++ cmake -S . -B "$tsan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DZAVIK_TSAN=ON -DZAVIK_BENCH=OFF -DZAVIK_WERROR=ON >/dev/null
cmake --build "$tsan" -j "$(nproc)"
step_done "build with ThreadSanitizer (build-tsan)" "$t"
t=$SECONDS
TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=0:second_deadlock_stack=1}" \
  ctest --test-dir "$tsan" -j "$(nproc)" --output-on-failure --timeout 300
step_done "tests with ThreadSanitizer" "$t"

t=$SECONDS
# A short run in CI keeps it well under its time; the long runs are tools/fuzz.sh's.
FUZZ_JOBS="${FUZZ_JOBS:-$(nproc)}" bash tools/fuzz.sh "${ZAVIK_FUZZ_SECONDS:-10}"
step_done "fuzz targets, ${ZAVIK_FUZZ_SECONDS:-10} s each (build-fuzz)" "$t"

printf '%s\n' "${stepTimes[@]}"
printf '%-44s %4d s\n' "all checks" $((SECONDS - started))
