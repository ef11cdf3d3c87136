#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
# Tests run headless: offscreen Qt, plus a private Xvfb for the tests that
# need X11; the XDG folders point at a temporary folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${PEBRA_BUILD_DIR:-$here/build}"
PEBRA_BUILD_DIR="$build" bash "$here/scripts/build.sh"

tmp="$(mktemp -d)"
source "$here/scripts/xvfb.sh"
unset DISPLAY
pebra_start_xvfb
trap 'kill "$PEBRA_XVFB_PID" 2>/dev/null || true; rm -rf "$tmp"' EXIT

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

cd "$build"
set +e
ctest --output-on-failure --parallel "${PEBRA_JOBS:-$(nproc)}" --timeout 300 "$@" 2>&1 | tee "$tmp/ctest.log"
rc=${PIPESTATUS[0]}
set -e
# CTest lists the tests that skip themselves after its summary; end with the
# summary line itself.
grep -E '^[0-9]+% tests passed' "$tmp/ctest.log" | tail -n 1 || true
exit "$rc"
