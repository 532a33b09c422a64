#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

export MURLO_CI_START="${MURLO_CI_START:-$(date +%s)}"
./scripts/install-deps.sh

# Paths relative to the checkout in the compiler cache, so a fresh clone (CI) still hits it;
# this matters most for the sanitizer builds below, which compile JUCE twice more.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
./scripts/build.sh

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY="$display"

# Tests write their settings and data folders into a scratch home, never the user's; the
# compiler cache stays where it was, so the sanitizer builds below still find it.
export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo "$HOME/.cache/ccache")}"
scratch_home="$(mktemp -d)"
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$scratch_home"' EXIT
export HOME="$scratch_home" XDG_DATA_HOME="$scratch_home/.local/share" MURLO_SCRATCH_HOME="$scratch_home"

ctest --test-dir "${MURLO_BUILD_DIR:-build}" --output-on-failure -j "${MURLO_TEST_JOBS:-2}"

# The same tests again under AddressSanitizer+UBSan, and the threaded ones under ThreadSanitizer.
./scripts/test-sanitizers.sh
