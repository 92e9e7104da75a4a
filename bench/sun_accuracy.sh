#!/usr/bin/env bash
# Sunrise and sunset of the tab "Солнце, луна" against libnova over a grid of
# latitudes, longitudes and dates; prints the largest differences in minutes.
# A check of accuracy, not a test: the algorithm stays as it is.
# Usage: bench/sun_accuracy.sh [build-dir] [years...]
#   (needs libnova: apt-get install libnova-dev)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
shift || true
[ -f /usr/include/libnova/solar.h ] || {
  echo "sun_accuracy.sh: install libnova (apt-get install libnova-dev)" >&2
  exit 2
}
# The library is looked for when the build is configured.
cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" --target sun_accuracy
"$BUILD/bench/sun_accuracy" "$@"
