#!/usr/bin/env bash
# Installs the dependencies, builds Release and installs Murlo.clap into ~/.clap of the user
# who runs it (the invoking user when run through sudo), together with the factory banks and
# presets. Run it as yourself: only the package installation needs root, and install-deps.sh
# asks sudo for that step alone.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
# Only what gets installed or run below: the plug-in (it draws its pictures with murlo_artgen on
# the way), the bank generator and the test host that renders the demo. The tests and benchmarks
# build in the same folder when scripts/test.sh runs.
./scripts/build.sh murlo_clap murlo_bankgen murlo_testhost
build_dir="${MURLO_BUILD_DIR:-build}"

# Root through sudo installs for the user who called sudo; anyone else installs for themselves,
# into the home their CLAP hosts will look in. SUDO_USER counts only when we really are root:
# a shell opened with "sudo -u" carries the caller's name but not their rights.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != "root" ]; then
    target_user="$SUDO_USER"
    target_home="$(getent passwd "$target_user" | cut -d: -f6)"
else
    target_user="$(id -un)"
    target_home="${HOME:-}"
    [ -n "$target_home" ] || target_home="$(getent passwd "$target_user" | cut -d: -f6)"
fi

if [ -z "$target_home" ] || [ ! -d "$target_home" ]; then
    echo "install: no home folder for $target_user" >&2
    exit 1
fi

install -d "$target_home/.clap"
install -m 0755 "$build_dir/Murlo.clap" "$target_home/.clap/Murlo.clap"

# Factory content (banks, presets) goes into the user's data folder without touching
# anything the user changed; each step is idempotent.
for step in scripts/install.d/*.sh; do
    [ -e "$step" ] || continue
    MURLO_TARGET_HOME="$target_home" MURLO_TARGET_USER="$target_user" bash "$step"
done

if [ "$target_user" != "$(id -un)" ]; then
    chown "$target_user": "$target_home/.clap" "$target_home/.clap/Murlo.clap"
fi

source scripts/data-home.sh
maker_folder="$(murlo_data_home "$target_home" "$target_user")/Korvex"
echo "Murlo installed for $target_user: $target_home/.clap/Murlo.clap, factory banks in" \
     "$maker_folder/Banks/Murlo, presets in $maker_folder/Presets/Murlo, demo in $PWD/$build_dir/murlo-demo.wav"
