#!/usr/bin/env bash
# Start-up to the first painted clock against a one-label Qt program, in one
# hyperfine run so both see the same machine. Goal: at most 1.2 times the label.
# Usage: bench/startup.sh [build-dir]   (needs hyperfine; runs under Xvfb when
# there is no display and Xvfb is installed, else on the offscreen platform)
set -euo pipefail
BUILD=${1:-$(dirname "$0")/../build}
BENCH=$(cd "$BUILD/bench" && pwd)
command -v hyperfine >/dev/null || { echo "startup.sh: install hyperfine (apt-get install hyperfine)" >&2; exit 2; }

cleanup() { [ -n "${XPID:-}" ] && kill "$XPID" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  Xvfb :93 -screen 0 1920x1080x24 >/dev/null 2>&1 &
  XPID=$!
  export DISPLAY=:93
  sleep 1
elif [ -z "${DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi

# Without a session bus, libdbus would start (and leave behind) one per run.
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:

cd "$BENCH"
hyperfine --warmup 5 --runs 40 -N \
  --export-markdown "$BENCH/startup.md" \
  -n label ./startup_label \
  -n clock ./startup_clock
