#!/usr/bin/env bash
# Runs one test program for CTest. LeakSanitizer stops every thread at exit to
# scan for leaks; with the GL driver's worker threads still winding down, its
# own tracer sometimes crashes ("Tracer caught signal 11") after the test has
# passed. That is a fault of the sanitizer runtime, not a leak and not a test
# failure, so a run that passed and then lost its leak scan that way is run
# again, at most twice, leak scan included. Anything else is passed through as it is.
set -uo pipefail
# Windows open on SDL's offscreen driver; Mesa's software rasteriser gets two
# threads, as the window benchmark measures it, instead of one per core.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# The program's stdout and stderr go through as they come, and are kept.
run() {
  { "$@" 2>&1 1>&3 3>&- | tee "$err" >&2; } 3>&1 | tee "$out"
}

run "$@"
rc=$?
for retry in 1 2; do
  [[ $rc -ne 0 ]] && grep -q "Tracer caught signal" "$err" && grep -q "^\[  PASSED  \]" "$out" || break
  echo "run-test: the leak scan's tracer crashed after the test passed; running it again ($retry of 2)" >&2
  run "$@"
  rc=$?
done
exit $rc
