#!/usr/bin/env bash
# Wakeups of an idle program: the application is started with a fresh configuration folder
# each time (so the first-start question about update checks is open, as a user first sees
# it), left to settle, and then its voluntary context switches (the times a thread went to
# sleep and was woken) are counted over a few seconds, all threads together. Involuntary
# switches are left out: they count preemptions by whatever else the machine runs, not the
# program's own wakeups. The least wxWidgets program is measured the same way as the yardstick: the
# application's own 250 ms timer accounts for 4 wakeups a second beyond it.
# Usage: bench/idle_wakeups.sh [starts] [settle seconds] [sample seconds]
#        (TAVIK_BUILD_DIR picks the build folder, DISPLAY an existing X server; without one
#        the script starts its own under xvfb-run)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAVIK_BUILD_DIR:-$root/build}
starts=${1:-20}
settle=${2:-4}
sample=${3:-5}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
export GDK_BACKEND=x11 NO_AT_BRIDGE=1

# Voluntary context switches of every thread of a process.
switches() {
  local total=0 n
  for status in /proc/"$1"/task/*/status; do
    n=$(awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}' "$status" 2>/dev/null || echo 0)
    total=$((total + n))
  done
  echo "$total"
}

# One start: prints the wakeups a second over the sample.
measure() {
  local program=$1 config pid before after
  config=$(mktemp -d)
  TAVIK_CONFIG_DIR="$config/tavik/" XDG_CONFIG_HOME="$config/xdg" HOME="$config" \
    "$program" >/dev/null 2>&1 &
  pid=$!
  sleep "$settle"
  before=$(switches "$pid")
  sleep "$sample"
  after=$(switches "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  rm -rf "$config"
  awk -v a="$after" -v b="$before" -v s="$sample" 'BEGIN {printf "%.1f\n", (a - b) / s}'
}

report() {
  local name=$1
  shift
  printf '%s\n' "$@" | sort -n | awk -v name="$name" '
    {v[NR] = $1; sum += $1; if ($1 > 12) busy++}
    END {printf "%-14s median %6.1f  mean %6.1f  min %6.1f  max %6.1f wakeups/s  (%d starts, %d above 12/s)\n",
                name, v[int((NR + 1) / 2)], sum / NR, v[1], v[NR], NR, busy + 0}'
}

reference=()
program=()
for ((i = 0; i < starts; ++i)); do
  reference+=("$(measure "$build/bench/minimal_frame")")
  program+=("$(measure "$build/bin/Tavik")")
done
echo "Tavik, each start: ${program[*]}"
report minimal_frame "${reference[@]}"
report Tavik "${program[@]}"
echo "goal: Tavik no more than the minimal frame plus its 250 ms timer (4/s) on every start"
