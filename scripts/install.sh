#!/usr/bin/env bash
# Installs the dependencies, builds Release and installs Murlo.clap into ~/.clap of the user
# (the invoking user when run through sudo), together with the factory banks and presets.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
./scripts/build.sh

target_user="${SUDO_USER:-$(id -un)}"
target_home="$(getent passwd "$target_user" | cut -d: -f6)"
[ -n "$target_home" ] || target_home="$HOME"

install -d "$target_home/.clap"
install -m 0755 build/Murlo.clap "$target_home/.clap/Murlo.clap"

# Factory content (banks, presets) goes into the user's data folder without touching
# anything the user changed; each step is idempotent.
for step in scripts/install.d/*.sh; do
    [ -e "$step" ] || continue
    MURLO_TARGET_HOME="$target_home" MURLO_TARGET_USER="$target_user" bash "$step"
done

if [ "$target_user" != "$(id -un)" ]; then
    chown "$target_user": "$target_home/.clap" "$target_home/.clap/Murlo.clap"
fi
echo "Murlo installed into $target_home/.clap"
