#!/usr/bin/env bash
# Configures and builds everything in Release into ./build (or $ZEPH_BUILD_DIR); with
# $ZEPH_BUILD_TARGETS (names separated by spaces), only those targets and what they need.
# Builds with Ninja and compiles through ccache when they are installed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"
jobs="${ZEPH_JOBS:-$(nproc)}"

bash "$root/tools/fetch-fonts.sh"
source "$root/tools/configure-options.sh"
zeph_configure_options "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${zeph_options[@]}" "$@"
targets=()
for target in ${ZEPH_BUILD_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
