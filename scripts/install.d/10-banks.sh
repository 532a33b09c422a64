#!/usr/bin/env bash
# Generates the factory banks into the target user's default banks folder.
# Idempotent: banks already written by this generator version are skipped, and a folder of
# the same name that the generator did not write (a user's own bank) is never touched.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir="${MURLO_BUILD_DIR:-build}"
target_home="${MURLO_TARGET_HOME:-$HOME}"
target_user="${MURLO_TARGET_USER:-$(id -un)}"
generator="$build_dir/tools/bankgen/murlo_bankgen"

if [ ! -x "$generator" ]; then
    echo "10-banks: $generator is missing; build first" >&2
    exit 1
fi

source scripts/data-home.sh
data_home="$(murlo_data_home "$target_home" "$target_user")"

# Default banks folder: data folder + the fixed segment + product name. The segment must
# match the plug-in's settings store.
banks_segment="${MURLO_BANKS_SEGMENT:-/Banks/}"
banks_folder="$data_home/Korvex${banks_segment}Murlo"

run_as_target() {
    if [ "$(id -u)" -eq 0 ] && [ "$target_user" != "root" ]; then
        runuser -u "$target_user" -- "$@"
    else
        "$@"
    fi
}

run_as_target mkdir -p "$banks_folder"
run_as_target "$generator" "$banks_folder"
echo "Factory banks in $banks_folder"
