#!/usr/bin/env bash
# Throughput of the tab "Шифрование/CRC" on a 256 MiB file against the OpenSSL
# command line and md5sum on the same file, in one run; best of three each.
# Prints each job's time and the ratio (their time / ours: 1.0 means as fast,
# the goal is at least 0.8). The file lies in /dev/shm so the disk is not
# timed. Usage: bench/crypt_speed.sh [build-dir] [MiB]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
MIB=${2:-256}
# Under the shared build lock where there is one (machines that build in turns).
if command -v flock >/dev/null; then
  flock /tmp/vremix-build.lock cmake --build "$BUILD" --target crypt_file >/dev/null
else
  cmake --build "$BUILD" --target crypt_file >/dev/null
fi
TOOL=$BUILD/bench/crypt_file
WORK=$(mktemp -d /dev/shm/vremix-crypt-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
head -c $((MIB * 1024 * 1024)) /dev/urandom >"$WORK/clear"

# Seconds of the best of three runs of the command.
best() {
  local best_s="" s start end
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    s=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best_s" ] || awk -v s="$s" -v b="$best_s" 'BEGIN { exit !(s < b) }'; then best_s=$s; fi
  done
  printf '%.3f' "$best_s"
}

KEY=000102030405060708090a0b0c0d0e0f
row() { # name ours theirs
  awk -v n="$1" -v o="$2" -v t="$3" 'BEGIN { printf "%-18s ours %7.3fs  theirs %7.3fs  ratio %.2f\n", n, o, t, t / o }'
}

"$TOOL" encrypt aes "$WORK/clear" "$WORK/aes.cod"
openssl enc -aes-128-ecb -K $KEY -in "$WORK/clear" -out "$WORK/aes.ossl"
row "AES-128 encrypt" "$(best "$TOOL" encrypt aes "$WORK/clear" "$WORK/aes.cod")" \
  "$(best openssl enc -aes-128-ecb -K $KEY -in "$WORK/clear" -out "$WORK/aes.ossl")"
row "AES-128 decrypt" "$(best "$TOOL" decrypt aes "$WORK/aes.cod" "$WORK/aes.out")" \
  "$(best openssl enc -d -aes-128-ecb -K $KEY -in "$WORK/aes.ossl" -out "$WORK/aes.ossl.out")"
cmp -s "$WORK/clear" "$WORK/aes.out" || { echo "AES round trip differs" >&2; exit 1; }

BF="openssl enc -bf-ecb -provider legacy -provider default -K $KEY"
"$TOOL" encrypt blowfish "$WORK/clear" "$WORK/bf.cod"
$BF -in "$WORK/clear" -out "$WORK/bf.ossl"
row "Blowfish encrypt" "$(best "$TOOL" encrypt blowfish "$WORK/clear" "$WORK/bf.cod")" \
  "$(best $BF -in "$WORK/clear" -out "$WORK/bf.ossl")"
row "Blowfish decrypt" "$(best "$TOOL" decrypt blowfish "$WORK/bf.cod" "$WORK/bf.out")" \
  "$(best $BF -d -in "$WORK/bf.ossl" -out "$WORK/bf.ossl.out")"
cmp -s "$WORK/clear" "$WORK/bf.out" || { echo "Blowfish round trip differs" >&2; exit 1; }

ours=$("$TOOL" md5 "$WORK/clear")
theirs=$(md5sum "$WORK/clear" | cut -d' ' -f1)
[ "$ours" = "${theirs^^}" ] || { echo "MD5 differs: $ours $theirs" >&2; exit 1; }
row "MD5" "$(best "$TOOL" md5 "$WORK/clear")" "$(best md5sum "$WORK/clear")"
