#!/usr/bin/env bash
# Measures the CPU time pebra uses with quick translate watching the
# keyboard: starts a private Xvfb and session bus, runs the built program
# with XDG folders in a temporary folder, waits until its start-up has
# ended, then counts its CPU time (user + system clock ticks from /proc)
# over 10 s at rest, and over 10 s of typing 20 keys a second into another
# window (an xterm, through XTest).
# Usage: tests/translate_x11/cpu_typing.sh [build dir]
# Exits non-zero when pebra used any tick at rest, or 1 % of one core or
# more while the keys were typed.
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
source "$(dirname "$0")/../support/measure-session.sh"

xte "mousemove 756 700" 2>/dev/null || true
start_pebra "$build"
xterm -geometry 80x24+400+300 -e "cat >/dev/null" >/dev/null 2>&1 &
pids+=($!)
hz=$(getconf CLK_TCK)
wait_until_settled "$pebra" 0
# The typing goes to the window under the pointer (no window manager).
xte "mousemove 600 400"
sleep 1
wait_until_settled "$pebra" 0

before=$(ticks "$pebra")
sleep 10
after=$(ticks "$pebra")
rest=$((after - before))
echo "pebra CPU ticks at rest over 10 s: $rest ($hz ticks/s)"

# 200 key presses 50 ms apart: letters, and now and then C (the only letter
# quick translate looks at further).
keys=()
for i in $(seq 1 200); do
  if ((i % 10 == 0)); then keys+=("key c"); else keys+=("key a"); fi
  keys+=("usleep 50000")
done
before=$(ticks "$pebra")
start=$(date +%s.%N)
xte "${keys[@]}"
end=$(date +%s.%N)
after=$(ticks "$pebra")
typing=$((after - before))
seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
echo "pebra CPU ticks while typing 200 keys over ${seconds} s: $typing ($(awk -v u="$typing" -v h="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", 100 * u / h / s }') % of one core)"

status=0
((rest == 0)) || status=1
# 1 % of one core over the typing time.
awk -v u="$typing" -v h="$hz" -v s="$seconds" 'BEGIN { exit !(100 * u / h / s < 1) }' || status=1
exit $status
