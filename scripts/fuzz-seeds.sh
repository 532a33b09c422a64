#!/usr/bin/env bash
# Regenerates the checked-in seed corpus of the fuzz targets with our own generator.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/build.sh
scratch_home="$(mktemp -d)"
trap 'rm -rf "$scratch_home"' EXIT
HOME="$scratch_home" XDG_DATA_HOME="$scratch_home/.local/share" \
    "${MURLO_BUILD_DIR:-build}/tools/fuzzseeds/murlo_fuzzseeds" .
