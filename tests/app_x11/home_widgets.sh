#!/usr/bin/env bash
# The home board in the built program under a private X server, with a
# private sound server of two null sinks ("Speakers", the default at 37 %,
# and "Headphones") and a fixture machine (PEBRA_SYSTEM_ROOT: the laptop,
# or ROOT=<fixture>): the sound, system, network, water and screen-time
# widgets among others. Screenshots of the open panel, of the sound menu,
# after choosing "Headphones", after a click on the bar and on its speaker,
# and after a change made with pactl; the program's CPU ticks over 10 s
# with the panel open on the board and closed (nothing of the widgets runs
# then). The click points are those of the 1512 × 982 screen.
# Usage: tests/app_x11/home_widgets.sh [build dir]   (NAME= names the shots)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build}"
source "$here/tests/support/measure-session.sh"
shots="${PEBRA_SHOTS_DIR:-$tmp/shots}"
mkdir -p "$shots" "$tmp/config/Pebra" "$tmp/pa"
chmod 700 "$tmp/pa"
HOME="$tmp/pa" XDG_RUNTIME_DIR="$tmp/pa" PULSE_RUNTIME_PATH="$tmp/pa" XDG_CONFIG_HOME="$tmp/pa/config" DBUS_SESSION_BUS_ADDRESS= DISPLAY= \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=false --disable-shm=yes -F /dev/null \
  "--load=module-null-sink sink_name=speakers sink_properties=device.description=Speakers" \
  "--load=module-null-sink sink_name=headphones sink_properties=device.description=Headphones" \
  "--load=module-native-protocol-unix auth-anonymous=1 socket=$tmp/pa/native" >"$tmp/pa/log" 2>&1 &
pids+=("$!")
export PULSE_SERVER="unix:$tmp/pa/native"
for _ in $(seq 1 50); do pactl info >/dev/null 2>&1 && break; sleep 0.2; done
pactl set-default-sink speakers
pactl set-sink-volume speakers 24248   # 37 %
cat >"$tmp/config/Pebra/defaults.json" <<JSON
{"pebra.lang":{"string":"en"},"welcomeSeen":{"bool":true},"notchFollows":{"bool":false},
 "startPanel":{"string":"home"},"homeRows":{"int":2},
 "homeWidgets":{"list":[{"string":"sound"},{"string":"system"},{"string":"network"},{"string":"water"},
   {"string":"screentime"},{"string":"timer"},{"string":"colors"},{"string":"lunar"},
   {"string":"calendar"},{"string":"day"},{"string":"clocks"},{"string":"media"}]}}
JSON
export PEBRA_SYSTEM_ROOT="${ROOT:-$here/tests/fixtures/system/laptop}"
HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache" \
  XDG_RUNTIME_DIR="$tmp/runtime" DBUS_SESSION_BUS_ADDRESS="$bus" DBUS_SYSTEM_BUS_ADDRESS="$bus" \
  QT_QPA_PLATFORM=xcb "$build/src/pebra" >"$tmp/pebra.log" 2>&1 &
pebra=$!
pids+=("$pebra")
wait_until_settled "$pebra" 1
xte "mousemove 756 200" "mousemove 756 60" "mousemove 756 10"
sleep 4
xte "mousemove 756 100"
sleep 2
import -window root "$shots/${NAME:-board}-open.png"
before=$(ticks "$pebra"); sleep 10; after=$(ticks "$pebra")
echo "panel open on home: $((after - before)) ticks in 10 s"
xte "mousemove 370 119"; sleep 0.5; xdotool click 1; sleep 2
import -window root "$shots/${NAME:-board}-menu.png"
xte "mousemove 390 170"; sleep 0.5
import -window root "$shots/${NAME:-board}-menu-hover.png"
xdotool click 1; sleep 2
echo "default sink now: $(pactl get-default-sink)"
import -window root "$shots/${NAME:-board}-headphones.png"
xte "mousemove 480 84"; sleep 0.5; xdotool click 1; sleep 2
echo "headphones volume: $(pactl get-sink-volume headphones | head -1)"
xte "mousemove 345 84"; sleep 0.5; xdotool click 1; sleep 2
echo "headphones mute: $(pactl get-sink-mute headphones)"
import -window root "$shots/${NAME:-board}-muted.png"
pactl set-sink-mute headphones 0; pactl set-sink-volume headphones 13107; sleep 2
import -window root "$shots/${NAME:-board}-outside.png"
xte "mousemove 756 900"
sleep 3
import -window root "$shots/${NAME:-board}-closed.png"
before=$(ticks "$pebra"); sleep 10; after=$(ticks "$pebra")
echo "panel closed: $((after - before)) ticks in 10 s"
kill "$pebra"
wait "$pebra" 2>/dev/null || true
echo "screenshots in $shots"
