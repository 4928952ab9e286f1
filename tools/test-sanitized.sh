#!/usr/bin/env bash
# The unit tests once more in Debug with AddressSanitizer and UBSan, where JUCE's assertions and
# leak detector speak. A run fails on a test failure, a sanitizer report, or any JUCE assertion,
# even one a passing test shrugged off.
# Build folder: $ZEPH_BUILD_DIR-asan, else build-asan beside the sources.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}-asan"
jobs="${ZEPH_JOBS:-$(nproc)}"
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

bash "$root/tools/fetch-fonts.sh"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
    -DZEPH_WARNINGS_AS_ERRORS=ON \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$jobs" --target zeph_tests

log="$build/zeph_tests.log"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
status=0
run=("$build/tests/zeph_tests")
[ -z "${DISPLAY:-}" ] && run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
"${run[@]}" --gtest_brief=1 "$@" 2>&1 | tee "$log" || status=$?

if grep -q "JUCE Assertion failure" "$log"; then
    echo "test-sanitized: JUCE assertions fired:" >&2
    grep "JUCE Assertion failure" "$log" | sort | uniq -c | sort -rn | head -20 >&2
    status=1
fi
if grep -q "Leaked objects detected" "$log"; then
    echo "test-sanitized: JUCE's leak detector reported objects alive at exit" >&2
    grep -A1 "Leaked objects detected" "$log" | head -20 >&2
    status=1
fi
# The bundle itself, sanitized, in the test host's window: opened and closed while playing,
# automated, clicked into. The driver fails on a crash, a JUCE assertion or a leak report
# from either side.
cmake --build "$build" --parallel "$jobs" --target TamsorZeph_VST3 ZephHost ZephEditorProbe
/usr/bin/python3 "$root/tests/plugin/editor_window.py" \
    --host "$build/tools/ZephHost_artefacts/Debug/ZephHost" \
    --bundle "$build/TamsorZeph_artefacts/Debug/VST3/Tamsor Zeph.vst3" \
    --probe "$build/tools/ZephEditorProbe" \
    --artifacts "$build/tests/editor-window" \
    --chord "$root/tests/plugin/window_chord.midi" \
    --silence "$root/tests/plugin/window_silence.midi" || status=$?
exit "$status"
