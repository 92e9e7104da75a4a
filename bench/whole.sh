#!/usr/bin/env bash
# Idle cost and footprint of the whole clock, with default settings and a
# fresh home folder, against its yardsticks in one run so all see the same
# machine:
#   - wake-ups (voluntary and involuntary context switches of all threads)
#     over a quiet minute, against a bare Qt label clock with a one-second
#     timer (bench/idle_label.cpp) and `xclock -digital -update 1`;
#     goal: no more than the label clock;
#   - resident memory 3 s after the start, against the label clock;
#     goal: at most 1.2 times;
#   - heavy libraries mapped after the start (web engine, multimedia and
#     sound servers, OpenSSL and its legacy provider, image format plug-ins,
#     OpenGL drivers, ...); goal: none;
#   - start to the end of the first painted clock, against a one-label Qt
#     program (bench/startup_clock.cpp, bench/startup_label.cpp), taken in
#     turns; goal: median at most 1.1 times. The processor time of each run
#     (its exit included) is shown beside it, as it depends less on the load.
# Wake-up counts do not depend on the machine's load; the times do, so the
# start is timed many times in turns and the median compared.
# Usage: bench/whole.sh [build-dir] [seconds] [start-runs] [display-number]
#   (needs Xvfb, xclock from x11-apps and /usr/bin/python3)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
SECONDS_TO_WATCH=${2:-60}
RUNS=${3:-31}
DISPLAY_NUMBER=${4:-94}
for tool in Xvfb xclock /usr/bin/python3; do
  command -v "$tool" >/dev/null || {
    echo "whole.sh: $tool is missing (apt-get install xvfb x11-apps python3)" >&2
    exit 2
  }
done
TARGETS=(clock idle_label startup_clock startup_label)
# VREMIX_BENCH_BUILD=0: measure what is built, without building first.
if [ "${VREMIX_BENCH_BUILD:-1}" = 0 ]; then
  :
elif command -v flock >/dev/null; then
  flock /tmp/vremix-build.lock cmake --build "$BUILD" --target "${TARGETS[@]}" >/dev/null
else
  cmake --build "$BUILD" --target "${TARGETS[@]}" >/dev/null
fi

