#!/usr/bin/env bash
# Configures once and builds everything (plug-in, tools, tests, benchmarks) in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${MURLO_BUILD_DIR:-build}"
JOBS="${MURLO_JOBS:-$(nproc)}"

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
cmake --build "$BUILD_DIR" -j "$JOBS"
