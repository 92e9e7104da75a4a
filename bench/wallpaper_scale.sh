#!/usr/bin/env bash
# A 6000x4000 JPEG scaled to 1920 wide and written as a bitmap: the clock's
# wallpaper against ImageMagick's `convert -filter Spline -resize 1920x`, both
# on one thread (MAGICK_THREAD_LIMIT=1) and both on every core. Prints the
# median of the runs of each and the ratios (clock / ImageMagick; at most 1
# is the goal).
# Usage: bench/wallpaper_scale.sh [build-dir] [runs]
#   (needs ImageMagick: apt-get install imagemagick)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
RUNS=${2:-5}
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || {
  echo "wallpaper_scale.sh: install ImageMagick (apt-get install imagemagick)" >&2
  exit 2
}
cmake --build "$BUILD" --target wallpaper_scale >/dev/null
TOOL=$BUILD/bench/wallpaper_scale
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen
"$TOOL" make "$WORK/photo.jpg" 6000 4000
CORES=$(nproc)

# Median wall time in seconds of RUNS runs of the command.
median() {
  local times=() i start end
  for ((i = 0; i < RUNS; i++)); do
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc -l)")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)]}'
}

one_clock=$(median "$TOOL" "$WORK/photo.jpg" "$WORK/clock.bmp" 1920 1)
one_magick=$(MAGICK_THREAD_LIMIT=1 median "$CONVERT" "$WORK/photo.jpg" -filter Spline -resize 1920x "$WORK/magick.bmp")
all_clock=$(median "$TOOL" "$WORK/photo.jpg" "$WORK/clock.bmp" 1920 "$CORES")
all_magick=$(MAGICK_THREAD_LIMIT=$CORES median "$CONVERT" "$WORK/photo.jpg" -filter Spline -resize 1920x "$WORK/magick.bmp")

# Both made the same size.
identify -format '%wx%h ' "$WORK/clock.bmp" "$WORK/magick.bmp"
echo
echo "one thread:   clock ${one_clock}s  ImageMagick ${one_magick}s  ratio $(echo "$one_clock / $one_magick" | bc -l | cut -c1-5)"
echo "${CORES} threads: clock ${all_clock}s  ImageMagick ${all_magick}s  ratio $(echo "$all_clock / $all_magick" | bc -l | cut -c1-5)"
# How far apart the two pictures are (mean absolute error, of 65535).
compare -metric MAE "$WORK/clock.bmp" "$WORK/magick.bmp" null: 2>&1 || true
echo
