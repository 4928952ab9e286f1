#!/usr/bin/env bash
# An independent host playing the bundle: Ardour (headless, dummy audio backend) renders a held A3
# through the instrument, which must sound at 220 Hz; a retuned instrument saved in the session and
# reloaded by a fresh Ardour process must sound 7 semitones up, so the host restored its state.
set -euo pipefail
bundle="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

export XDG_CACHE_HOME="$scratch/cache" XDG_CONFIG_HOME="$scratch/config" HOME="$scratch"
config="$XDG_CONFIG_HOME/ardour7"
mkdir -p "$config/scripts" "$config/export"
cat > "$config/config" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-vst3" value="$(dirname "$bundle")"/>
  </Config>
</Ardour>
XML
cp "$here/ardour_held_note.lua" "$config/scripts/"
# 32-bit float takes: a 16-bit export would clip away overshoots and non-finite samples.
cat > "$config/export/zeph-float.preset" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="5d1e7c4a-2f0b-4c55-9a39-7a6e0c1b2d30" name="Zeph float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
</ExportPreset>
XML
export ZEPH_EXPORT_PRESET="5d1e7c4a-2f0b-4c55-9a39-7a6e0c1b2d30"
export ZEPH_SESSION_DIR="$scratch/session" ZEPH_TAKES_DIR="$scratch/takes"

# The session process reads plug-ins from the scan cache only: scan first, as Ardour's GUI would.
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$bundle" > "$scratch/scan.log" 2>&1 \
    || { echo "scan failed"; cat "$scratch/scan.log"; exit 1; }

# Ardour 7.3 itself is unsteady here: after a scripted export its heap can be corrupt, and
# ardour7-lua then aborts in free() - mostly while the session closes (the export profile
# manager's destructor), sometimes earlier - in about a third of its runs, even in an empty session
# with no plug-in at all. The script prints its last line once everything it had to do is done and
# saved: a crash after that line is harmless; a crash before it spoils the attempt, which is made
# again from scratch (at most three times). A script error or a wrong take fails at once.
crashed=3
run() {
    local status=0
    ZEPH_MODE="$1" ardour7-lua "$here/ardour_session.lua" > "$scratch/$1.log" 2>&1 || status=$?
    if grep -q '^zeph: finished' "$scratch/$1.log"; then
        [ "$status" -eq 0 ] || echo "note: ardour7-lua ($1) ended with status $status while closing, after its work"
        return 0
    fi
    echo "ardour7-lua ($1) failed with status $status"
    cat "$scratch/$1.log"
    [ "$status" -ge 128 ] && return "$crashed"
    return 1
}
take() {
    find "$ZEPH_TAKES_DIR" -name "$1*.wav" | head -n 1
}
check() {
    local wav
    wav=$(take "$1")
    [ -n "$wav" ] || { echo "no take $1 exported"; return 1; }
    python3 "$here/wav_tone.py" "$wav" "$2" 1.0 2.0
}

# One attempt: the held note (220 Hz) from the session as built, then the retune (+7 st, 329.63 Hz)
# from the session as saved and reloaded.
attempt() {
    rm -rf "$ZEPH_SESSION_DIR" "$ZEPH_TAKES_DIR" && mkdir -p "$ZEPH_TAKES_DIR"
    run create || return $?
    local failed=0
    check untuned 220.0 || failed=$((failed + 1))
    run reload || return $?
    check reloaded 329.63 || failed=$((failed + 1))
    echo "$((2 - failed)) passed, $failed failed"
    [ "$failed" -eq 0 ]
}

for try in 1 2 3; do
    status=0
    attempt || status=$?
    [ "$status" -eq "$crashed" ] || exit "$status"
    echo "Ardour crashed before its work was done (attempt $try); starting again"
done
exit 1
