#!/usr/bin/env bash
# Runs a test program of the sanitizer build. LeakSanitizer's tracer, which
# suspends every thread for the leak check at exit, now and then crashes on
# its own ("LeakSanitizer has encountered a fatal error") after the tests
# have passed; such a run says nothing about the code, so it runs once more.
# Any other failure, leak reports included, stands.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for attempt in 1 2; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  if (( rc == 0 )) || ! grep -q "LeakSanitizer has encountered a fatal error" "$log" \
     || grep -q "ERROR: LeakSanitizer: detected memory leaks" "$log"; then
    exit "$rc"
  fi
  (( attempt == 1 )) && echo "-- LeakSanitizer's own tracer failed; running again" >&2
done
exit "$rc"
