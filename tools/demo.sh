#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it from its own folder.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

build=build
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZAVIK_TESTS=OFF -DZAVIK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target zavik

cd "$build/bin"
exec ./zavik
