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

# The formatter's start-up costs more than formatting a file: check the files in batches, side by
# side. A batch that fails is checked again file by file, to name the files that differ.
jobs="${ZEPH_JOBS:-$(nproc)}"
mapfile -t differing < <(printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$jobs" bash -c '
    "$0" --style=file --dry-run --Werror "$@" >/dev/null 2>&1 && exit 0
    for file; do
        "$0" --style=file --dry-run --Werror "$file" >/dev/null 2>&1 || printf "%s\n" "$file"
    done' "$formatter")
declare -A differs=()
for file in "${differing[@]}"; do differs["$file"]=1; done
unformatted=()
for file in "${files[@]}"; do
    if [ -n "${differs["$file"]:-}" ]; then
        unformatted+=("$file")
    fi
done

if [ ${#unformatted[@]} -gt 0 ]; then
    echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format (run tools/check-format.sh --fix):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} files formatted"
