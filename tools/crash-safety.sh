#!/usr/bin/env bash
# Crash safety of every file the programs save: for each kind of file, RUNS
# times, the old content is put in place, the program's own save of a new
# content starts and is killed with SIGKILL after a random delay within the
# time the save takes; then each file must be byte for byte the old or the new
# content and load with the program's loader (tools/crash/crash_driver.cpp).
# Prints a row per kind: runs, kills (the save was still running), old, new,
# between (a save of several files was cut between two of them, each whole),
# other (must be 0), whole temporary files and lock files that killed saves
# left beside the targets (never read as the file; a later save removes a
# temporary file ten minutes old and takes a dead lock over), and
# the median time of the save.
# The files lie under the build folder, on the disk the programs use.
# Usage: tools/crash-safety.sh [RUNS] [build-dir] [kind...]   (RUNS: 300)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${1:-300}
BUILD=${2:-$ROOT/build}
shift $(($# > 2 ? 2 : $#))

cmake -S "$ROOT" -B "$BUILD" -DVREMIX_BUILD_CRASH_TOOLS=ON >/dev/null
# Under the shared build lock where there is one (machines that build in turns).
if command -v flock >/dev/null; then
  flock /tmp/vremix-build.lock cmake --build "$BUILD" --target crash_driver >/dev/null
else
  cmake --build "$BUILD" --target crash_driver >/dev/null
fi
DRIVER=$BUILD/tools/crash_driver
WORK=$(mktemp -d "$BUILD/crash-safety-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

KINDS=()
if [ $# -gt 0 ]; then
  KINDS=("$@")
else
  mapfile -t KINDS < <("$DRIVER" kinds)
fi

"$DRIVER" header
failed=0
for kind in "${KINDS[@]}"; do
  "$DRIVER" run "$kind" "$WORK/${kind// /-}" "$RUNS" 2>>"$WORK/log" || failed=1
done
# Seeds, leftovers by name and every file found neither old nor new.
cat "$WORK/log" >&2
exit $failed
