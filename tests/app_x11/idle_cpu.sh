#!/usr/bin/env bash
# Measures the CPU time pebra uses while nothing happens: starts a private
# Xvfb and session bus, runs the built program with XDG folders in a
# temporary folder, lets it settle, then compares its CPU time (user +
# system clock ticks from /proc) over 10 s with the pointer at rest.
# Usage: tests/app_x11/idle_cpu.sh [build dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
tmp="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

exec 3>"$tmp/fd"
Xvfb -displayfd 3 -screen 0 1512x982x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 100); do [[ -s "$tmp/fd" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$tmp/fd")"
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=4 4>"$tmp/buspid" | head -n1)"
pids+=("$(cat "$tmp/buspid")")

mkdir -p "$tmp"/{home,config,data,cache,runtime}
chmod 700 "$tmp/runtime"
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
  XDG_RUNTIME_DIR="$tmp/runtime" DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus" \
  QT_QPA_PLATFORM=xcb "$build/src/pebra" >/dev/null 2>&1 &
pebra=$!
pids+=("$pebra")

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
sleep 4  # start-up and the first frames
before=$(ticks "$pebra")
sleep 10
after=$(ticks "$pebra")
echo "pebra CPU ticks at rest over 10 s: $((after - before)) (before $before, after $after; $(getconf CLK_TCK) ticks/s)"
[[ $after -eq $before ]]
