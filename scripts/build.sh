#!/usr/bin/env bash
# Configures and builds Pebra (and its tests) in ${PEBRA_BUILD_DIR:-build}.
# PEBRA_TARGETS, when set, names the targets to build (default: all);
# PEBRA_JOBS the number of parallel jobs (default: every core).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PEBRA_BUILD_DIR:-$here/build}"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
fi
targets=()
for t in ${PEBRA_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" --parallel "${PEBRA_JOBS:-$(nproc)}" "${targets[@]}"
