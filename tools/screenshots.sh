#!/usr/bin/env bash
# tools/screenshots.sh [BUILD-DIR]
#
# Makes the pictures of the README: the clock strip, the strip with its
# pop-up menu, and three tool windows, as PNG files in docs/screenshots/.
# Installs BUILD-DIR (default build, built first when it holds no clock) into
# a temporary prefix and runs that clock as on its first start: on an X
# server of its own (Xvfb, with openbox as the window manager) under a
# temporary home folder, so no real user file is read or written. Ends
# everything it started.
# Needs: xvfb openbox xdotool x11-utils imagemagick (Debian packages).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-$ROOT/build}
OUT=$ROOT/docs/screenshots

for tool in Xvfb openbox xdotool xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || {
    echo "screenshots: $tool is missing (apt-get install xvfb openbox xdotool x11-utils imagemagick)" >&2
    exit 1
  }
done
if [ ! -x "$BUILD/bin/clock" ]; then
  [ -z "${1:-}" ] || { echo "screenshots: no clock built in $BUILD" >&2; exit 1; }
  "$ROOT/dev" build
fi

TMP=$(mktemp -d)
PIDS=()
cleanup() {
  local pid
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  done
  rm -rf "$TMP"
}
trap cleanup EXIT

export HOME=$TMP/home XDG_DATA_HOME=$TMP/home/.local/share XDG_CONFIG_HOME=$TMP/home/.config
export XDG_CACHE_HOME=$TMP/home/.cache XDG_RUNTIME_DIR=$TMP/runtime
export TZ=${TZ:-Europe/Moscow} LC_ALL=C.UTF-8 LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A free display number: Xvfb picks it and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$TMP/display" 2>"$TMP/xvfb.log" &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
[ -s "$TMP/display" ] || { echo "screenshots: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$TMP/display")

# A desktop to show around the strip: a calm gradient on the root window.
convert -size 1280x800 gradient:'#5d7f9e'-'#23384d' "$TMP/desktop.png"
# display sets the background and still exits with 1.
display -window root "$TMP/desktop.png" || true
openbox >"$TMP/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1

# An installed clock keeps no user files beside itself (a build folder would
# be the program's own data folder), so this is its first start.
cmake --install "$BUILD" --prefix "$TMP/prefix" >"$TMP/install.log" ||
  { cat "$TMP/install.log" >&2; exit 1; }
CLOCK_BIN=$TMP/prefix/bin/clock
[ -x "$CLOCK_BIN" ] || CLOCK_BIN=$TMP/prefix/clock # a portable layout
(cd "$TMP" && exec "$CLOCK_BIN") >"$TMP/clock.log" 2>&1 &
CLOCK=$!
PIDS+=($CLOCK)

wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
STRIP=
strip_shown() { STRIP=$(window_named 'Часы toolbox от --= Ortiva =--'); [ -n "$STRIP" ]; }
wait_for strip_shown || { echo "screenshots: the clock did not show" >&2; cat "$TMP/clock.log" >&2; exit 1; }
sleep 1

# x y w h of a window with its frame.
frame_of() {
  local id=$1 x y w h l=0 r=0 t=0 b=0 ext
  eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/{print "x=" $NF}
    /Absolute upper-left Y/{print "y=" $NF} /Width:/{print "w=" $NF} /Height:/{print "h=" $NF}')"
  ext=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' | tr -d ' ') || true
  [ -n "$ext" ] && IFS=, read -r l r t b <<<"$ext"
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}
# Saves the screen's rectangle X Y W H, widened by PAD pixels and kept on
# the screen, as NAME.png.
save() {
  local name=$1 x=$2 y=$3 w=$4 h=$5 pad=${6:-0}
  x=$((x - pad < 0 ? 0 : x - pad)) y=$((y - pad < 0 ? 0 : y - pad))
  w=$((w + 2 * pad)) h=$((h + 2 * pad))
  ((x + w <= 1280)) || w=$((1280 - x))
  ((y + h <= 800)) || h=$((800 - y))
  import -window root "$TMP/screen.png"
  convert "$TMP/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -strip \
    +dither -colors 256 PNG8:"$OUT/$name.png"
  echo "screenshots: $OUT/$name.png ($(stat -c %s "$OUT/$name.png") bytes)"
}
# Opens a tool window by its keys, saves it with its frame, closes it.
tool_window() {
  local name=$1 keys=$2 title=$3 id=
  xdotool windowfocus --sync "$STRIP" 2>/dev/null || true
  xdotool key --clearmodifiers "$keys"
  found() { id=$(window_named "$title"); [ -n "$id" ]; }
  wait_for found || { echo "screenshots: $keys opened no \"$title\"" >&2; exit 1; }
  sleep 1
  # shellcheck disable=SC2046
  save "$name" $(frame_of "$id")
  xdotool windowactivate --sync "$id" 2>/dev/null || true
  xdotool key Escape
  gone() { [ -z "$(window_named "$title")" ]; }
  wait_for gone || { xdotool windowactivate --sync "$id" key alt+F4 2>/dev/null; wait_for gone; } ||
    { echo "screenshots: \"$title\" did not close" >&2; exit 1; }
}

mkdir -p "$OUT"
read -r sx sy sw sh < <(frame_of "$STRIP")
# The strip stands at its automatic place near the top right corner.
save clock $((sx - 300)) 0 $((sw + 400)) 70
# The menu opens left of the pointer, as it does not fit on its right; its
# first item, "Утилиты", opens the tools.
xdotool mousemove $((sx + sw / 2)) $((sy + sh / 2)) click 3
sleep 1
xdotool mousemove 1200 $((sy + sh / 2 + 15))
sleep 1
save menu $((1280 - 680)) 0 680 600
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.5

tool_window calculator ctrl+k 'Простой калькулятор выражений'
tool_window calendar ctrl+alt+k 'Календарь'
tool_window settings ctrl+alt+n 'Настроики'

grep -i 'warning\|error' "$TMP/clock.log" | grep -v 'pa_context_connect' >&2 || true
