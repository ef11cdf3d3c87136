#!/usr/bin/env bash
# Measures snapping an xterm under openbox on a private Xvfb: the time per
# snap and what the verification waits cost (bench_snap_x11), plus the pure
# layout geometry (bench_snapping).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${PEBRA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" -G Ninja -DPEBRA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${PEBRA_JOBS:-$(nproc)}" --target bench_snap_x11 bench_snapping

"$build/bench/bench_snapping"

source "$here/scripts/xvfb.sh"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT
unset DISPLAY
pebra_start_xvfb 1280x800x24
pids+=("$PEBRA_XVFB_PID")
openbox --config-file "$here/tests/fixtures/openbox/rc.xml" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xterm -T measured -geometry 80x24+100+100 >/dev/null 2>&1 &
pids+=($!)
window="$(xdotool search --sync --onlyvisible --name '^measured$' | tail -n1)"
xdotool windowactivate --sync "$window"
"$build/bench/bench_snap_x11"
