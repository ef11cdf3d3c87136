#!/usr/bin/env bash
# Measures what the system monitor's sampling costs pebra, like idle_cpu.sh:
# the CPU time (user + system clock ticks from /proc) over 60 s, first with
# a processor side item beside the closed notch (a cheap read every 5 s),
# then with the panel open on the system page (a full read every 2 s).
# Fails above 0.3 % and 3 % of one core.
# Usage: tests/app_x11/sampling_cpu.sh [build dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
source "$(dirname "$0")/../support/measure-session.sh"
hz=$(getconf CLK_TCK)
span=60
failed=0

# Percent of one core for a tick count over the span.
percent() { awk -v t="$1" -v hz="$hz" -v s="$span" 'BEGIN { printf "%.3f", 100 * t / (hz * s) }'; }

# Measures the running pebra over the span against a limit in percent.
measure() {
  local what=$1 limit=$2 before after used
  before=$(ticks "$pebra")
  sleep "$span"
  after=$(ticks "$pebra")
  used=$((after - before))
  echo "$what: $used ticks over $span s = $(percent "$used") % of a core (limit $limit %)"
  awk -v p="$(percent "$used")" -v l="$limit" 'BEGIN { exit !(p < l) }' || failed=1
}

mkdir -p "$tmp/config/Pebra"
cat >"$tmp/config/Pebra/defaults.json" <<JSON
{"pebra.lang":{"string":"en"},"welcomeSeen":{"bool":true},"notchFollows":{"bool":false},
 "sideLeft":{"string":"cpu"},"sideRight":{"string":"date"},"startPanel":{"string":"stats"}}
JSON
start_pebra "$build"
wait_until_settled "$pebra" 1
measure "processor side item" 0.3

# The pointer rests on the notch (a mouse move, not a warp): the panel opens
# on the system page and stays open.
xte "mousemove 756 200" "mousemove 756 60" "mousemove 756 10"
sleep 3
# What was measured, when screenshots are asked for.
[[ -n ${PEBRA_SHOTS_DIR:-} ]] && mkdir -p "$PEBRA_SHOTS_DIR" && import -window root "$PEBRA_SHOTS_DIR/system-page-open.png"
measure "system page open" 3
exit "$failed"
