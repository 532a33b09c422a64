#!/usr/bin/env bash
# Runs every libFuzzer target (or the ones named) for the given number of seconds each.
#   scripts/fuzz.sh 600                      # all targets, ten minutes each
#   scripts/fuzz.sh 60 state_blob param_texts
# Targets run MURLO_FUZZ_PARALLEL at a time (default 2). Each starts from its checked-in seed
# corpus and regression inputs and grows a working corpus in build-fuzz/corpus/<target>;
# crashing inputs land in build-fuzz/artifacts/<target>/. Exits non-zero when a target fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:?usage: scripts/fuzz.sh <seconds-per-target> [target...]}"
shift

./scripts/install-deps.sh

BUILD_DIR="${MURLO_FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${MURLO_JOBS:-$(nproc)}"
PARALLEL="${MURLO_FUZZ_PARALLEL:-2}"

if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DMURLO_FUZZ=ON -DMURLO_BUILD_BENCHMARKS=OFF
fi
cmake --build "$BUILD_DIR" -j "$JOBS" --target murlo_fuzzers

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=()
    for exe in "$BUILD_DIR"/fuzz/murlo_fuzz_*; do
        targets+=("${exe##*/murlo_fuzz_}")
    done
fi

run_one() {
    local name="$1"
    local exe="$BUILD_DIR/fuzz/murlo_fuzz_$name"
    local work="$BUILD_DIR/corpus/$name" artifacts="$BUILD_DIR/artifacts/$name/"
    mkdir -p "$work" "$artifacts" "$BUILD_DIR/logs"
    local seeds=()
    for d in "tests/fuzz/corpus/$name" "tests/fuzz/regressions/$name"; do
        [ -d "$d" ] && seeds+=("$d")
    done
    # Each fuzzer gets a scratch home: the targets write settings, presets and bank folders.
    local home
    home="$(mktemp -d)"
    if HOME="$home" XDG_DATA_HOME="$home/.local/share" "$exe" \
            -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
            -artifact_prefix="$artifacts" "$work" "${seeds[@]}" \
            > "$BUILD_DIR/logs/$name.log" 2>&1; then
        echo "PASS $name: $(summary "$name")"
    else
        echo "FAIL $name: see $BUILD_DIR/logs/$name.log and $artifacts"
        rm -rf "$home"
        return 1
    fi
    rm -rf "$home"
}

summary() {
    local log="$BUILD_DIR/logs/$1.log"
    local runs cov
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
    cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)"
    echo "${runs:-0} executions, ${cov:-no coverage line}"
}

status=0
pids=()
names=()
for name in "${targets[@]}"; do
    run_one "$name" &
    pids+=($!)
    names+=("$name")
    if [ ${#pids[@]} -ge "$PARALLEL" ]; then
        wait "${pids[0]}" || status=1
        pids=("${pids[@]:1}")
    fi
done
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit $status
