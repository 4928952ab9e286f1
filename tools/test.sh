#!/usr/bin/env bash
# Fresh machine to a test report: installs what is missing, builds and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}"

bash "$root/tools/install-deps.sh"
# Our C++ sources follow .clang-format (JUCE's style).
bash "$root/tools/check-format.sh"
bash "$root/tools/build.sh"
# Tests that need a display start X servers of their own (tests/support/own-display.sh).
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# The unit tests again in Debug with AddressSanitizer and UBSan; any JUCE assertion fails the run.
bash "$root/tools/test-sanitized.sh"
