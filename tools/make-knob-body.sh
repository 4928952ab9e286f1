#!/usr/bin/env bash
# Regenerates resources/knob-body.png (256 x 256) and resources/knob-body-small.png (512 x 512),
# the knob-body pictures, with the kit's own renderKnobBody. The results are committed, so builds
# never depend on this step. Uses the configured build folder (tools/build.sh makes one).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || { echo "make-knob-body: configure $build first (tools/build.sh)" >&2; exit 1; }
cmake --build "$build" --target ZephKnobBodyMaker --parallel "${ZEPH_JOBS:-3}" >/dev/null
"$build/tools/ZephKnobBodyMaker_artefacts/$(grep -Po '(?<=CMAKE_BUILD_TYPE:STRING=).*' "$build/CMakeCache.txt")/ZephKnobBodyMaker" "$root/resources"
