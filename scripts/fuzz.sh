#!/usr/bin/env bash
# The fuzz targets of fuzz/, built by Clang with libFuzzer, ASan and UBSan in
# ${PEBRA_FUZZ_BUILD_DIR:-build-fuzz}.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options]
#       fuzzes one target (e.g. desktop_entry) for that long; what it finds
#       grows build-fuzz/corpus/TARGET, crashes land in build-fuzz/artifacts/
#   scripts/fuzz.sh --ci
#       the bounded run: every target a fixed number of times from its seeds
#   scripts/fuzz.sh --list
#       names the targets
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PEBRA_FUZZ_BUILD_DIR:-$here/build-fuzz}"
jobs="${PEBRA_JOBS:-$(nproc)}"

targets() { sed -n 's/^pebra_fuzz_target(\([a-z0-9_]*\).*/\1/p' "$here/fuzz/CMakeLists.txt"; }

usage() {
  sed -n '2,12p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
  exit 2
}

build_targets() {
  bash "$here/scripts/deps.sh"
  # Several runs may start at once; one builds at a time.
  mkdir -p "$build"
  exec 9>"$build/.build-lock"
  flock 9
  if [[ ! -f "$build/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPEBRA_FUZZ=ON -DPEBRA_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --parallel "$jobs" --target pebra_fuzz
  flock -u 9
}

# What the fuzzed code reads and writes stays in a temporary folder (the
# targets point the XDG folders there themselves; this covers the rest).
private_env() {
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data" XDG_CACHE_HOME="$tmp/cache"
  export XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset DBUS_SESSION_BUS_ADDRESS DISPLAY
}

case "${1:-}" in
  --list) targets ;;
  --ci)
    build_targets
    private_env
    cd "$build"
    ctest --output-on-failure --parallel "$jobs" -R '^fuzz_'
    ;;
  ""|-*) usage ;;
  *)
    target="$1"
    seconds="${2:-}"
    [[ "$seconds" =~ ^[0-9]+$ ]] || usage
    targets | grep -qx "$target" || { echo "No fuzz target $target; there are: $(targets | tr '\n' ' ')" >&2; exit 2; }
    shift 2
    build_targets
    private_env
    work="$build/corpus/$target"
    mkdir -p "$work" "$build/artifacts"
    dict=()
    [[ -f "$here/fuzz/$target.dict" ]] && dict=(-dict="$here/fuzz/$target.dict")
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$build/artifacts/$target-" "$@" "$work" "$here/fuzz/corpus/$target"
    ;;
esac
