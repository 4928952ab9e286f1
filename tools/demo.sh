#!/usr/bin/env bash
# Fresh machine to a sound: installs what is missing, builds, installs the plug-in to ~/.vst3
# and renders a short demo through the installed module with the test host.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"

bash "$root/tools/install-deps.sh"
# Only what the demo installs and plays: the plug-in and the test host, not the tests.
ZEPH_BUILD_TARGETS="TamsorZeph_VST3 ZephHost" bash "$root/tools/build.sh"

bundle_name="Tamsor Zeph.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/$bundle_name"
cp -R "$build/TamsorZeph_artefacts/Release/VST3/$bundle_name" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/$bundle_name"

out="$root/demo.wav"
"$build/tools/ZephHost_artefacts/Release/ZephHost" "$HOME/.vst3/$bundle_name" \
    program 1 render "$root/tools/demo.midi" 12 "$out" | tee "$build/demo.log"

if ! grep -q "^rendered|" "$build/demo.log" || grep -q "|peak|0.000000" "$build/demo.log"; then
    echo "The demo rendered silence: the instrument makes no sound." >&2
    exit 1
fi
echo "Demo written to $out"
