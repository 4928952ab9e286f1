#!/usr/bin/env bash
# Runs a command on an X server of its own, so tests that move the pointer, take the keyboard
# focus or put windows on the screen cannot disturb the tests that run beside them.
#   own-display.sh COMMAND [ARG ...]
set -uo pipefail
number_file="$(mktemp)"
# Xvfb picks a free display number itself and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    sleep 0.05
done
number="$(head -n 1 "$number_file")"
rm -f "$number_file"
if [ -z "$number" ]; then
    echo "own-display: Xvfb did not start" >&2
    kill "$server" 2>/dev/null
    exit 1
fi
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
