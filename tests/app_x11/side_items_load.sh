#!/usr/bin/env bash
# The closed notch's processor and network side items under load: runs the
# built program on a private X server with those two side items, takes a
# screenshot at rest, then one while stress-ng keeps every core busy.
# Usage: tests/app_x11/side_items_load.sh [build dir] [shots dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
shots="${2:-${PEBRA_SHOTS_DIR:-$PWD}}"
mkdir -p "$shots"
source "$(dirname "$0")/../support/measure-session.sh"
xlogo -bg white -fg white -geometry 1512x982+0+0 2>/dev/null &
pids+=($!)

mkdir -p "$tmp/config/Pebra"
cat >"$tmp/config/Pebra/defaults.json" <<JSON
{"pebra.lang":{"string":"en"},"welcomeSeen":{"bool":true},"notchFollows":{"bool":false},
 "sideLeft":{"string":"cpu"},"sideRight":{"string":"network"}}
JSON
start_pebra "$build"
wait_until_settled "$pebra" 1
sleep 6
import -window root -crop 420x40+546+0 "$shots/side-items-rest.png"

stress-ng --cpu "$(nproc)" --timeout 20s >/dev/null 2>&1 &
pids+=($!)
sleep 12
import -window root -crop 420x40+546+0 "$shots/side-items-load.png"
echo "screenshots: $shots/side-items-rest.png $shots/side-items-load.png"
