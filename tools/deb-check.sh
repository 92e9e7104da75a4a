#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 (bookworm) chroot as a
# person would (apt install ./vremix_*.deb), checks the installed files,
# starts the clock as its desktop entry says for a new user, checks that it
# keeps its files in the user's data folder and finds razezez, validates the
# desktop entry and the metainfo, and removes the package again, checking
# that nothing of it stays and that autoremove takes back what it brought.
#
# Usage (as root): tools/deb-check.sh [PACKAGE.deb]
#   default package: build-pkg/vremix_*.deb (./dev package makes it)
# Environment:
#   VREMIX_CHROOT_CACHE  folder for the bootstrapped system and the
#                        downloaded packages, so reruns are quick
#                        (default: /var/cache/vremix-deb-check)
#   VREMIX_DEBIAN_MIRROR Debian mirror (default: http://deb.debian.org/debian)
#   VREMIX_CHECK_OUT     folder for the screenshots and logs (default: a new
#                        folder under /tmp, printed at the end)
# Needs: debootstrap, Xvfb, openbox, xdotool, xprop, imagemagick, iconv,
# and the Debian mirror on the network. It takes minutes; it is not part of
# ./dev test.
set -uo pipefail

ROOT_DIR=$(cd "$(dirname "$0")/.." && pwd)
CACHE=${VREMIX_CHROOT_CACHE:-/var/cache/vremix-deb-check}
MIRROR=${VREMIX_DEBIAN_MIRROR:-http://deb.debian.org/debian}
SUITE=bookworm
OUT=${VREMIX_CHECK_OUT:-$(mktemp -d /tmp/vremix-deb-check.XXXXXX)}
TESTER=vremixtester
START=$(date +%s)

say() { printf 'deb-check [%4ss] %s\n' "$(($(date +%s) - START))" "$*"; }
fail() {
  say "FAILED: $*"
  exit 1
}

[ "$(id -u)" = 0 ] || fail "run it as root (debootstrap, chroot and mounts need it)"
for tool in debootstrap Xvfb openbox xdotool xprop import iconv; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
if [ $# -ge 1 ]; then
  DEB=$(realpath "$1")
else
  DEB=$(ls "$ROOT_DIR"/build-pkg/vremix_*.deb 2>/dev/null | head -n1)
fi
[ -f "$DEB" ] || fail "no package (give its path, or run ./dev package first)"
mkdir -p "$CACHE/archives/partial" "$OUT"

R=$(mktemp -d /var/tmp/vremix-chroot.XXXXXX)
XVFB= WM=
MOUNTS=()
# Processes whose root is the chroot: whatever the checks started there.
chroot_pids() {
  local p link
  for p in /proc/[0-9]*; do
    link=$(readlink "$p/root" 2>/dev/null) || continue
    [ "$link" = "$R" ] && echo "${p#/proc/}"
  done
}
cleanup() {
  local pids i
  pids=$(chroot_pids)
  [ -n "$pids" ] && kill $pids 2>/dev/null && sleep 1
  pids=$(chroot_pids)
  [ -n "$pids" ] && kill -9 $pids 2>/dev/null && sleep 0.5
  [ -n "$WM" ] && kill "$WM" 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
  for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
    umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}" 2>/dev/null ||
      echo "deb-check: could not unmount ${MOUNTS[i]}"
  done
  # Never remove the tree while anything is still mounted inside it.
  if grep -q " $R/" /proc/mounts; then
    echo "deb-check: $R still has mounts; left in place"
  else
    rm -rf --one-file-system "$R"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_in() { # mount_in TARGET MOUNT-ARGS...
  local target=$R$1
  shift
  mkdir -p "$target"
  mount "$@" "$target" || fail "mount $* $target"
  MOUNTS+=("$target")
}
in_root() { chroot "$R" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
apt_in() { in_root apt-get -q -o Dpkg::Use-Pty=0 "$@"; }

# The bootstrapped system is kept as a tarball; a fresh tree comes from it.
BASE=$CACHE/$SUITE-minbase.tar
if [ ! -f "$BASE" ]; then
  say "debootstrap --variant=minbase $SUITE from $MIRROR"
  BOOT=$(mktemp -d /var/tmp/vremix-bootstrap.XXXXXX)
  debootstrap --variant=minbase "$SUITE" "$BOOT" "$MIRROR" >"$OUT/debootstrap.log" 2>&1 ||
    { tail -n 20 "$OUT/debootstrap.log"; rm -rf --one-file-system "$BOOT"; fail "debootstrap"; }
  cat >"$BOOT/etc/apt/sources.list" <<EOF
deb $MIRROR $SUITE main
deb $MIRROR $SUITE-updates main
deb http://security.debian.org/debian-security $SUITE-security main
EOF
  rm -f "$BOOT"/var/cache/apt/archives/*.deb
  tar -C "$BOOT" -cf "$BASE.part" . && mv "$BASE.part" "$BASE"
  rm -rf --one-file-system "$BOOT"
fi
say "fresh $SUITE tree in $R"
tar -C "$R" -xf "$BASE" || fail "unpacking $BASE"
# The root of a system is open to every user (mktemp made it private).
chmod 755 "$R"
cp /etc/resolv.conf "$R/etc/resolv.conf"
# No service of any package may start inside the chroot.
printf '#!/bin/sh\nexit 101\n' >"$R/usr/sbin/policy-rc.d"
chmod 755 "$R/usr/sbin/policy-rc.d"
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts -t devpts devpts -o newinstance,ptmxmode=0666
mount_in /dev/shm -t tmpfs tmpfs -o mode=1777
mount_in /var/cache/apt/archives --bind "$CACHE/archives"

say "apt-get update"
apt_in update >"$OUT/apt-update.log" 2>&1 || { tail "$OUT/apt-update.log"; fail "apt-get update"; }
dpkg_set() { in_root dpkg-query -W -f='${binary:Package}\n' | sort; }
dpkg_set >"$OUT/packages.base"
in_root apt-mark showmanual | sort >"$OUT/manual.base"

cp "$DEB" "$R/root/"
NAME=$(basename "$DEB")
say "apt-get install -y ./$NAME"
chroot "$R" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive sh -c "cd /root && apt-get -q -o Dpkg::Use-Pty=0 install -y ./$NAME" \
  >"$OUT/apt-install.log" 2>&1 || { tail -n 30 "$OUT/apt-install.log"; fail "apt-get install ./$NAME"; }
rm -f "$R/root/$NAME"
say "installed: $(grep -c '^Setting up' "$OUT/apt-install.log") packages set up"

# --- The installed files.
in_root dpkg -L vremix | sort >"$OUT/vremix.files"
MODULES=$(grep -E '^/usr/lib/[^/]+/vremix$' "$OUT/vremix.files")
[ -n "$MODULES" ] || fail "no module folder /usr/lib/<multiarch>/vremix in the package"
EXPECTED=(
  /usr/bin/clock /usr/bin/razezez /usr/bin/sovmest /usr/bin/vremix-informer
  "$MODULES"/libvremix_sound.so "$MODULES"/libvremix_keys.so "$MODULES"/libvremix_crypt.so
  /usr/share/vremix/help/500.txt /usr/share/vremix/keybord.ini /usr/share/vremix/Edenici.ini
  /usr/share/vremix/shluz.ini /usr/share/vremix/translit.ini
  /usr/share/applications/io.sourceforge.vremix.desktop
  /usr/share/metainfo/io.sourceforge.vremix.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/vremix.svg
  /usr/share/doc/vremix/copyright /usr/share/doc/vremix/changelog.gz
)
for size in 16 32 48 64 128 256; do
  EXPECTED+=(/usr/share/icons/hicolor/${size}x$size/apps/vremix.png)
done
for f in "${EXPECTED[@]}"; do
  grep -qx "$f" "$OUT/vremix.files" || fail "$f is not in the package"
  [ -e "$R$f" ] || fail "$f is not installed"
done
for d in /usr/share/vremix/sounds /usr/share/vremix/skins; do
  [ -n "$(ls -A "$R$d" 2>/dev/null)" ] || fail "$d is empty or missing"
done
unwanted=$(grep -E '/include/|\.a$|/tests?/|bench|gtest|\.cmake$' "$OUT/vremix.files")
[ -z "$unwanted" ] || fail "the package holds build files: $unwanted"
# Every program and module finds its libraries in the fresh system.
while read -r f; do
  [ -f "$R$f" ] && head -c 4 "$R$f" | grep -q $'\x7fELF' || continue
  missing=$(in_root ldd "$f" 2>&1 | grep 'not found')
  [ -z "$missing" ] || fail "$f misses libraries: $missing"
done <"$OUT/vremix.files"
[ -x "$R/usr/lib/qt6/libexec/QtWebEngineProcess" ] || fail "the web view's helper process is not installed"
say "files: ${#EXPECTED[@]} expected files present, $(wc -l <"$OUT/vremix.files") paths in the package, every library found"

# --- The clock, started as the desktop entry says, for a new user.
in_root useradd --create-home --shell /bin/sh "$TESTER" || fail "useradd"
TUID=$(in_root id -u "$TESTER")
HOMEDIR=/home/$TESTER
mkdir -p "$R/run/user/$TUID" && chmod 700 "$R/run/user/$TUID"
in_root chown "$TESTER:" "/run/user/$TUID"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$OUT/display" 2>"$OUT/xvfb.log" &
XVFB=$!
for _ in $(seq 100); do [ -s "$OUT/display" ] && break; sleep 0.1; done
[ -s "$OUT/display" ] || fail "Xvfb did not start"
DISPLAY_NUM=$(cat "$OUT/display")
export DISPLAY=:$DISPLAY_NUM
mount_in /tmp/.X11-unix --bind /tmp/.X11-unix
openbox >"$OUT/openbox.log" 2>&1 &
WM=$!
sleep 1

ENTRY=$R/usr/share/applications/io.sourceforge.vremix.desktop
# Exec= of the main group, without the field codes a launcher would fill in.
EXEC=$(awk '/^\[/{main = ($0 == "[Desktop Entry]")} main && /^Exec=/{sub(/^Exec=/, ""); print; exit}' "$ENTRY" |
  sed -E 's/ ?%[fFuUdDnNickvm]//g')
WMCLASS=$(awk '/^\[/{main = ($0 == "[Desktop Entry]")} main && /^StartupWMClass=/{sub(/^[^=]*=/, ""); print; exit}' "$ENTRY")
[ -n "$EXEC" ] || fail "the desktop entry has no Exec="
say "desktop entry: Exec=$EXEC StartupWMClass=$WMCLASS"

CLOCK=
start_clock() {
  chroot --userspec="$TESTER:$TESTER" "$R" /usr/bin/env -i HOME="$HOMEDIR" USER="$TESTER" \
    LOGNAME="$TESTER" SHELL=/bin/sh PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" \
    XDG_RUNTIME_DIR="/run/user/$TUID" LANG=C.UTF-8 TZ=UTC \
    DBUS_SESSION_BUS_ADDRESS=disabled: PULSE_SERVER=unix:/nonexistent \
    sh -c "cd \"\$HOME\" && exec $EXEC" >>"$OUT/clock.log" 2>&1 &
  CLOCK=$!
}
# The visible top-level windows of a process, one "id<TAB>title" a line
# (xdotool's --pid also lets through windows that name no process).
windows_of() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" '' 2>/dev/null); do
    [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p')" = "$1" ] || continue
    printf '%s\t%s\n' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)"
  done
}
wait_for() { # wait_for SECONDS COMMAND...
  local n=$(($1 * 10))
  shift
  for _ in $(seq "$n"); do "$@" && return 0; sleep 0.1; done
  return 1
}
MAIN=
main_found() {
  MAIN=$(windows_of "$CLOCK" | awk -F'\t' '$2 == "Часы toolbox от --= Ortiva =--" {print $1; exit}')
  [ -n "$MAIN" ]
}
quit_clock() { # "Выход" from the pop-up menu, as a person ends it
  xdotool windowfocus --sync "$MAIN" 2>/dev/null
  xdotool key Menu
  sleep 0.5
  xdotool key Up Up Up Return
  ended() { ! kill -0 "$CLOCK" 2>/dev/null; }
  wait_for 10 ended || fail "the clock did not end after \"Выход\""
  wait "$CLOCK"
  local status=$?
  CLOCK=
  [ "$status" = 1 ] || fail "the clock ended with status $status after \"Выход\""
}

touch "$OUT/marker"
sleep 1
say "first start: $EXEC as $TESTER with an empty home"
T0=$(date +%s%N)
start_clock
wait_for 30 main_found || { tail -n 20 "$OUT/clock.log"; fail "the clock's window did not appear"; }
say "the clock's window appeared after $((($(date +%s%N) - T0) / 1000000)) ms"
sleep 3
import -window root "$OUT/clock.png" || fail "screenshot"
windows_of "$CLOCK" >"$OUT/windows.txt"
[ "$(wc -l <"$OUT/windows.txt")" = 1 ] ||
  fail "the clock shows more than its window (an error box?): $(cut -f2 "$OUT/windows.txt" | tr '\n' '|')"
class=$(xprop -id "$MAIN" WM_CLASS 2>/dev/null | sed -E 's/.*= //')
[ -z "$WMCLASS" ] || echo "$class" | grep -qF "\"$WMCLASS\"" ||
  fail "the window's class $class does not match StartupWMClass=$WMCLASS"
say "one window \"$(cut -f2 "$OUT/windows.txt")\", class $class; screenshot $OUT/clock.png"
# A tool window in the installed program's skin: the calculator (Ctrl+K).
xdotool windowfocus --sync "$MAIN"
xdotool key --clearmodifiers ctrl+k
TOOL=
tool_found() { TOOL=$(windows_of "$CLOCK" | awk -F'\t' -v m="$MAIN" '$1 != m {print $1; exit}'); [ -n "$TOOL" ]; }
wait_for 10 tool_found || fail "Ctrl+K opened no window"
sleep 1
import -window root "$OUT/clock-calculator.png" || fail "screenshot"
say "Ctrl+K opened \"$(xdotool getwindowname "$TOOL")\"; screenshot $OUT/clock-calculator.png"
xdotool windowfocus --sync "$TOOL"
xdotool key Escape
tool_gone() { ! windows_of "$CLOCK" | cut -f1 | grep -qx "$TOOL"; }
wait_for 10 tool_gone || fail "the calculator did not close on Escape"
quit_clock

DATA=$R$HOMEDIR/.local/share/Vremix
SETTINGS="$DATA/$TESTER Vremix.ini"
[ -f "$SETTINGS" ] || fail "no settings file in ~/.local/share/Vremix: $(ls -A "$DATA" 2>&1)"
iconv -f CP1251 -t UTF-8 "$SETTINGS" | grep -q '^Слева=' || fail "the settings were not saved on exit"
owner=$(stat -c %u "$SETTINGS")
[ "$owner" = "$TUID" ] || fail "the settings file belongs to uid $owner, not to $TESTER"

# Second start with note 1 open: the clock starts razezez from where it is
# installed.
iconv -f CP1251 -t UTF-8 "$SETTINGS" | sed 's/^Записка1=.*/Записка1=1/' | iconv -f UTF-8 -t CP1251 >"$SETTINGS.new"
grep -q "$(printf 'Записка1=1' | iconv -f UTF-8 -t CP1251)" "$SETTINGS.new" || fail "no note key in the settings"
cat "$SETTINGS.new" >"$SETTINGS" && rm "$SETTINGS.new"
say "second start with note 1 open"
start_clock
wait_for 30 main_found || { tail -n 20 "$OUT/clock.log"; fail "the clock's window did not appear the second time"; }
NOTE=
note_found() {
  local p
  for p in $(chroot_pids); do
    [ "$(readlink "/proc/$p/exe")" = "$R/usr/bin/razezez" ] && [ -n "$(windows_of "$p")" ] && NOTE=$p && return 0
  done
  return 1
}
wait_for 20 note_found || { tail -n 20 "$OUT/clock.log"; fail "the clock did not start /usr/bin/razezez for note 1"; }
sleep 2
import -window root "$OUT/clock-note.png" || fail "screenshot"
say "razezez (pid $NOTE) shows \"$(windows_of "$NOTE" | cut -f2 | head -n1)\"; screenshot $OUT/clock-note.png"
quit_clock
kill "$NOTE" 2>/dev/null
wait_for 5 eval '! kill -0 '"$NOTE"' 2>/dev/null' || kill -9 "$NOTE" 2>/dev/null
# The informer viewer with its web view: the web engine's helper process and
# resources must come with the package's dependencies. Chromium's sandbox
# cannot make its user namespace inside a chroot, so it is off here alone.
printf '[Курсы]\r\nCount=1\r\n0=<b>USD 90</b>\r\n' | iconv -f UTF-8 -t CP1251 >"$R$HOMEDIR/informer.ini"
in_root chown "$TESTER:" "$HOMEDIR/informer.ini"
mkfifo "$OUT/viewer.in"
chroot --userspec="$TESTER:$TESTER" "$R" /usr/bin/env -i HOME="$HOMEDIR" USER="$TESTER" \
  PATH=/usr/local/bin:/usr/bin:/bin DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="/run/user/$TUID" \
  LANG=C.UTF-8 TZ=UTC DBUS_SESSION_BUS_ADDRESS=disabled: QTWEBENGINE_DISABLE_SANDBOX=1 \
  vremix-informer "$HOMEDIR/informer.ini" "$HOMEDIR/informer.htm" \
  <"$OUT/viewer.in" >"$OUT/viewer.out" 2>"$OUT/viewer.log" &
VIEWER=$!
exec 7>"$OUT/viewer.in"
viewer_shown() { grep -qx 'shown\|shown without-view' "$OUT/viewer.out"; }
wait_for 60 viewer_shown || { tail "$OUT/viewer.log"; fail "the informer viewer did not come up"; }
grep -qx shown "$OUT/viewer.out" || { tail "$OUT/viewer.log"; fail "the informer viewer came up without its web view"; }
helpers=0
for p in $(chroot_pids); do
  [ "$(readlink "/proc/$p/exe")" = "$R/usr/lib/qt6/libexec/QtWebEngineProcess" ] && helpers=$((helpers + 1))
done
((helpers > 0)) || fail "the web view started no QtWebEngineProcess"
# "Сгенерировать и открыть" has the focus: the page is written and shown.
VIEWER_WINDOW=$(windows_of "$VIEWER" | cut -f1 | head -n1)
[ -n "$VIEWER_WINDOW" ] || fail "the informer viewer shows no window"
xdotool windowfocus --sync "$VIEWER_WINDOW"
xdotool key space
page_made() { grep -q 'USD 90' "$R$HOMEDIR/informer.htm" 2>/dev/null; }
wait_for 10 page_made || fail "\"Сгенерировать и открыть\" wrote no page"
sleep 3
import -window root "$OUT/informer.png" || fail "screenshot"
say "vremix-informer: \"$(xdotool getwindowname "$VIEWER_WINDOW")\" with its web view, $helpers web engine processes, page generated; screenshot $OUT/informer.png"
# The clock's end (its pipe closing) ends the viewer cleanly.
exec 7>&-
viewer_ended() { ! kill -0 "$VIEWER" 2>/dev/null; }
wait_for 20 viewer_ended || fail "the informer viewer did not end with its pipe"
wait "$VIEWER"
status=$?
[ "$status" = 0 ] || { tail "$OUT/viewer.log"; fail "the informer viewer ended with status $status"; }

written=$(find "$R/usr" "$R/etc" "$R/opt" -newer "$OUT/marker" 2>/dev/null | sed "s|^$R||")
[ -z "$written" ] || fail "the programs wrote into the system: $written"
say "per-user files: $(ls "$DATA" | tr '\n' ' '); nothing written under /usr, /etc or /opt"
umount "$R/tmp/.X11-unix" && unset 'MOUNTS[-1]'

# --- The desktop entry and the metainfo, with the validators installed only now.
say "installing desktop-file-utils and appstream for the validation"
apt_in install -y --no-install-recommends desktop-file-utils appstream >"$OUT/apt-validators.log" 2>&1 ||
  { tail "$OUT/apt-validators.log"; fail "installing the validators"; }
in_root desktop-file-validate /usr/share/applications/io.sourceforge.vremix.desktop >"$OUT/desktop-file-validate.log" 2>&1 ||
  { cat "$OUT/desktop-file-validate.log"; fail "desktop-file-validate"; }
[ ! -s "$OUT/desktop-file-validate.log" ] || { cat "$OUT/desktop-file-validate.log"; fail "desktop-file-validate warns"; }
in_root appstreamcli validate --no-net /usr/share/metainfo/io.sourceforge.vremix.metainfo.xml >"$OUT/appstream.log" 2>&1 ||
  { cat "$OUT/appstream.log"; fail "appstreamcli validate"; }
say "desktop-file-validate: clean; appstreamcli validate: $(tail -n1 "$OUT/appstream.log")"
in_root apt-mark auto desktop-file-utils appstream >/dev/null

# --- Removal.
say "apt-get remove --purge -y vremix"
apt_in remove --purge -y vremix >"$OUT/apt-remove.log" 2>&1 || { tail "$OUT/apt-remove.log"; fail "apt-get remove --purge"; }
left=()
while read -r f; do
  [ -e "$R$f" ] || [ -L "$R$f" ] || continue
  # A folder stays when another package owns it as well (/usr/bin, ...).
  if [ -d "$R$f" ] && [ ! -L "$R$f" ] && in_root dpkg-query -S "$f" >/dev/null 2>&1; then continue; fi
  left+=("$f")
done <"$OUT/vremix.files"
((${#left[@]} == 0)) || fail "left after the purge: ${left[*]}"
for d in /usr/share/vremix "$MODULES" /usr/share/doc/vremix; do
  [ ! -e "$R$d" ] || fail "$d is left after the purge"
done
stray=$(find "$R/usr" "$R/etc" "$R/var/lib" -iname '*vremix*' 2>/dev/null | sed "s|^$R||")
[ -z "$stray" ] || fail "files named after the package are left: $stray"
say "purge: none of the $(wc -l <"$OUT/vremix.files") paths is left"
apt_in autoremove --purge -y >"$OUT/apt-autoremove.log" 2>&1 || { tail "$OUT/apt-autoremove.log"; fail "apt-get autoremove"; }
dpkg_set >"$OUT/packages.after"
gone=$(comm -23 "$OUT/packages.base" "$OUT/packages.after")
[ -z "$gone" ] || fail "packages of the fresh system were removed: $(echo $gone)"
# What autoremove keeps must be wanted by the fresh system itself: apt keeps
# what an installed package depends on or recommends (apt itself recommends
# ca-certificates, for one), whoever brought it in. So every package beyond
# the fresh system's must be marked automatic, the manually installed set must
# be the fresh system's, and apt must find nothing more to remove.
extra=$(comm -13 "$OUT/packages.base" "$OUT/packages.after")
in_root apt-mark showmanual | sort >"$OUT/manual.after"
manual_diff=$(diff "$OUT/manual.base" "$OUT/manual.after")
[ -z "$manual_diff" ] || fail "the manually installed packages changed: $(echo $manual_diff)"
for p in $extra; do
  in_root apt-mark showauto "$p" | grep -q . || fail "autoremove left $p, marked as installed by hand"
done
more=$(apt_in -s autoremove | grep '^Remv' | cut -d' ' -f2)
[ -z "$more" ] || fail "autoremove left packages it would still remove: $(echo $more)"
say "autoremove: removed $(grep -c '^Removing' "$OUT/apt-autoremove.log") packages; kept only what the fresh system wants: $(echo $extra)"
say "passed (logs and screenshots in $OUT)"
