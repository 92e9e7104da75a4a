# Sourced by the benchmark scripts: a display for the programs they start.
# Starts Xvfb on display $1 when there is no display and Xvfb is installed,
# else falls back to the offscreen platform; stops it when the script ends.
bench_display() {
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    Xvfb ":$1" -screen 0 1920x1080x24 -noreset >/dev/null 2>&1 &
    BENCH_XVFB=$!
    export DISPLAY=":$1"
    sleep 1
  elif [ -z "${DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=offscreen
  fi
  # Without a session bus, libdbus would start (and leave behind) one per run.
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || export DBUS_SESSION_BUS_ADDRESS=disabled:
}
