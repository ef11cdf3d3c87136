#!/usr/bin/env bash
# Screenshots of the notch in four states, taken from a built program on a
# private X server, and their comparison pixel for pixel (tolerance 0):
#
#   notch-shots.sh take PEBRA OUT       closed.png, hud.png, media.png and
#                                       bluetooth.png of PEBRA into OUT
#   notch-shots.sh compare A B          every PNG of folder A equals B's
#   notch-shots.sh PEBRA_A PEBRA_B      takes both sets, then compares
#
# Everything the notch shows is fixed: the wall clock stands still (libfaketime;
# timers and animations run on the monotonic clock, so the date side item and
# the indicator's wave keep still), a track that stays paused (a stand-in media
# adapter), the fixture laptop's battery, a Bluetooth adapter with two paired
# devices (python3-dbusmock), a PulseAudio null sink for the volume indicator,
# and English texts.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
python=/usr/bin/python3
width=1280 height=800
frozen="2025-03-14 10:00:00"

die() { echo "notch-shots: $*" >&2; exit 1; }

# The root window, once two captures in a row agree and `until` (a command
# given the capture) holds; at most `tries` captures.
still_shot() {
  local dest=$1 tries=$2 until=$3 prev="$work/prev.png" cur="$work/cur.png"
  rm -f "$prev"
  for ((i = 0; i < tries; i++)); do
    import -window root "$cur"
    if [[ -f $prev ]] && [[ $(compare -metric AE "$prev" "$cur" null: 2>&1 || true) == 0 ]] && $until "$cur"; then
      cp "$cur" "$dest"
      return 0
    fi
    mv "$cur" "$prev"
    sleep 0.1
  done
  return 1
}

differs_from() { [[ $(compare -metric AE "$1" "$2" null: 2>&1 || true) != 0 ]]; }
always() { true; }

# Starts everything one launch needs; sets pebra_pid.
launch() {
  local program=$1 start_page=$2
  home="$work/home-$start_page"
  mkdir -p "$home"/{home,config/Pebra,data,cache,runtime}
  chmod 700 "$home/runtime"
  cat >"$home/config/Pebra/defaults.json" <<EOF
{"pebra.lang":{"string":"en"},"startPanel":{"string":"$start_page"},
 "welcomeSeen":{"bool":true},"notchFollows":{"bool":false}}
EOF
  env -i PATH="$PATH" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 \
    HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus" \
    PULSE_SERVER="unix:$work/pulse/native" PEBRA_SYSTEM_ROOT="$here/tests/fixtures/system/laptop" \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME="$frozen" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$program" >"$work/pebra-$start_page.log" 2>&1 &
  pebra_pid=$!
}

stop_pebra() {
  [[ -n $pebra_pid ]] || return 0
  kill "$pebra_pid" 2>/dev/null || true
  wait "$pebra_pid" 2>/dev/null || true
  pebra_pid=
}

