#!/usr/bin/env bash
# Measures what recording the clipboard costs while nothing is copied: runs
# the built program twice on a private Xvfb and session bus, with the
# clipboard history off and on, waits until each has settled after its
# start, and compares their CPU clock ticks (user + system, from /proc)
# over 10 s at rest. Exits non-zero when recording costs anything.
# Usage: tests/shelf_x11/idle_cpu_clipboard.sh [build dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
source "$(dirname "$0")/../support/measure-session.sh"

measure() {
  local on="$1"
  mkdir -p "$tmp/config/Pebra"
  printf '{"welcomeSeen":{"bool":true},"clipboardHistory":{"bool":%s}}' "$on" >"$tmp/config/Pebra/defaults.json"
  start_pebra "$build"
  wait_until_settled "$pebra" 0
  local before after
  before=$(ticks "$pebra")
  sleep 10
  after=$(ticks "$pebra")
  kill "$pebra"
  wait "$pebra" 2>/dev/null || true
  echo $((after - before))
}

off=$(measure false)
on=$(measure true)
echo "pebra CPU ticks at rest over 10 s: history off $off, history on $on ($(getconf CLK_TCK) ticks/s)"
[[ $on -le $off ]]
