#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: clang 14, ASan + UBSan) and runs
# each for the given number of seconds from its seed corpus in fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default 60 s; all three targets)
#   targets: fuzz-user-save fuzz-progression-save fuzz-content
#
# New inputs found go to build/fuzz/corpus/<target>/ (the seeds stay as they
# are); a crash leaves crash-* next to it and ends the script with status 1.
# Needs clang-14 and libclang-rt-14-dev (apt-get install clang-14 libclang-rt-14-dev).
# An input worth keeping (a crash once fixed, a new shape) goes into the seed
# folder: the test build replays every seed with gcc (the Fuzz.Replay.* tests).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(fuzz-user-save fuzz-progression-save fuzz-content)
command -v clang++-14 > /dev/null || { echo "fuzz.sh: clang++-14 is missing (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 2; }
[[ -f /work/briefs/env.sh ]] && source /work/briefs/env.sh
cmake --preset fuzz --log-level=WARNING
cmake --build --preset fuzz -j "${FUZZ_JOBS:-6}" --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/${t#fuzz-}
  found=build/fuzz/corpus/$t
  mkdir -p "$found" "build/fuzz/crashes/$t"
  echo "== $t for $seconds s (seeds $seeds)"
  if ! build/fuzz/fuzz/$t -max_total_time="$seconds" -rss_limit_mb=4096 -max_len=65536 \
       -artifact_prefix="build/fuzz/crashes/$t/" -print_final_stats=1 "$found" "$seeds" 2>&1 | tail -25; then
    status=1
  fi
done
exit $status
