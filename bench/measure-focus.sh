#!/usr/bin/env bash
# Measures what a running focus phase costs pebra with the notch closed: on
# a private Xvfb, the focus-timer page is opened by hovering over the notch,
# its play button (found in a screenshot) is clicked through XTest and the
# pointer leaves, so the closed notch shows the focus activity; once pebra
# has settled, its CPU time (user + system clock ticks from /proc) over 10 s
# is set against one core.
# Usage: bench/measure-focus.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
source "$here/tests/support/measure-session.sh"

mkdir -p "$tmp/config/Pebra"
printf '{"startPanel":{"string":"pomodoro"},"welcomeSeen":{"bool":true}}' >"$tmp/config/Pebra/defaults.json"
xte "mousemove 756 700"
start_pebra "$build"
wait_until_settled "$pebra" 0

xte "mousemove 756 10"
centre=""
for _ in $(seq 1 100); do
  sleep 0.2
  # The play button: the one white disc above the tab row that survives
  # eroding the page's white by an 8-pixel disc (its dark triangle leaves a
  # ring too thin for more; the time's strokes are thinner still).
  box="$(import -window root png:- | convert - -crop 900x220+300+30 +repage -colorspace gray -threshold 90% \
    -morphology Erode Disk:8 -format '%@' info: 2>/dev/null || true)"
  if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && ((BASH_REMATCH[1] < 60 && BASH_REMATCH[1] > 0)); then
    centre="$((300 + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((30 + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
    break
  fi
done
[[ -n "$centre" ]] || { echo "no play button on the focus-timer page" >&2; exit 1; }
xte "mousemove $centre" "mouseclick 1"
sleep 0.5
xte "mousemove 756 900"
wait_until_settled "$pebra" 1

before=$(ticks "$pebra")
sleep 10
after=$(ticks "$pebra")
hz=$(getconf CLK_TCK)
echo "pebra CPU over 10 s with a focus phase running and the notch closed: $((after - before)) ticks" \
  "($(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }') % of one core)"
