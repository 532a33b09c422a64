#!/usr/bin/env bash
# Renders a short demo through our own test host, the way a DAW would play the installed
# plug-in for the target user: it proves the plug-in loads, finds its factory banks and sounds.
set -euo pipefail
cd "$(dirname "$0")/../.."

build_dir="${MURLO_BUILD_DIR:-build}"
target_home="${MURLO_TARGET_HOME:-$HOME}"
target_user="${MURLO_TARGET_USER:-$(id -un)}"
host="$build_dir/tools/testhost/murlo_testhost"
demo="$build_dir/murlo-demo.wav"

run_as_target() {
    if [ "$(id -u)" -eq 0 ] && [ "$target_user" != "root" ]; then
        runuser -u "$target_user" -- env HOME="$target_home" "$@"
    else
        HOME="$target_home" "$@"
    fi
}

# Rendered offline, as a DAW's bounce: the plug-in waits for its eight layers' samples, so the
# demo sounds from its start however fast or busy the machine is. The render runs as the target
# user (the plug-in may write its bank database into their banks folder), into a file of
# theirs; the finished demo then goes beside the build.
tmp="$(run_as_target mktemp --suffix=.wav)"
if run_as_target "$host" "$target_home/.clap/Murlo.clap" --offline --render "$tmp" --seconds 8 \
       --set "Selector=20%" --note 0:48:0.8:8 > /dev/null; then
    install -m 0644 "$tmp" "$demo"
    rm -f "$tmp"
    echo "Demo rendered to $demo"
else
    rm -f "$tmp"
    echo "30-demo: the test host could not render a demo" >&2
    exit 1
fi
