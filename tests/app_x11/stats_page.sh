#!/usr/bin/env bash
# The system page and its reading details in the built program under a
# private X server: the page opens under the pointer, a click on the CPU
# cell opens its detail, where pebra's CPU time is measured over 20 s (the
# process list read every 2 s; fails at 5 % of one core or more); then the
# memory, fans and battery details by their chips. Run once on this
# machine and once on the fixture laptop (PEBRA_SYSTEM_ROOT: fans, a
# graphics card, a battery). With PEBRA_SHOTS_DIR set, each step leaves a
# screenshot there. The click points are those of the 1512 × 982 screen.
# Usage: tests/app_x11/stats_page.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build}"
source "$here/tests/support/measure-session.sh"
hz=$(getconf CLK_TCK)
shots="${PEBRA_SHOTS_DIR:-$tmp/shots}"
mkdir -p "$shots" "$tmp/config/Pebra"
cat >"$tmp/config/Pebra/defaults.json" <<JSON
{"pebra.lang":{"string":"en"},"welcomeSeen":{"bool":true},"notchFollows":{"bool":false},
 "sideLeft":{"string":"none"},"sideRight":{"string":"date"},"startPanel":{"string":"stats"}}
JSON

click() { xte "mousemove $1 $2"; sleep 0.3; xdotool click 1; sleep 3; }

# One session: $1 names the machine in the screenshots.
session() {
  local name=$1 before after used
  start_pebra "$build"
  wait_until_settled "$pebra" 1
  # A mouse move, not a warp, onto the notch: the panel opens on the page.
  xte "mousemove 756 200" "mousemove 756 60" "mousemove 756 10"
  sleep 4
  import -window root "$shots/$name-page.png"
  click 364 94   # the CPU cell
  import -window root "$shots/$name-cpu.png"
  if [[ $name == machine ]]; then
    before=$(ticks "$pebra")
    sleep 20
    after=$(ticks "$pebra")
    used=$((after - before))
    echo "CPU detail open: $used ticks over 20 s = $(awk -v t="$used" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / (hz * 20) }') % of a core (limit 5 %)"
    awk -v t="$used" -v hz="$hz" 'BEGIN { exit !(100 * t / (hz * 20) < 5) }' || failed=1
  fi
  click 559 57   # Memory
  import -window root "$shots/$name-memory.png"
  click 733 57   # Fans
  import -window root "$shots/$name-fans.png"
  click 957 57   # Battery
  import -window root "$shots/$name-battery.png"
  click 493 57   # GPU
  import -window root "$shots/$name-gpu.png"
  kill "$pebra"
  wait "$pebra" 2>/dev/null || true
}

failed=0
session machine
PEBRA_SYSTEM_ROOT="$here/tests/fixtures/system/laptop" session laptop
echo "screenshots in $shots"
exit "$failed"
