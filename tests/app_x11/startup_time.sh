#!/usr/bin/env bash
# Measures how long pebra takes from its start to the first pixel of the
# notch: on a private Xvfb (with a white window as the desktop) and session
# bus, the built program is started again and again, and the time from the
# start to the moment the top centre turns black is taken. Prints the median
# for first runs (empty settings folders) and later runs (folders kept) in
# three set-ups:
#   answering      a UPower (with one battery) and a notification server
#                  that answer (python3-dbusmock);
#   hung-upower    a peer that owns org.freedesktop.UPower and never answers;
#   hung-session   a peer that owns names pebra calls on the session bus (the
#                  notification server, an MPRIS player) and never answers.
# The system bus is the same private bus. Exits non-zero when a median is
# 200 ms or more.
# Usage: tests/app_x11/startup_time.sh [build dir] [runs per median] [set-up...]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
runs="${2:-7}"
setups=("${@:3}")
((${#setups[@]})) || setups=(answering hung-upower hung-session)
support="$(cd "$(dirname "$0")/../support" && pwd)"
py=/usr/bin/python3
source "$support/measure-session.sh"
export DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus"

xlogo -bg white -fg white -geometry 1512x982+0+0 >/dev/null 2>&1 &
pids+=($!)
xte "mousemove 756 700" 2>/dev/null || true

owned() {
  dbus-send --bus="$bus" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}
wait_owned() {
  for _ in $(seq 1 300); do owned "$1" && return 0; sleep 0.05; done
  echo "no owner for $1" >&2
  return 1
}
# Ends the peers of the last set-up.
peers=()
stop_peers() {
  for p in "${peers[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  peers=()
}
start_peer() {
  "$@" >/dev/null 2>&1 &
  peers+=($!)
  pids+=($!)
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# One start of the program on the given settings folders; prints the time
# (60000 when nothing showed within a minute).
one_run() {
  local home="$1"
  mkdir -p "$home"/{home,config,data,cache,runtime}
  chmod 700 "$home/runtime"
  HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=xcb \
    "$py" "$support/first-pixel.py" 756 5 "$build/src/pebra" || echo 60000
}

status=0
measure() {
  local name="$1" first=() later=() n
  for n in $(seq 1 "$runs"); do
    rm -rf "$tmp/first"
    first+=("$(one_run "$tmp/first")")
  done
  rm -rf "$tmp/later"
  one_run "$tmp/later" >/dev/null  # makes the settings
  for n in $(seq 1 "$runs"); do later+=("$(one_run "$tmp/later")"); done
  local mf ml
  mf=$(printf '%s\n' "${first[@]}" | median)
  ml=$(printf '%s\n' "${later[@]}" | median)
  printf '%-13s notch after: first run %4s ms, later runs %4s ms (median of %s; first: %s; later: %s)\n' \
    "$name" "$mf" "$ml" "$runs" "${first[*]}" "${later[*]}"
  ((mf < 200 && ml < 200)) || status=1
}

for setup in "${setups[@]}"; do
  case "$setup" in
    answering)
      start_peer "$py" -m dbusmock --system --template upower
      wait_owned org.freedesktop.UPower
      dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.UPower /org/freedesktop/UPower \
        org.freedesktop.DBus.Mock.AddDischargingBattery string:bat0 string:Battery double:71 int64:3600 >/dev/null
      start_peer "$py" -m dbusmock --template notification_daemon
      wait_owned org.freedesktop.Notifications
      ;;
    hung-upower)
      start_peer "$py" "$support/hung-peer.py" "$bus" org.freedesktop.UPower
      wait_owned org.freedesktop.UPower
      ;;
    hung-session)
      start_peer "$py" "$support/hung-peer.py" "$bus" org.freedesktop.Notifications org.mpris.MediaPlayer2.hung
      wait_owned org.mpris.MediaPlayer2.hung
      ;;
    *) echo "unknown set-up: $setup" >&2; exit 2 ;;
  esac
  measure "$setup"
  stop_peers
done
exit $status
