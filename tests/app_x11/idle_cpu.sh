#!/usr/bin/env bash
# Measures the CPU time pebra uses while nothing happens: starts a private
# Xvfb and session bus, runs the built program with XDG folders in a
# temporary folder, waits until its start-up has ended (no CPU time for two
# seconds), then compares its CPU time (user + system clock ticks from
# /proc) over 10 s with the pointer at rest.
# Usage: tests/app_x11/idle_cpu.sh [build dir]
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/../.." && pwd)/build}"
source "$(dirname "$0")/../support/measure-session.sh"
start_pebra "$build"

wait_until_settled "$pebra" 0
before=$(ticks "$pebra")
sleep 10
after=$(ticks "$pebra")
echo "pebra CPU ticks at rest over 10 s: $((after - before)) (before $before, after $after; $(getconf CLK_TCK) ticks/s)"
[[ $after -eq $before ]]
