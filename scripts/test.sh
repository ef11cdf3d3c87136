#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test.
# Tests run headless: offscreen Qt, plus a private Xvfb for the tests that
# need X11; the XDG folders point at a temporary folder.
#
# With --sanitize the build (in ${PEBRA_BUILD_DIR:-build-asan}) has ASan and
# UBSan compiled in, and any report fails its test. Further arguments go to
# CTest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/deps.sh"
if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  build="${PEBRA_BUILD_DIR:-$here/build-asan}"
  PEBRA_BUILD_DIR="$build" bash "$here/scripts/build.sh" -DPEBRA_SANITIZE=ON
  # Leaks inside Qt's and the system libraries' own globals are listed,
  # with the reason for each, in tests/sanitizer/leaks.supp.
  # Options already in the environment come last and win.
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:strict_init_order=1:check_initialization_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$here/tests/sanitizer/leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  # Mesa's GL drivers are unloaded before the leak check, which then cannot
  # see the globals that hold their memory. Pebra draws with the software
  # scene graph anyway; here every view does, and Qt leaves GL alone.
  export QT_XCB_GL_INTEGRATION=none QT_QUICK_BACKEND=software
else
  build="${PEBRA_BUILD_DIR:-$here/build}"
  PEBRA_BUILD_DIR="$build" bash "$here/scripts/build.sh"
fi

tmp="$(mktemp -d)"
source "$here/scripts/xvfb.sh"
unset DISPLAY
pebra_start_xvfb
trap 'kill "$PEBRA_XVFB_PID" 2>/dev/null || true; rm -rf "$tmp"' EXIT

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# No session bus unless a test starts its own: an address nobody listens on,
# so libdbus never autolaunches a bus on the test X server (two threads of
# one process autolaunching at once can deadlock).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/runtime/no-session-bus"

cd "$build"
set +e
ctest --output-on-failure --parallel "${PEBRA_JOBS:-$(nproc)}" --timeout 300 "$@" 2>&1 | tee "$tmp/ctest.log"
rc=${PIPESTATUS[0]}
set -e
# CTest lists the tests that skip themselves after its summary; end with the
# summary line itself.
grep -E '^[0-9]+% tests passed' "$tmp/ctest.log" | tail -n 1 || true
exit "$rc"
