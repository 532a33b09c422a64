#!/usr/bin/env bash
# Sanitizer suites, each in a build directory of its own with only the product and the tests:
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer, the whole test suite
#   build-tsan  ThreadSanitizer, the threaded tests: every test whose suite name ends in
#               "Threads" (gtest name Suite...Threads.Case, picked by ctest -R 'Threads\.')
# scripts/test.sh runs this after the main tests; on its own it needs the dependencies of
# scripts/install-deps.sh. MURLO_SANITIZERS="asan" or "tsan" runs one suite; "none" skips both.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS="${MURLO_JOBS:-$(nproc)}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
suites="${MURLO_SANITIZERS:-asan tsan}"
[ "$suites" = "none" ] && exit 0

# Each suite's count goes on the calling test command's last line; run alone, on this script's.
source scripts/test-suites.sh
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done' EXIT
standalone=""
if [ -z "${MURLO_TEST_SUMMARY:-}" ]; then
    standalone=1
    MURLO_TEST_SUMMARY="$(mktemp)"
    cleanup+=("rm -f '$MURLO_TEST_SUMMARY'")
fi

# CI must finish in its time slot even on a slow machine: a suite that would start after the
# budget (minutes since scripts/test.sh began) is skipped with a notice instead of timing out.
budget_minutes="${MURLO_CI_BUDGET_MINUTES:-35}"
start="${MURLO_CI_START:-$(date +%s)}"
within_budget() {
    local elapsed=$(( ($(date +%s) - start) / 60 ))
    if [ "$elapsed" -ge "$budget_minutes" ]; then
        echo "== SKIPPED sanitizer suite $1: $elapsed minutes used of a $budget_minutes-minute budget"
        note_suite "$1: skipped after $elapsed minutes"
        return 1
    fi
}

built=""
for suite in $suites; do
    within_budget "$suite" || continue
    case "$suite" in
        asan) dir=build-asan sanitize="address,undefined" ;;
        tsan) dir=build-tsan sanitize="thread" ;;
        *) echo "unknown sanitizer suite: $suite" >&2; exit 2 ;;
    esac
    built="$built $suite"
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        # -O1: sanitizer builds spend their time compiling JUCE; -O1 halves that and still
        # inlines enough for the real-time paths to run at speed in the threaded tests.
        # The editor's pictures are the same bytes in every build: take the ones the main build
        # drew instead of compiling and running the generator instrumented.
        artwork="$PWD/${MURLO_BUILD_DIR:-build}/resources/artwork"
        [ -d "$artwork" ] || artwork=""
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURLO_SANITIZE="$sanitize" \
            -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
            -DMURLO_BUILD_BENCHMARKS=OFF -DMURLO_ARTWORK_DIR="$artwork"
    fi
    # murlo_tests pulls in what the tests load (the plug-in module, the test host).
    cmake --build "$dir" -j "$JOBS" --target murlo_tests
done

# Virtual displays and a scratch home, unless the caller (scripts/test.sh) made them already.
if [ -z "${MURLO_TEST_DISPLAYS:-}" ] || [ -z "${MURLO_SCRATCH_HOME:-}" ]; then
    scratch_home="$(mktemp -d)"
    cleanup+=("stop_test_displays" "rm -rf '$scratch_home'")
    [ -n "${MURLO_TEST_DISPLAYS:-}" ] || start_test_displays "$scratch_home"
    [ -n "${MURLO_SCRATCH_HOME:-}" ] || export HOME="$scratch_home" XDG_DATA_HOME="$scratch_home/.local/share"
fi

supp="$PWD/tests/sanitizers"
for suite in $built; do
    case "$suite" in
        asan)
            echo "== AddressSanitizer + UndefinedBehaviorSanitizer: all tests"
            ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1" \
            LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0" \
            UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
                run_suite asan build-asan
            ;;
        tsan)
            echo "== ThreadSanitizer: tests of suites named *Threads"
            TSAN_OPTIONS="suppressions=$supp/tsan.supp:second_deadlock_stack=1" \
                run_suite tsan build-tsan -R 'Threads\.'
            ;;
    esac
done
[ -z "$standalone" ] || report_suites
