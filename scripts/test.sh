#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test on virtual X displays.
set -euo pipefail
cd "$(dirname "$0")/.."

export MURLO_CI_START="${MURLO_CI_START:-$(date +%s)}"
./scripts/install-deps.sh

# Paths relative to the checkout in the compiler cache, so a fresh clone (CI) still hits it;
# this matters most for the sanitizer builds below, which compile JUCE twice more.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
./scripts/build.sh

# Tests write their settings and data folders into a scratch home, never the user's; the
# compiler cache stays where it was, so the sanitizer builds below still find it.
export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir 2>/dev/null || echo "$HOME/.cache/ccache")}"
scratch_home="$(mktemp -d)"
source scripts/test-suites.sh
trap 'stop_test_displays; rm -rf "$scratch_home"' EXIT
start_test_displays "$scratch_home"
export HOME="$scratch_home" XDG_DATA_HOME="$scratch_home/.local/share" MURLO_SCRATCH_HOME="$scratch_home"
export MURLO_TEST_SUMMARY="$scratch_home/suites"

# As many tests at once as the machine has cores (MURLO_TEST_JOBS overrides).
run_suite main "${MURLO_BUILD_DIR:-build}"

# The same tests again under AddressSanitizer+UBSan, and the threaded ones under ThreadSanitizer.
./scripts/test-sanitizers.sh
report_suites
