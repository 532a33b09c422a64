#!/usr/bin/env bash
# Installs the factory presets into the target user's presets folder.
#
# A preset the user edited is never overwritten: a file is copied only when it is missing, or
# when it still holds exactly a version we shipped before (its checksum is in the manifest).
# Running the step again changes nothing.
set -euo pipefail
cd "$(dirname "$0")/../.."

source_dir="resources/presets"
target_home="${MURLO_TARGET_HOME:-$HOME}"
target_user="${MURLO_TARGET_USER:-$(id -un)}"

source scripts/data-home.sh
presets_dir="$(murlo_data_home "$target_home" "$target_user")/Korvex/Presets/Murlo"
manifest="$presets_dir/.factory-presets.sha256"

created_dirs=()
make_dir() {
    local dir="$1"
    [ -d "$dir" ] && return 0
    make_dir "$(dirname "$dir")"
    mkdir "$dir"
    created_dirs+=("$dir")
}

make_dir "$presets_dir"
touch "$manifest"

checksum() { sha256sum "$1" | cut -d' ' -f1; }

was_shipped() {   # was_shipped SUM RELATIVE-PATH
    grep -qxF "$1  $2" "$manifest"
}

installed=()
while IFS= read -r -d '' source; do
    relative="${source#"$source_dir"/}"
    target="$presets_dir/$relative"
    new_sum="$(checksum "$source")"

    if [ -e "$target" ] || [ -L "$target" ]; then
        if [ -f "$target" ] && [ ! -L "$target" ]; then
            current_sum="$(checksum "$target")"
            if [ "$current_sum" != "$new_sum" ] && was_shipped "$current_sum" "$relative"; then
                install -m 0644 "$source" "$target.new"
                mv -f "$target.new" "$target"
                installed+=("$target")
            fi
        fi
    else
        make_dir "$(dirname "$target")"
        install -m 0644 "$source" "$target"
        installed+=("$target")
    fi

    was_shipped "$new_sum" "$relative" || printf '%s  %s\n' "$new_sum" "$relative" >> "$manifest"
done < <(find "$source_dir" -type f -name '*.kxp' -print0 | sort -z)

if [ "$target_user" != "$(id -un)" ]; then
    for path in "${created_dirs[@]}" "${installed[@]}" "$manifest"; do
        chown "$target_user": "$path"
    done
fi

echo "Murlo presets: ${#installed[@]} installed into $presets_dir"
