#!/usr/bin/env bash
# Start-up to the first painted clock against a one-label Qt program, in one
# hyperfine run so both see the same machine. Goal: at most 1.2 times the label.
# Usage: bench/startup.sh [build-dir]   (needs hyperfine; runs under Xvfb when
# there is no display and Xvfb is installed, else on the offscreen platform)
set -euo pipefail
BUILD=${1:-$(dirname "$0")/../build}
BENCH=$(cd "$BUILD/bench" && pwd)
command -v hyperfine >/dev/null || { echo "startup.sh: install hyperfine (apt-get install hyperfine)" >&2; exit 2; }

source "$(dirname "$0")/xvfb.sh"
cleanup() { [ -n "${BENCH_XVFB:-}" ] && kill "$BENCH_XVFB" 2>/dev/null || true; }
trap cleanup EXIT
bench_display 93

cd "$BENCH"
hyperfine --warmup 5 --runs 40 -N \
  --export-markdown "$BENCH/startup.md" \
  -n label ./startup_label \
  -n clock ./startup_clock
