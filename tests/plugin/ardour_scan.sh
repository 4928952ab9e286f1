#!/usr/bin/env bash
# An independent host's view: Ardour's VST3 scanner must find the bundle and read the identity,
# the bus counts and the MIDI input the module declares.
set -euo pipefail
bundle="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

export XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" > "$scratch/scan.log" 2>&1

cache=$(find "$XDG_CACHE_HOME" -name '*.v3i' | head -n 1)
[ -n "$cache" ] || { echo "no scan cache written"; cat "$scratch/scan.log"; exit 1; }

expect() {
    grep -q -- "$1" "$cache" || { echo "missing in the scan: $1"; cat "$cache"; exit 1; }
}
expect 'uid="ABCDEF019182FAEB4F737472516C6E65"'
expect 'name="Tamsor Zeph"'
expect 'vendor="Tamsor Audio"'
expect 'category="Instrument"'
expect 'version="1.0.0"'
expect 'sdk-version="VST 3.8.0"'
expect 'n_inputs="0" n_outputs="2"'
expect 'n_midi_inputs="1" n_midi_outputs="0"'
echo "1 passed, 0 failed"