# On the hour and the half hour the clock speaks and chimes with its default
# settings, which is use, not idling: the run keeps clear of those minutes.
while :; do
  m=$((10#$(date +%M) % 30))
  ((m >= 1 && m <= 26)) && break
  echo "whole.sh: waiting for the chime at the hour or half hour to pass" >&2
  sleep $((60 - 10#$(date +%S)))
done

WORK=$(mktemp -d)
PIDS=()
XVFB=
cleanup() {
  # The clock saves its files as it ends: let it, before the folder goes.
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -z "$XVFB" ] || kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb ":$DISPLAY_NUMBER" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$DISPLAY_NUMBER
unset QT_QPA_PLATFORM
sleep 1
# A fresh user: no settings, no caches, no session bus (libdbus would start
# one per program otherwise).
mkdir -p "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
export HOME=$WORK/home XDG_RUNTIME_DIR=$WORK/run XDG_CONFIG_HOME=$WORK/home/.config
export XDG_DATA_HOME=$WORK/home/.local/share XDG_CACHE_HOME=$WORK/home/.cache
export DBUS_SESSION_BUS_ADDRESS=disabled:
# The clock runs from a copy of the program folder, so its per-user files do
# not land in the build.
cp -r "$BUILD/bin" "$WORK/bin"
cp "$BUILD/bench/startup_clock" "$WORK/bin/"

switches() { # the sum over every thread of the process; $2 "voluntary" for those alone
  local total=0 s v pattern='^(non)?voluntary_ctxt_switches'
  [ "${2:-}" != voluntary ] || pattern='^voluntary_ctxt_switches'
  for s in /proc/"$1"/task/*/status; do
    v=$(awk -v p="$pattern" '$0 ~ p {n += $2} END {print n + 0}' "$s" 2>/dev/null || echo 0)
    total=$((total + v))
  done
  echo "$total"
}
rss_kb() { awk '/^VmRSS/ {print $2}' /proc/"$1"/status; }
threads() { ls /proc/"$1"/task | wc -l; }
libraries() { grep -o '/[^ ]*\.so[^ ]*$' /proc/"$1"/maps | sort -u; }
HEAVY='libQt6WebEngine|libQt6Multimedia|libpulse|libasound|libgst|libavcodec|libavformat|/ossl-modules/|legacy\.so|libssl\.so|libcrypto\.so|/imageformats/|/tls/|/networkinformation/|libjpeg|libgif|libtiff|libwebp|libQt6Svg|libQt6Qml|libQt6Quick|libLLVM|libgallium|_dri\.so|libsecret|libespeak|libvremix_'

"$WORK/bin/clock" >/dev/null 2>&1 &
CLOCK=$!
PIDS+=("$CLOCK")
"$BUILD/bench/idle_label" >/dev/null 2>&1 &
LABEL=$!
PIDS+=("$LABEL")
xclock -digital -update 1 >/dev/null 2>&1 &
XCLOCK=$!
PIDS+=("$XCLOCK")
sleep 3

crss=$(rss_kb "$CLOCK") lrss=$(rss_kb "$LABEL") xrss=$(rss_kb "$XCLOCK")
libraries "$CLOCK" >"$WORK/clock.libs"
libraries "$LABEL" >"$WORK/label.libs"
heavy=$(grep -E "$HEAVY" "$WORK/clock.libs" | sed 's|.*/||' | tr '\n' ' ' || true)
extra=$(comm -23 <(sed 's|.*/||' "$WORK/clock.libs" | sort -u) <(sed 's|.*/||' "$WORK/label.libs" | sort -u) | tr '\n' ' ')

c0=$(switches "$CLOCK") l0=$(switches "$LABEL") x0=$(switches "$XCLOCK")
cv0=$(switches "$CLOCK" voluntary) lv0=$(switches "$LABEL" voluntary) xv0=$(switches "$XCLOCK" voluntary)
sleep "$SECONDS_TO_WATCH"
c1=$(switches "$CLOCK") l1=$(switches "$LABEL") x1=$(switches "$XCLOCK")
cv1=$(switches "$CLOCK" voluntary) lv1=$(switches "$LABEL" voluntary) xv1=$(switches "$XCLOCK" voluntary)
crss_end=$(rss_kb "$CLOCK") lrss_end=$(rss_kb "$LABEL")
ct=$(threads "$CLOCK") lt=$(threads "$LABEL")
for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
PIDS=()

# Start to the first painted clock, in turns, after a few runs to warm up.
starts=$(cd "$WORK/bin" && /usr/bin/python3 - "$RUNS" "$WORK/bin/startup_clock" "$BUILD/bench/startup_label" <<'EOF'
import os, statistics, subprocess, sys, time
runs, clock, label = int(sys.argv[1]), sys.argv[2], sys.argv[3]
import resource
cpu = {}
def once(program):
    env = dict(os.environ)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    env["VREMIX_BENCH_T0_NS"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
    out = subprocess.run([program], env=env, capture_output=True, text=True, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    # Processor time of the whole run, the exit included.
    cpu.setdefault(program, []).append(1000 * (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime))
    return float(out.split("first-paint-ms")[1].split()[0])
for _ in range(3):
    once(label); once(clock)
times = {clock: [], label: []}
for r in range(runs):
    for p in ((clock, label) if r % 2 else (label, clock)):
        times[p].append(once(p))
for p in (clock, label):
    t = times[p]
    print(min(t), statistics.median(t), max(t), end=" ")
print(statistics.median(cpu[clock][3:]), statistics.median(cpu[label][3:]))
EOF
)
read -r cmin cmed cmax lmin lmed lmax ccpu lcpu <<<"$starts"

awk -v c="$((c1 - c0))" -v l="$((l1 - l0))" -v x="$((x1 - x0))" -v s="$SECONDS_TO_WATCH" \
    -v cv="$((cv1 - cv0))" -v lv="$((lv1 - lv0))" -v xv="$((xv1 - xv0))" -v ccpu="$ccpu" -v lcpu="$lcpu" \
    -v cr="$crss" -v lr="$lrss" -v xr="$xrss" -v cre="$crss_end" -v lre="$lrss_end" \
    -v ct="$ct" -v lt="$lt" -v heavy="$heavy" -v extra="$extra" \
    -v cmin="$cmin" -v cmed="$cmed" -v cmax="$cmax" -v lmin="$lmin" -v lmed="$lmed" -v lmax="$lmax" \
    -v runs="$RUNS" 'function verdict(ok) { return ok ? "PASS" : "FAIL" }
BEGIN {
  printf "%-34s %10s %10s %10s %8s  %s\n", "", "clock", "label", "xclock", "ratio", "goal"
  printf "%-34s %10d %10d %10d %8.2f  %s (<= label)\n", "wake-ups in " s " s (all threads)", c, l, x, (l ? c / l : 0), verdict(c <= l)
  printf "%-34s %10.2f %10.2f %10.2f\n", "wake-ups per second", c / s, l / s, x / s
  printf "%-34s %10d %10d %10d %8.2f\n", "  of them voluntary", cv, lv, xv, (lv ? cv / lv : 0)
  printf "%-34s %10.1f %10.1f %10.1f %8.2f  %s (<= 1.2)\n", "resident MB 3 s after the start", cr / 1024, lr / 1024, xr / 1024, cr / lr, verdict(cr / lr <= 1.2)
  printf "%-34s %10d %10d %10d %8.3f\n", "resident kB 3 s after the start", cr, lr, xr, cr / lr
  printf "%-34s %10.1f %10.1f %10s %8.2f\n", "resident MB after the quiet time", cre / 1024, lre / 1024, "", cre / lre
  printf "%-34s %10d %10d\n", "threads", ct, lt
  printf "%-34s %10.1f %10.1f %10s %8.2f  %s (<= 1.1)\n", "first paint ms, median of " runs, cmed, lmed, "", cmed / lmed, verdict(cmed / lmed <= 1.1)
  printf "%-34s %4.1f-%-5.1f %4.1f-%-5.1f\n", "first paint ms, min-max", cmin, cmax, lmin, lmax
  printf "%-34s %10.1f %10.1f %10s %8.2f\n", "processor ms per run, median", ccpu, lcpu, "", ccpu / lcpu
  printf "heavy libraries mapped after the start: %s  %s\n", (heavy == "" ? "none" : heavy), verdict(heavy == "")
  printf "libraries the clock maps and the label does not: %s\n", (extra == "" ? "none" : extra)
}'
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
