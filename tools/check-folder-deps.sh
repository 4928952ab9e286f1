#!/usr/bin/env bash
# The sound side's folders depend one way: processor/ includes nothing from sources/ or engine/,
# and sources/ nothing from engine/. (The editors' creation functions reach into editor/ by design.)
# Prints every include that goes the wrong way and fails when there is one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
status=0

check() {
    local folder="$1" forbidden="$2"
    local found
    found="$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]+\"($forbidden)/" "$root/$folder" --include='*.h' --include='*.cpp' || true)"
    if [ -n "$found" ]; then
        echo "$folder/ must not include $forbidden:"
        echo "$found" | sed "s#$root/##"
        status=1
    fi
}

check processor "sources|engine|plugin"
check sources "engine|plugin"
exit "$status"
