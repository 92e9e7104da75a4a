#!/usr/bin/env bash
# Installs the build into a temporary system-style prefix, starts the
# installed clock on a private X server, opens five tool windows through
# their shortcuts, closes them, chooses "Выход" from the pop-up menu and
# checks the exit status, the settings file and the journal, which must be
# in the per-user data folder and never in the installed tree.
# Usage: smoke.sh BUILD-DIR PORTABLE BIN-DIR MODULE-DIR SHARE-DIR
# (the last three relative to the prefix, as the build laid them out)
set -uo pipefail
BUILD=$1
[ "$2" = ON ] && PORTABLE=1 || PORTABLE=
SKIPPED=77

for tool in Xvfb xdotool iconv; do
  if ! command -v "$tool" >/dev/null; then
    echo "smoke: $tool is not installed"
    [ "${VREMIX_REQUIRE_TOOLS:-}" = 1 ] && exit 1
    exit $SKIPPED
  fi
done

TMP=$(mktemp -d)
XVFB= CLOCK=
cleanup() {
  [ -n "$CLOCK" ] && kill "$CLOCK" 2>/dev/null && wait "$CLOCK" 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null && wait "$XVFB" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() {
  echo "smoke: FAILED: $*"
  [ -f "$TMP/clock.log" ] && sed 's/^/clock: /' "$TMP/clock.log" | tail -n 20
  exit 1
}

PREFIX=$TMP/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$TMP/install.log" 2>&1 ||
  { cat "$TMP/install.log"; fail "cmake --install"; }
if [ -n "$PORTABLE" ]; then
  BIN=$PREFIX MODULES=$PREFIX SHARE=$PREFIX
else
  BIN=$PREFIX/$3 MODULES=$PREFIX/$4 SHARE=$PREFIX/$5
  # Only the programs go into bin.
  extra=$(ls "$BIN" | grep -vxE 'clock|razezez|sovmest|vremix-informer')
  [ -z "$extra" ] || fail "bin holds more than the programs: $extra"
fi
for f in "$SHARE"/help/500.txt "$SHARE"/skins "$SHARE"/sounds "$SHARE"/{keybord,Edenici,shluz,translit}.ini; do
  [ -e "$f" ] || fail "${f#"$PREFIX"/} is not installed"
done
for f in "$BIN"/{clock,razezez,sovmest,vremix-informer} "$MODULES"/libvremix_{sound,keys,crypt}.so; do
  [ -e "$f" ] || fail "${f#"$PREFIX"/} is not installed"
  ! ldd "$f" | grep -q 'not found' || fail "${f#"$PREFIX"/} misses a library: $(ldd "$f" | grep 'not found')"
done
find "$PREFIX" | sort >"$TMP/tree.before"

export HOME=$TMP/home XDG_DATA_HOME=$TMP/data XDG_CONFIG_HOME=$TMP/config XDG_CACHE_HOME=$TMP/cache
export XDG_RUNTIME_DIR=$TMP/runtime TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "$PORTABLE" ]; then DATA=$BIN; else DATA=$XDG_DATA_HOME/Vremix; fi
mkdir -p "$DATA"
USERNAME=$(id -un | cut -c1-19 | tr / _)
SETTINGS="$DATA/$USERNAME Vremix.ini"
# The journal is off by default; a settings file turns it on.
printf '[Настройки]\r\nЖурнал=1\r\n' | iconv -f UTF-8 -t CP1251 >"$SETTINGS"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$TMP/display" 2>"$TMP/xvfb.log" &
XVFB=$!
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.1; done
[ -s "$TMP/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$TMP/display")

"$BIN/clock" >"$TMP/clock.log" 2>&1 &
CLOCK=$!

# The visible windows of the clock, one "id<TAB>title" a line.
windows() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$CLOCK" '' 2>/dev/null); do
    printf '%s\t%s\n' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}
# Waits up to 10 s for COMMAND to succeed.
wait_for() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
main_window() { windows | awk -F'\t' '$2 == "Часы toolbox от --= Ortiva =--" {print $1; exit}'; }
MAIN=
found_main() { MAIN=$(main_window); [ -n "$MAIN" ]; }
wait_for found_main || fail "the clock's window did not appear"

# Calculator, timer, password generator, calendar, biorhythms.
for keys in ctrl+k ctrl+t ctrl+p ctrl+alt+k ctrl+b; do
  before=$(windows | cut -f1 | sort)
  xdotool windowfocus --sync "$MAIN"
  xdotool key --clearmodifiers "$keys"
  NEW=
  found_new() {
    NEW=$(comm -13 <(echo "$before") <(windows | cut -f1 | sort) | head -n1)
    [ -n "$NEW" ]
  }
  wait_for found_new || fail "$keys opened no window"
  title=$(xdotool getwindowname "$NEW")
  [ -n "$title" ] || fail "the window of $keys has no title"
  echo "smoke: $keys opened \"$title\""
  xdotool windowfocus --sync "$NEW"
  xdotool key Escape
  gone() { ! windows | cut -f1 | grep -qx "$NEW"; }
  wait_for gone || fail "\"$title\" did not close on Escape"
done

# The pop-up menu by keyboard: from the top, Up lands on the last item
# ("Help"), then "О программе", then "Выход".
xdotool windowfocus --sync "$MAIN"
xdotool key Menu
sleep 0.5
xdotool key Up Up Up Return
ended() { ! kill -0 "$CLOCK" 2>/dev/null; }
wait_for ended || fail "the clock did not end after \"Выход\""
wait "$CLOCK"
status=$?
CLOCK=
# "Выход" ends the process at once with status 1, as the clock always has;
# a crash or a kill would show as another status.
[ "$status" = 1 ] || fail "the clock ended with status $status after \"Выход\""

text() { iconv -f CP1251 -t UTF-8 "$1"; }
[ -f "$SETTINGS" ] || fail "no settings file in the data folder"
text "$SETTINGS" | grep -q '^Слева=' || fail "the settings were not saved on exit"
text "$SETTINGS" | grep -q '^Журнал=1' || fail "the saved settings lost the journal switch"
JOURNAL=$DATA/ClockLog.ini
[ -f "$JOURNAL" ] || fail "no journal in the data folder"
text "$JOURNAL" | grep -qF "=Старт >$USERNAME<" || fail "the journal has no start"
text "$JOURNAL" | grep -qF "=Выход из программы >$USERNAME<" || fail "the journal has no exit"
text "$JOURNAL" | grep -q '^Starts=1' || fail "the journal counts no start"
text "$JOURNAL" | grep -q '^Exits=1' || fail "the journal counts no exit"
if [ -z "$PORTABLE" ]; then
  find "$PREFIX" | sort >"$TMP/tree.after"
  diff "$TMP/tree.before" "$TMP/tree.after" >"$TMP/tree.diff" ||
    fail "the run wrote into the installed tree: $(cat "$TMP/tree.diff")"
fi
echo "smoke: passed"
