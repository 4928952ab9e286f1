#!/usr/bin/env bash
# Checks that every C++ file of ours is formatted by .clang-format (JUCE's style); JUCE's own
# sources are not ours and are not in the tree. Lists the files that differ and fails when there
# is one. With --fix, formats them in place instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
formatter="${CLANG_FORMAT:-clang-format}"
command -v "$formatter" >/dev/null || { echo "check-format: $formatter is not installed" >&2; exit 2; }

cd "$root"
mapfile -t files < <(git ls-files -- 'plugin/*' 'processor/*' 'sources/*' 'engine/*' 'kit/*' 'layout/*' 'editor/*' \
                                     'tests/*' 'tools/*' 'bench/*' | grep -E '\.(h|hpp|cpp|mm)$')

if [ "${1:-}" = "--fix" ]; then
    "$formatter" -i --style=file "${files[@]}"
    exit 0
fi

unformatted=()
for file in "${files[@]}"; do
    if ! "$formatter" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done

if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format (run tools/check-format.sh --fix):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files formatted"
