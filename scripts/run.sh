#!/usr/bin/env bash
# Installs what Pebra needs, builds it and runs it. Without a display it
# starts a virtual one (Xvfb) and says so.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
PEBRA_BUILD_DIR="${PEBRA_BUILD_DIR:-$here/build}" PEBRA_TARGETS="pebra pebra-media-adapter" bash "$here/scripts/build.sh"
build="${PEBRA_BUILD_DIR:-$here/build}"

if [[ -z "${DISPLAY:-}" ]]; then
  echo "No display found: starting a virtual display (Xvfb)."
  source "$here/scripts/xvfb.sh"
  pebra_start_xvfb
  trap 'kill "$PEBRA_XVFB_PID" 2>/dev/null || true' EXIT
  echo "Virtual display running at $DISPLAY."
fi

# A bare root session has no runtime folder; give Pebra a private one.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR="/tmp/pebra-runtime-$(id -u)"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi

# Forward SIGTERM/SIGINT to Pebra so it runs its own stop path.
"$build/src/pebra" "$@" &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true' TERM INT
set +e
wait "$pid"
rc=$?
if kill -0 "$pid" 2>/dev/null; then wait "$pid"; rc=$?; fi
exit "$rc"
