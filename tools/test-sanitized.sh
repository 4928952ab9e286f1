#!/usr/bin/env bash
# The unit tests once more in Debug with AddressSanitizer and UBSan, where JUCE's assertions and
# leak detector speak. A run fails on a test failure, a sanitizer report, a leak JUCE reports,
# or any JUCE assertion, even one a passing test shrugged off.
# Build folder: $ZEPH_BUILD_DIR-asan, else build-asan beside the sources. Extra arguments go to
# every run of the test executable (for example --gtest_filter=...).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZEPH_BUILD_DIR:-$root/build}-asan"
jobs="${ZEPH_JOBS:-$(nproc)}"
# A sanitizer build runs a few times slower, and tests that wait for timers and the message loop
# need the machine's time: one shard per four cores.
shards="${ZEPH_TEST_SHARDS:-$(( (jobs + 3) / 4 ))}"
sanitizers="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

bash "$root/tools/fetch-fonts.sh"
source "$root/tools/configure-options.sh"
zeph_configure_options "$build"
# Line tables (-g1) are all a sanitizer report needs to name its lines; full debug information
# would make the build a good deal slower.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DZEPH_DEBUG_INFO=-g1 "${zeph_options[@]}" \
    -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
# The sanitized bundle and the editor probe for the window tests too, in the same build: their
# files compile beside the tests' instead of after the unit tests have run.
cmake --build "$build" --parallel "$jobs" --target zeph_tests TamsorZeph_VST3 ZephEditorProbe

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
logs="$build/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# The suite in shards, one process each, side by side, each on an X server of its own: editor
# tests move the pointer and take the focus, which would reach the other shards (or the caller's
# desktop) on a shared display. They run in the build's tests folder, as under ctest.
pids=()
for ((i = 0; i < shards; ++i)); do
    (cd "$build/tests" && GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" \
        exec "$root/tests/support/own-display.sh" "$build/tests/zeph_tests" "$@") >"$logs/shard-$i.log" 2>&1 &
    pids+=("$!")
done
status=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "test-sanitized: shard $i failed:" >&2
        grep -E "^\[  FAILED  \]|ERROR: AddressSanitizer|runtime error:|^SUMMARY:" "$logs/shard-$i.log" | sort -u | head -20 >&2 || true
        status=1
    fi
done

# Assertions and leaks are reported on standard error without failing a test: name the tests.
for log in "$logs"/shard-*.log; do
    if grep -q "JUCE Assertion failure" "$log"; then
        echo "test-sanitized: JUCE assertions fired ($log):" >&2
        awk '/^\[ RUN/ { test = $NF } /JUCE Assertion failure/ { print "  " test ": " $0 }' "$log" | sort | uniq -c | head -20 >&2
        status=1
    fi
    if grep -q "Leaked objects detected" "$log"; then
        echo "test-sanitized: JUCE's leak detector found objects alive at exit ($log):" >&2
        grep -A1 "Leaked objects detected" "$log" | head -10 >&2
        status=1
    fi
done

passed=$(cat "$logs"/shard-*.log | grep -c "^\[       OK \]" || true)
echo "test-sanitized: $passed tests passed in $shards shards; logs in $logs"

# The bundle itself, sanitized, in the test host's window: opened and closed while playing,
# automated, clicked into. The driver fails on a crash, a JUCE assertion or a leak report
# from either side. The faults sought are the bundle's, which carries its own sanitized Debug
# copy of JUCE: the host is the Release build's (built there if missing), started with the
# sanitizer runtime loaded first, as an instrumented module needs in an uninstrumented program.
ZEPH_BUILD_TARGETS=ZephHost bash "$root/tools/build.sh" >/dev/null
host="$build/sanitized-runtime-host.sh"
printf '#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "$@"\n' "$(c++ -print-file-name=libasan.so)" \
    "${ZEPH_BUILD_DIR:-$root/build}/tools/ZephHost_artefacts/Release/ZephHost" >"$host"
chmod +x "$host"
/usr/bin/python3 "$root/tests/plugin/editor_window.py" \
    --host "$host" \
    --bundle "$build/TamsorZeph_artefacts/Debug/VST3/Tamsor Zeph.vst3" \
    --probe "$build/tools/ZephEditorProbe" \
    --artifacts "$build/tests/editor-window" \
    --chord "$root/tests/plugin/window_chord.midi" \
    --silence "$root/tests/plugin/window_silence.midi" || status=$?
exit "$status"
