#!/usr/bin/env bash
# The big cleanup ("Большая чистка") of a generated tree of 100 000 files
# against `find DIR -name '*.bak' -delete` on copies of the same tree, taken
# in turns in one run. Prints each time, the medians and the speed ratio
# (find's time / the cleanup's time; 1.0 is as fast as find).
# Usage: bench/cleanup.sh [build-dir] [rounds]
#   VREMIX_BENCH_DIR sets where the trees are made (default: a new folder
#   in ${TMPDIR:-/tmp}; the file system there is what is measured).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
ROUNDS=${2:-5}
TOOL=$BUILD/bench/cleanup_tree
[ -x "$TOOL" ] || {
  echo "cleanup.sh: build the target cleanup_tree first" >&2
  exit 2
}
WORK=$(mktemp -d "${VREMIX_BENCH_DIR:-${TMPDIR:-/tmp}}/vremix-cleanup-bench-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# 1000 folders (100 with 10 subfolders each) of 100 files: 40 of them .bak,
# the rest .txt, .bak.txt, .ba and files without extension.
TEMPLATE=$WORK/template
for a in $(seq -w 0 99); do
  for b in $(seq 0 9); do
    d=$TEMPLATE/d$a/s$b
    mkdir -p "$d"
    (cd "$d" && touch f{00..39}.bak f{40..69}.txt f{70..79}.bak.txt f{80..89}.ba f{90..99})
  done
done
total=$(find "$TEMPLATE" -type f | wc -l)
left=$((total - $(find "$TEMPLATE" -type f -name '*.bak' | wc -l)))
echo "tree: $total files, $((total - left)) of them .bak, in $WORK"

now() { date +%s.%N; }
run_find() { find "$1" -name '*.bak' -delete; }
run_cleanup() { "$TOOL" "$1" bak; }
measure() { # name dir -> seconds
  local t0 t1
  sync
  t0=$(now)
  "$1" "$2"
  t1=$(now)
  [ "$(find "$2" -type f | wc -l)" = "$left" ] || {
    echo "cleanup.sh: $1 left the wrong files" >&2
    exit 1
  }
  echo "$t1 - $t0" | bc -l
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

finds=()
cleanups=()
for r in $(seq 1 "$ROUNDS"); do
  cp -a "$TEMPLATE" "$WORK/a"
  cp -a "$TEMPLATE" "$WORK/b"
  # Turns alternate, so neither side always runs on a warmer cache.
  if ((r % 2)); then
    f=$(measure run_find "$WORK/a")
    c=$(measure run_cleanup "$WORK/b")
  else
    c=$(measure run_cleanup "$WORK/b")
    f=$(measure run_find "$WORK/a")
  fi
  printf 'round %d: find %.3f s, big cleanup %.3f s\n' "$r" "$f" "$c"
  finds+=("$f")
  cleanups+=("$c")
  rm -rf "$WORK/a" "$WORK/b"
done
mf=$(printf '%s\n' "${finds[@]}" | median)
mc=$(printf '%s\n' "${cleanups[@]}" | median)
printf 'median: find %.3f s, big cleanup %.3f s, speed ratio %.2f\n' "$mf" "$mc" "$(echo "$mf / $mc" | bc -l)"
