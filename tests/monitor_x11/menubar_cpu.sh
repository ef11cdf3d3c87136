#!/usr/bin/env bash
# Measures what the menu-bar monitor costs: the built program with three
# items (cpu with its per-core graph and number, memory, network) redrawn
# every second in a status-notifier tray (gtk-sni-tray-standalone, which
# runs its own watcher), on a private X server and session bus. Waits until
# the start-up has ended, then prints pebra's processor time over 20 s as a
# share of one core.
# Usage: tests/monitor_x11/menubar_cpu.sh [build dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
source "$(dirname "$0")/../support/measure-session.sh"

mkdir -p "$tmp/config/Pebra"
cat >"$tmp/config/Pebra/defaults.json" <<'JSON'
{"welcomeSeen":{"bool":true},"pebra.lang":{"string":"en"},
 "menuBarReadings":{"list":[{"string":"cpu"},{"string":"memory"},{"string":"network"}]},
 "menuBarNumber":{"bool":true},"menuBarInterval":{"double":1}}
JSON
DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$tmp/runtime" \
  gtk-sni-tray-standalone --top --watcher --size 30 >/dev/null 2>&1 &
pids+=("$!")
sleep 2
start_pebra "$build"

# Settled: at most one tick a second (the items redraw every second).
wait_until_settled "$pebra" 1
before=$(ticks "$pebra")
sleep 20
after=$(ticks "$pebra")
hz=$(getconf CLK_TCK)
used=$((after - before))
echo "pebra with three menu-bar items at 1 s: $used ticks over 20 s ($hz ticks/s) = $(awk -v t="$used" -v hz="$hz" 'BEGIN { printf "%.2f", 100 * t / hz / 20 }') % of a core"
