#!/usr/bin/env bash
# Measures what opening and closing the settings window leaves behind:
# starts the built program on a private Xvfb and session bus, then twenty
# times opens the window (a second launch asks the running one to reopen)
# and closes it with Ctrl+Q, reading the resident size (VmRSS) after each
# close. Fails when the last round stands more than 10 MB above the first.
# Usage: tests/settings_x11/settings_rss.sh [build dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
source "$(dirname "$0")/../support/measure-session.sh"
start_pebra "$build"
wait_until_settled "$pebra" 1

in_session() {
  HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
    XDG_RUNTIME_DIR="$tmp/runtime" DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus" \
    QT_QPA_PLATFORM=xcb "$@"
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$pebra/status"; }
settings_window() { xdotool search --onlyvisible --name '^Pebra Settings$' 2>/dev/null | tail -n1 || true; }

first=""
max=0
for round in $(seq 1 20); do
  in_session "$build/src/pebra" >/dev/null 2>&1
  win=""
  for _ in $(seq 1 200); do
    win="$(settings_window)"
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "round $round: no settings window" >&2; exit 1; }
  xdotool windowfocus --sync "$win"
  xdotool key ctrl+q
  for _ in $(seq 1 200); do
    [[ -z "$(settings_window)" ]] && break
    sleep 0.1
  done
  [[ -z "$(settings_window)" ]] || { echo "round $round: the window stayed open" >&2; exit 1; }
  wait_until_settled "$pebra" 1
  now="$(rss_kb)"
  [[ -z "$first" ]] && first="$now"
  ((now > max)) && max="$now"
  echo "round $round: VmRSS $now kB"
done
echo "first round $first kB, last round $now kB, highest $max kB, growth $(((now - first) / 1024)) MB"
((now - first <= 10 * 1024))
