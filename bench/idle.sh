#!/usr/bin/env bash
# The idle clock against a bare Qt label clock with a one-second timer, in one
# run so both see the same machine: context switches per second (voluntary and
# involuntary, all threads) over a quiet minute, and resident memory after the
# start. Goals: no more switches than the label clock, at most 1.2 times its memory.
# Usage: bench/idle.sh [build-dir] [seconds]   (runs under Xvfb when there is no
# display and Xvfb is installed)
set -euo pipefail
BUILD=$(cd "${1:-$(dirname "$0")/../build}" && pwd)
SECONDS_TO_WATCH=${2:-60}
WORK=$(mktemp -d)
PIDS=()
source "$(dirname "$0")/xvfb.sh"
cleanup() {
  # The clock saves its files as it ends: let it, before the folder goes.
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -n "${BENCH_XVFB:-}" ] && kill "$BENCH_XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
bench_display 94

# The clock runs from a copy of the program folder, so its settings file does
# not land in the build.
cp -r "$BUILD/bin" "$WORK/bin"
"$WORK/bin/clock" >/dev/null 2>&1 &
CLOCK=$!
PIDS+=("$CLOCK")
"$BUILD/bench/idle_label" >/dev/null 2>&1 &
LABEL=$!
PIDS+=("$LABEL")
sleep 3

switches() { # the sum over every thread of the process
  local total=0 v n
  for s in /proc/"$1"/task/*/status; do
    v=$(awk '/^voluntary_ctxt_switches/ {print $2}' "$s" 2>/dev/null || echo 0)
    n=$(awk '/^nonvoluntary_ctxt_switches/ {print $2}' "$s" 2>/dev/null || echo 0)
    total=$((total + ${v:-0} + ${n:-0}))
  done
  echo "$total"
}
rss_kb() { awk '/^VmRSS/ {print $2}' /proc/"$1"/status; }
threads() { ls /proc/"$1"/task | wc -l; }

c0=$(switches "$CLOCK"); l0=$(switches "$LABEL")
crss=$(rss_kb "$CLOCK"); lrss=$(rss_kb "$LABEL")
sleep "$SECONDS_TO_WATCH"
c1=$(switches "$CLOCK"); l1=$(switches "$LABEL")

awk -v c="$((c1 - c0))" -v l="$((l1 - l0))" -v s="$SECONDS_TO_WATCH" \
    -v cr="$crss" -v lr="$lrss" -v ct="$(threads "$CLOCK")" -v lt="$(threads "$LABEL")" 'BEGIN {
  printf "                  clock     label   clock/label\n"
  printf "switches/s     %8.2f  %8.2f   %6.2f\n", c / s, l / s, (l ? c / l : 0)
  printf "resident MB    %8.1f  %8.1f   %6.2f\n", cr / 1024, lr / 1024, cr / lr
  printf "threads        %8d  %8d\n", ct, lt
}'
