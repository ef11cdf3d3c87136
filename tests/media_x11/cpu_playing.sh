#!/usr/bin/env bash
# Measures the CPU time pebra uses while a track plays with the notch
# closed: starts a private Xvfb and session bus, plays a generated tone in
# mpv with its MPRIS plugin, runs the built program with XDG folders in a
# temporary folder, waits until its start-up has ended (two seconds in a row
# under the limit), then counts its CPU time (user + system clock ticks
# from /proc) over 10 s with the pointer away from the notch.
# Usage: tests/media_x11/cpu_playing.sh [build dir] [rounds] [bars|equalizer]
# Exits non-zero when a round reaches 2 % of one core.
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
rounds="${2:-1}"
style="${3:-}"
plugin=/usr/lib/mpv-mpris/mpris.so
command -v mpv >/dev/null && [[ -f $plugin ]] || { echo "skipped: mpv or its MPRIS plugin is missing"; exit 0; }
source "$(dirname "$0")/../support/measure-session.sh"
export DBUS_SESSION_BUS_ADDRESS="$bus"

sox -n -r 44100 -c 2 "$tmp/tone.wav" synth 600 sine 440 vol 0.2
mpv --no-config --script="$plugin" --ao=null --no-video --force-media-title="Night Drive" \
  --loop-file=inf "$tmp/tone.wav" >/dev/null 2>&1 &
pids+=($!)

if [[ -n $style ]]; then
  mkdir -p "$tmp/config/Pebra"
  printf '{"waveformStyle":{"string":"%s"}}\n' "$style" >"$tmp/config/Pebra/defaults.json"
fi
xte "mousemove 756 700" 2>/dev/null || true
start_pebra "$build"

hz=$(getconf CLK_TCK)
# Start-up, the adapter's first line and the activity's spring.
wait_until_settled "$pebra" $((hz * 2 / 100))
adapter="$(pgrep -P "$pebra" -f pebra-media-adapter | head -n1 || true)"
status=0
for r in $(seq 1 "$rounds"); do
  before=$(ticks "$pebra")
  [[ -n $adapter ]] && abefore=$(ticks "$adapter")
  sleep 10
  after=$(ticks "$pebra")
  used=$((after - before))
  # 2 % of one core over 10 s = 0.2 s of CPU time.
  echo "round $r: pebra CPU ticks over 10 s while playing: $used ($hz ticks/s; $(awk -v u="$used" -v h="$hz" 'BEGIN { printf "%.2f", 100 * u / h / 10 }') % of one core)"
  [[ -n $adapter ]] && echo "         its media adapter: $(( $(ticks "$adapter") - abefore )) ticks"
  (( used * 100 < 2 * hz * 10 )) || status=1
done
exit $status
