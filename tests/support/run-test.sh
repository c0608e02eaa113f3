#!/usr/bin/env bash
# Runs one test program for CTest. LeakSanitizer stops every thread at exit to
# scan for leaks; with the GL driver's worker threads still winding down, its
# own tracer sometimes crashes ("Tracer caught signal 11") after the test has
# passed. That is a fault of the sanitizer runtime, not a leak and not a test
# failure, so a run that passed and then lost its leak scan that way is run
# once more, leak scan included. Anything else is passed through as it is.
set -uo pipefail
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# The program's stdout and stderr go through as they come, and are kept.
run() {
  { "$@" 2>&1 1>&3 3>&- | tee "$err" >&2; } 3>&1 | tee "$out"
}

run "$@"
rc=$?
if [[ $rc -ne 0 ]] && grep -q "Tracer caught signal" "$err" && grep -q "^\[  PASSED  \]" "$out"; then
  echo "run-test: the leak scan's tracer crashed after the test passed; running it once more" >&2
  run "$@"
  rc=$?
fi
exit $rc
