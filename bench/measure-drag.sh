#!/usr/bin/env bash
# Measures what a window drag costs pebra: on a private Xvfb with openbox,
# an xlogo is dragged by its title bar for 5 s (a pointer step every 10 ms,
# through XTest) past the left edge, into the snap page under the notch,
# across its tiles, down and to the right edge; pebra's CPU time (user +
# system clock ticks from /proc) over the drag is set against one core. The
# same span at rest before it shows what the tracker costs while no button
# is held.
# Usage: bench/measure-drag.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
source "$here/tests/support/measure-session.sh"

openbox --config-file "$here/tests/fixtures/openbox/rc.xml" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xlogo -title measured -geometry 300x200+500+500 >/dev/null 2>&1 &
pids+=($!)
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^measured$' | tail -n1 || true)"
[[ -n "$window" ]] || { echo "the xlogo window did not show" >&2; exit 1; }
start_pebra "$build"
wait_until_settled "$pebra" 0

# The title bar: 10 below the frame's top, which openbox puts 20 above the
# client.
eval "$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print "cx=" $4} /Absolute upper-left Y/ {print "cy=" $4}')"
tx=$((cx + 60)) ty=$((cy - 10))

# 500 steps of 10 ms: to the left edge, up to the notch, across the tiles,
# down past the page, to the right edge.
steps=()
line() {  # x0 y0 x1 y1 n
  local i
  for ((i = 1; i <= $5; i++)); do
    steps+=("mousemove $(($1 + ($3 - $1) * i / $5)) $(($2 + ($4 - $2) * i / $5))" "usleep 10000")
  done
}
line "$tx" "$ty" 2 500 100
line 2 500 400 100 100
line 400 100 1150 100 100
line 1150 100 1150 600 100
line 1150 600 1509 500 100

rest_before=$(ticks "$pebra")
sleep 5
rest_after=$(ticks "$pebra")

xte "mousemove $tx $ty" "usleep 100000"
before=$(ticks "$pebra")
began=$(date +%s%N)
xte "mousedown 1" "${steps[@]}"
ended=$(date +%s%N)
after=$(ticks "$pebra")
xte "mouseup 1"

hz=$(getconf CLK_TCK)
ms=$(((ended - began) / 1000000))
used=$((after - before))
echo "pebra CPU ticks at rest over 5 s: $((rest_after - rest_before))"
echo "pebra CPU over a ${ms} ms drag: ${used} ticks of ${hz}/s = $(awk -v u="$used" -v h="$hz" -v m="$ms" \
  'BEGIN { printf "%.1f", 100 * u / h / (m / 1000) }') % of one core"