# Ends what take() started.
cleanup() {
  stop_pebra
  ((${#pids[@]})) && kill "${pids[@]}" 2>/dev/null || true
  pids=()
  [[ -n $work ]] && rm -rf "$work"
  work=
}
pebra_pid= work= pids=()
source "$here/scripts/xvfb.sh"

pactl_() { PULSE_SERVER="unix:$work/pulse/native" HOME="$work/pulse" pactl "$@"; }

bluez() { gdbus call --address "$bus" --dest org.bluez --object-path "${2:-/}" --method "$1" "${@:3}" >/dev/null; }

take() {
  local program shots
  program="$(readlink -f "$1")" shots="$(mkdir -p "$2" && cd "$2" && pwd)"
  [[ -x $program ]] || die "no program at $1"
  work="$(mktemp -d)"
  pids=()
  trap cleanup EXIT

  # The X server and a white desktop.
  local saved_display=${DISPLAY-}
  unset DISPLAY
  pebra_start_xvfb "${width}x${height}x24"
  pids+=("$PEBRA_XVFB_PID")
  xlogo -bg white -fg white -geometry "${width}x${height}+0+0" 2>/dev/null &
  pids+=($!)

  # One private bus stands for the session and the system bus.
  local bus_pid
  { read -r bus; read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog)
  pids+=("$bus_pid")
  DBUS_SYSTEM_BUS_ADDRESS="$bus" "$python" -m dbusmock --system --template bluez5 >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do bluez org.bluez.Mock.AddAdapter / hci0 Laptop 2>/dev/null && break; sleep 0.1; done
  bluez org.bluez.Mock.AddDevice / hci0 11:22:33:44:55:66 "Travel Mouse"
  bluez org.bluez.Mock.PairDevice / hci0 11:22:33:44:55:66 1408
  bluez org.bluez.Mock.AddDevice / hci0 AA:BB:CC:DD:EE:01 "Desk Speaker"
  bluez org.bluez.Mock.PairDevice / hci0 AA:BB:CC:DD:EE:01 1044
  bluez org.freedesktop.DBus.Mock.AddProperty /org/bluez/hci0/dev_11_22_33_44_55_66 \
    org.bluez.Battery1 Percentage "<byte 77>"
  bluez org.bluez.Mock.ConnectDevice / hci0 11:22:33:44:55:66

  # A null sink whose volume the indicator follows.
  mkdir -p "$work/pulse"
  HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse" \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=false --disable-shm=yes \
    -F /dev/null --load=module-null-sink \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$work/pulse/native" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do pactl_ info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl_ set-sink-volume @DEFAULT_SINK@ 30%

  # The program beside a media adapter whose track stays paused.
  mkdir -p "$work/bin"
  cp "$program" "$work/bin/pebra"
  cat >"$work/bin/pebra-media-adapter" <<'EOF'
#!/bin/sh
track='{"title":"Harbour Lights","artist":"The Quiet Tides","playing":false,"duration":245,"elapsedTime":83,"bundleIdentifier":"mpv"}'
case "$1" in
  get) printf '%s' "$track" ;;
  stream) printf '{"type":"data","payload":%s}\n' "$track"; exec sleep 600 ;;
esac
EOF
  chmod +x "$work/bin/pebra-media-adapter"

  xte "mousemove $((width / 2)) $((height - 100))"
  launch "$work/bin/pebra" media
  local top=$((width / 2))
  is_up() { [[ $(convert "$1" -format "%[fx:p{$top,5}.r+p{$top,5}.g+p{$top,5}.b]" info:) == 0 ]]; }
  still_shot "$shots/closed.png" 150 is_up || die "the closed notch did not settle"
  sleep 1
  still_shot "$shots/closed.png" 50 is_up || die "the closed notch did not settle"

  pactl_ set-sink-volume @DEFAULT_SINK@ 50%
  hud_up() { differs_from "$1" "$shots/closed.png"; }
  still_shot "$shots/hud.png" 14 hud_up || die "the volume indicator did not settle"
  # Back to the closed notch before the pointer comes.
  closed_again() { ! differs_from "$1" "$shots/closed.png"; }
  still_shot "$work/closed-again.png" 60 closed_again || die "the volume indicator did not go"

  xte "mousemove $top 10"
  open_() { differs_from "$1" "$shots/closed.png"; }
  still_shot "$shots/media.png" 100 open_ || die "the media page did not settle"
  stop_pebra

  xte "mousemove $top $((height - 100))"
  launch "$work/bin/pebra" bluetooth
  still_shot "$work/closed-b.png" 150 is_up || die "the second launch showed no notch"
  sleep 1
  xte "mousemove $top 10"
  still_shot "$shots/bluetooth.png" 100 open_ || die "the Bluetooth page did not settle"
  stop_pebra
  cleanup
  DISPLAY=$saved_display
}

compare_sets() {
  local a=$1 b=$2 bad=0
  for shot in closed hud media bluetooth; do
    [[ -f $a/$shot.png && -f $b/$shot.png ]] || { echo "$shot: missing"; bad=1; continue; }
    local ae
    ae=$(compare -metric AE "$a/$shot.png" "$b/$shot.png" null: 2>&1 || true)
    echo "$shot: $ae pixels differ"
    [[ $ae == 0 ]] || bad=1
  done
  return $bad
}

case "${1-}" in
  take) [[ $# == 3 ]] || die "usage: $0 take PEBRA OUT"; take "$2" "$3" ;;
  compare) [[ $# == 3 ]] || die "usage: $0 compare A B"; compare_sets "$2" "$3" ;;
  *)
    [[ $# == 2 ]] || die "usage: $0 take PEBRA OUT | compare A B | PEBRA_A PEBRA_B"
    sets="$(mktemp -d)"
    take "$1" "$sets/a"
    take "$2" "$sets/b"
    echo "shots in $sets"
    compare_sets "$sets/a" "$sets/b"
    ;;
esac
