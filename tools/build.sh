#!/usr/bin/env bash
# Configures and builds everything in Release into ./build (or $ZEPH_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"
jobs="${ZEPH_JOBS:-$(nproc)}"

bash "$root/tools/fetch-fonts.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" --parallel "$jobs"
