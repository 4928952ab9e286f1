#!/usr/bin/env bash
# Fresh machine to a test report: installs what is missing, builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"

# Each step says how long it took, so a slow machine's log shows where its time went.
step()
{
    local name="$1" started=$SECONDS
    shift
    "$@"
    echo "test.sh: $name took $((SECONDS - started)) s"
}

step "installing" bash "$root/tools/install-deps.sh"
# Our C++ sources follow .clang-format (JUCE's style).
step "the format check" bash "$root/tools/check-format.sh"
step "the Release build" bash "$root/tools/build.sh"
# Tests that need a display start X servers of their own (tests/support/own-display.sh).
step "the Release tests" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# The unit tests again in Debug with AddressSanitizer and UBSan; any JUCE assertion fails the run.
step "the sanitized build and tests" bash "$root/tools/test-sanitized.sh"
