#!/usr/bin/env bash
# Configures build/ once and builds in it: everything (plug-in, tools, tests, benchmarks), or only
# the targets named and what they need:
#   scripts/build.sh                                         # everything
#   scripts/build.sh murlo_clap murlo_bankgen murlo_testhost  # what the install command uses
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${MURLO_BUILD_DIR:-build}"

# The targets precompile JUCE's headers; ccache caches those compiles only when told that the
# precompiled header's own time stamps and defines may be ignored.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
JOBS="${MURLO_JOBS:-$(nproc)}"

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$BUILD_DIR" -j "$JOBS" ${1:+--target} "$@"
