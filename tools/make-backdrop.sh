#!/usr/bin/env bash
# Regenerates resources/backdrop.jpg, the editor backdrop, from tools/backdrop/MakeBackdrop.cpp:
# a 1536 x 1024 progressive JPEG. The result is committed, so builds never depend on this step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
command -v cjpeg >/dev/null || { echo "make-backdrop: cjpeg is missing (run tools/install-deps.sh)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -Wall -Wextra -o "$work/make-backdrop" "$root/tools/backdrop/MakeBackdrop.cpp"
"$work/make-backdrop" >"$work/backdrop.ppm"
cjpeg -progressive -optimize -quality 90 -sample 2x2 -outfile "$root/resources/backdrop.jpg" "$work/backdrop.ppm"
echo "make-backdrop: $(stat -c %s "$root/resources/backdrop.jpg") bytes in resources/backdrop.jpg"
