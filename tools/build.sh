#!/usr/bin/env bash
# Configures and builds everything in Release into ./build (or $ZEPH_BUILD_DIR); with
# $ZEPH_BUILD_TARGETS (names separated by spaces), only those targets and what they need.
# Compiles through ccache when it is installed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"
jobs="${ZEPH_JOBS:-$(nproc)}"

bash "$root/tools/fetch-fonts.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@"
targets=()
for target in ${ZEPH_BUILD_TARGETS:-}; do
    targets+=(--target "$target")
done
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
