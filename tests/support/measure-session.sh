# Sourced by the CPU measurement scripts: a private X server and session bus,
# XDG folders in a temporary folder, and helpers to run and measure pebra.
# Sets: tmp, bus, DISPLAY; cleans everything up on exit.
# shellcheck shell=bash
here_support="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here_support/../../scripts/xvfb.sh"

tmp="$(mktemp -d)"
pids=()
measure_cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap measure_cleanup EXIT

pebra_start_xvfb 1512x982x24
pids+=("$PEBRA_XVFB_PID")
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=4 4>"$tmp/buspid" | head -n1)"
pids+=("$(cat "$tmp/buspid")")
mkdir -p "$tmp"/{home,config,data,cache,runtime}
chmod 700 "$tmp/runtime"

# Starts the built program in the background on the private session, its
# output into the file given second (none by default); sets `pebra` to its
# pid.
start_pebra() {
  local build="$1" out="${2:-/dev/null}"
  HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
    XDG_RUNTIME_DIR="$tmp/runtime" DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus" \
    QT_QPA_PLATFORM=xcb "$build/src/pebra" >"$out" 2>&1 &
  pebra=$!
  pids+=("$pebra")
}

# User + system clock ticks a process has used.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Waits until a process has settled after its start: two seconds in a row
# in which it used at most the given clock ticks each. A busy machine only
# makes it wait longer; after 120 s the measurement goes ahead and shows
# what it finds.
wait_until_settled() {
  local pid="$1" allowed="$2" calm=0 last now
  last=$(ticks "$pid")
  for _ in $(seq 1 120); do
    sleep 1
    now=$(ticks "$pid")
    if ((now - last <= allowed)); then calm=$((calm + 1)); else calm=0; fi
    last=$now
    ((calm >= 2)) && return 0
  done
  echo "still busy after 120 s" >&2
}
