#!/bin/sh
# Runs a test program on an X screen of its own of the given size (WIDTHxHEIGHT), for the runs
# at another text size or scale that need a larger screen than the pool's displays have.
# Usage: OwnScreen.sh WIDTHxHEIGHT program [arguments...]
set -eu
size=$1
shift
dir=$(mktemp -d)
# The server picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 1 100); do
  [ -s "$dir/display" ] && break
  sleep 0.1
done
number=$(tr -dc '0-9' <"$dir/display")
[ -n "$number" ] || { echo "OwnScreen.sh: Xvfb did not start" >&2; exit 1; }
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
