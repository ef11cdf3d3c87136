#!/usr/bin/env bash
# Measures what opening and closing the panel by hovering costs pebra: on a
# private Xvfb and session bus, with XDG folders in a temporary folder, the
# pointer moves onto the notch (XTest) until the panel has opened and its
# frames have stopped, then away until it has closed and its frames have
# stopped, N times. Prints the CPU ticks (user + system, /proc) and the
# frames the notch window drew per round, the X shape updates per round, and
# the resident size at the start, after the first round and at the end.
# Frames are the window's own count (PEBRA_FRAME_LOG=1 makes it write one
# line per frame and per shape update to its standard error).
# Usage: tests/app_x11/hover_cpu.sh [build dir] [rounds] [scene graph]
#   scene graph: software or opengl (default: what pebra chooses at start)
# With PEBRA_HOVER_LOG set, the window's log (times in ms) is copied there.
# Exits non-zero when a round costs more than 0.1 s of CPU on average, when
# frames per round exceed the refresh rate times the animations' length, or
# when the resident size ends more than 5 MB above its settled value.
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
rounds="${2:-120}"
backend="${3:-}"
source "$(dirname "$0")/../support/measure-session.sh"
hz=$(getconf CLK_TCK)
log="$tmp/pebra.log"

mkdir -p "$tmp/config/Pebra"
cat >"$tmp/config/Pebra/defaults.json" <<JSON
{"pebra.lang":{"string":"en"},"welcomeSeen":{"bool":true},"notchFollows":{"bool":false}}
JSON
case "$backend" in
  "") ;;
  software) export QT_QUICK_BACKEND=software ;;
  opengl) export QT_QUICK_BACKEND=opengl ;;
  *) echo "unknown scene graph: $backend" >&2; exit 2 ;;
esac
xte "mousemove 756 700"
PEBRA_FRAME_LOG=1 start_pebra "$build" "$log"
wait_until_settled "$pebra" 0

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
frames() { grep -c '^frame ' "$log" || true; }
shapes() { grep -c '^shape ' "$log" || true; }

# Waits until the window has drawn at least one frame since `since` and
# then none for 0.4 s (at most 10 s).
wait_frames_stop() {
  local since=$1 last now quiet=0
  last=$(frames)
  for _ in $(seq 1 200); do
    sleep 0.05
    now=$(frames)
    if ((now > since && now == last)); then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
    ((quiet >= 8)) && return 0
  done
  echo "frames did not stop" >&2
}

# One open and close.
round() {
  local f
  f=$(frames)
  xte "mousemove 756 60" "mousemove 756 10"
  wait_frames_stop "$f"
  f=$(frames)
  xte "mousemove 756 300" "mousemove 756 700"
  wait_frames_stop "$f"
}

rss_start=$(rss "$pebra")
t0=$(ticks "$pebra") f0=$(frames) s0=$(shapes)
round
rss_settled=$(rss "$pebra")
t1=$(ticks "$pebra") f1=$(frames) s1=$(shapes)
echo "first round: $((t1 - t0)) ticks, $((f1 - f0)) frames, $((s1 - s0)) shape updates"
for _ in $(seq 2 "$rounds"); do round; done
t2=$(ticks "$pebra") f2=$(frames) s2=$(shapes)
sleep 2
rss_end=$(rss "$pebra")

n=$((rounds > 1 ? rounds - 1 : 1))
ticks_all=$((t2 - t1)) frames_all=$((f2 - f1)) shapes_all=$((s2 - s1))
[[ $rounds -gt 1 ]] || { ticks_all=$((t1 - t0)) frames_all=$((f1 - f0)) shapes_all=$((s1 - s0)); }
refresh=$(grep -m1 '^refresh' "$log" | awk '{ print $2 }')
refresh=${refresh:-60}
# The animations of one round: the opening spring (response 0.46 s, damping
# 0.8) and the closing one (0.46 s, 1.0) of the outline's width, from the
# closed notch's 185 points to the 920-point panel and back, each until it
# stays within half a point of its target.
duration=$(awk 'BEGIN {
  pi = 3.141592653589793; w = 2 * pi / 0.46; d = 920 - 185; total = 0
  split("0.8 1.0", zetas, " ")
  for (i = 1; i <= 2; i++) {
    z = zetas[i]; last = 0
    for (t = 0; t < 3; t += 0.001) {
      if (z < 1) { wd = w * sqrt(1 - z * z); e = d * exp(-z * w * t) * (cos(wd * t) + z * w / wd * sin(wd * t)) }
      else e = d * exp(-w * t) * (1 + w * t)
      if (e > 0.5 || e < -0.5) last = t
    }
    total += last
  }
  printf "%.3f", total }')
limit_frames=$(awk -v r="$refresh" -v d="$duration" 'BEGIN { printf "%d", r * d }')

per_round=$(awk -v t="$ticks_all" -v n="$n" -v hz="$hz" 'BEGIN { printf "%.3f", t / n / hz }')
frames_round=$(awk -v f="$frames_all" -v n="$n" 'BEGIN { printf "%.1f", f / n }')
shapes_round=$(awk -v s="$shapes_all" -v n="$n" 'BEGIN { printf "%.1f", s / n }')
echo "scene graph: $(grep -m1 '^scenegraph' "$log" | cut -d' ' -f2 || echo unknown), refresh ${refresh} Hz"
echo "$rounds rounds; over rounds 2 to $rounds: $ticks_all ticks ($hz ticks/s), $per_round s of CPU per round (limit 0.1)"
echo "frames per round: $frames_round (limit $limit_frames = ${refresh} Hz x ${duration} s); shape updates per round: $shapes_round"
echo "resident size: start $((rss_start / 1024)) MB, after the first round $((rss_settled / 1024)) MB, end $((rss_end / 1024)) MB"

[[ -n ${PEBRA_HOVER_LOG:-} ]] && cp "$log" "$PEBRA_HOVER_LOG"
status=0
awk -v p="$per_round" 'BEGIN { exit !(p <= 0.1) }' || status=1
awk -v f="$frames_round" -v l="$limit_frames" 'BEGIN { exit !(f <= l) }' || status=1
((rss_end - rss_settled <= 5 * 1024)) || status=1
exit $status
