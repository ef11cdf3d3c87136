#!/usr/bin/env bash
# Measures what a running countdown costs pebra with the notch closed: on a
# private Xvfb, pebra starts with a countdown saved ten minutes ahead, which
# it restores at launch, so the closed notch shows the countdown activity;
# once pebra has settled, its CPU time (user + system clock ticks from
# /proc) over 10 s is set against one core.
# Usage: bench/measure-countdown.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
source "$here/tests/support/measure-session.sh"

mkdir -p "$tmp/config/Pebra"
end=$(($(date +%s) - 978307200 + 600))  # seconds since 2001, ten minutes ahead
printf '{"timerEnd":{"date":%s},"timerTotal":{"double":600},"welcomeSeen":{"bool":true}}' "$end" \
  >"$tmp/config/Pebra/defaults.json"
xte "mousemove 756 700"
start_pebra "$build"
wait_until_settled "$pebra" 1

before=$(ticks "$pebra")
sleep 10
after=$(ticks "$pebra")
hz=$(getconf CLK_TCK)
echo "pebra CPU over 10 s with a countdown running and the notch closed: $((after - before)) ticks" \
  "($(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 10 }') % of one core)"
