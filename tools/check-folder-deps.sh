#!/usr/bin/env bash
# Folders depend one way. The sound side: processor <- sources <- engine, none of them using the
# interface. The interface: processor <- kit <- layout <- editor; the kit holds what its widgets
# and the layout engine both use (source items, parameter views, the binding helpers), the layout
# engine places kit widgets and paints with kit painters. (The editors' creation functions are
# defined in editor/, so the processors' folders include nothing from it.)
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

check processor "sources|engine|kit|layout|editor|plugin"
check sources "engine|kit|layout|editor|plugin"
check engine "kit|layout|editor|plugin"
check kit "sources|engine|layout|editor|plugin"
check layout "processor|sources|engine|editor|plugin"
check editor "plugin"
exit "$status"
