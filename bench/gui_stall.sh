#!/usr/bin/env bash
# The longest stall of the clock's GUI thread (the longest gap between the
# ticks of a 10 ms timer) during a mail check, a send, a time
# synchronisation, a ping cycle, a big cleanup, a wallpaper change and the
# encryption of a 256 MiB file, each against slow or silent servers on
# loopback. Goal: under 100 ms each. Prints one line per operation and the
# boxes the operation raised.
#
# Everything runs in a network namespace of its own (unshare --net, as root):
# only loopback and one veth pair with nothing behind it exist there (the
# default route leads into it), and 10.200.0.2 is routed into loopback, so its pings are never answered. No
# packet leaves the namespace. The X server (Xvfb) runs inside it too.
# Usage: bench/gui_stall.sh [build-dir] [display-number]
#   (needs root, Xvfb, openssl, /usr/bin/python3; the wallpaper goes through
#    gsettings' keyfile backend, from libglib2.0-bin)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
DISPLAY_NUMBER=${2:-96}
if [ -z "${VREMIX_STALL_INSIDE:-}" ]; then
  # VREMIX_BENCH_BUILD=0: measure what is built, without building first.
  if [ "${VREMIX_BENCH_BUILD:-1}" = 0 ]; then
    :
  elif command -v flock >/dev/null; then
    flock /tmp/vremix-build.lock cmake --build "$BUILD" --target gui_stall clock wallpaper_scale >/dev/null
  else
    cmake --build "$BUILD" --target gui_stall clock wallpaper_scale >/dev/null
  fi
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/vremix-stall-XXXXXX")
  trap 'rm -rf "$WORK"' EXIT
  VREMIX_STALL_INSIDE=$WORK unshare --net "$0" "$BUILD" "$DISPLAY_NUMBER"
  exit $?
fi

WORK=$VREMIX_STALL_INSIDE
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

ip link set lo up
ip link add vstall0 type veth peer name vstall1
ip addr add 10.200.0.1/24 dev vstall0
ip link set vstall0 up
ip link set vstall1 up
ip route add 10.200.0.2/32 dev lo
# A default route, or the desktop's network monitor reports the machine offline.
ip route add default via 10.200.0.254 dev vstall0

# The programs, their data and the per-user files in a folder of their own.
cp -r "$BUILD/bin" "$WORK/bin"
cp "$BUILD/bench/gui_stall" "$WORK/bin/"
mkdir -p "$WORK/home" "$WORK/config" "$WORK/run"
chmod 700 "$WORK/run"
export HOME=$WORK/home XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/run
export XDG_DATA_HOME=$WORK/home/.local/share XDG_CACHE_HOME=$WORK/home/.cache
export DBUS_SESSION_BUS_ADDRESS=disabled:
export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=keyfile
export QT_QPA_PLATFORM=xcb

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$WORK/key.pem" -out "$WORK/cert.pem" \
  -subj "/CN=localhost" -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" 2>/dev/null
/usr/bin/python3 "$ROOT/bench/stall_servers.py" "$WORK/cert.pem" "$WORK/key.pem" "$WORK/ports" &
PIDS+=($!)

# 20 000 files in 200 folders, 8 000 of them *.bak.
for a in $(seq -w 0 19); do
  for b in $(seq 0 9); do
    d=$WORK/tree/d$a/s$b
    mkdir -p "$d"
    (cd "$d" && touch f{00..39}.bak f{40..69}.txt f{70..79}.bak.txt f{80..99})
  done
done
QT_QPA_PLATFORM=offscreen "$BUILD/bench/wallpaper_scale" make "$WORK/photo.jpg" 6000 4000
head -c $((256 * 1024 * 1024)) /dev/urandom >"$WORK/clear.bin"

Xvfb ":$DISPLAY_NUMBER" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
export DISPLAY=:$DISPLAY_NUMBER
for _ in $(seq 50); do [ -s "$WORK/ports" ] && xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
port() { awk -v n="$1" '$1 == n {print $2}' "$WORK/ports"; }

export VREMIX_STALL_POP3_SLOW=$(port pop3_slow) VREMIX_STALL_POP3_SILENT=$(port pop3_silent)
export VREMIX_STALL_SMTP=$(port smtp) VREMIX_STALL_TIME=$(port time) VREMIX_STALL_NTP=$(port ntp)
export VREMIX_STALL_CA=$WORK/cert.pem VREMIX_STALL_PING=10.200.0.2
export VREMIX_STALL_TREE=$WORK/tree VREMIX_STALL_PICTURE=$WORK/photo.jpg
export VREMIX_STALL_CRYPT=$WORK/clear.bin
status=0
"$WORK/bin/gui_stall" 2>"$WORK/stderr" || status=$?
[ -z "${VREMIX_STALL_STDERR:-}" ] || cat "$WORK/stderr" >&2
left=$(find "$WORK/tree" -name '*.bak' | wc -l)
echo "big cleanup left $left *.bak files of 8000"
if [ "$status" != 0 ] && [ "$status" != 1 ]; then
  echo "gui_stall ended with $status:" >&2
  tail -20 "$WORK/stderr" >&2
fi
exit "$status"
