#!/usr/bin/env bash
# The kill -9 trial: runs the save loop (drillisles-save-trial) again and again,
# killing it with SIGKILL at a random moment of its life, and checks at each
# next start that the files hold every acknowledged change and nothing damaged.
#
#   scripts/save-kill-trials.sh [--trials N] [--tool PATH] [--dir DIR] [--max-ms MS]
#
# ./test runs 25 trials; the full proof is
#   cmake --build --preset debug --target drillisles-save-trial && scripts/save-kill-trials.sh --trials 1000
# Ends with "N trials: C corrupt, L lost (R restores from the previous copy, W writes acknowledged)"
# and exits 1 when C or L is not 0.
set -euo pipefail
cd "$(dirname "$0")/.."
trials=100
tool=build/debug/tests/proof/drillisles-save-trial
dir=
max_ms=250
while [[ $# -gt 0 ]]; do
  case "$1" in
    --trials) trials=$2; shift 2 ;;
    --tool) tool=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --max-ms) max_ms=$2; shift 2 ;;
    *) echo "save-kill-trials: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[[ -x "$tool" ]] || { echo "save-kill-trials: no trial tool at $tool (build the drillisles-save-trial target)" >&2; exit 2; }
if [[ -z "$dir" ]]; then dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT; else rm -rf "$dir"; mkdir -p "$dir"; fi
# The trial's own leaks do not matter: it is killed, never ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

ack=0 corrupt=0 lost=0 restored=0
out="$dir/life.out"
for ((i = 1; i <= trials; i++)); do
  "$tool" "$dir/data" "$ack" > "$out" 2>&1 &
  pid=$!
  # Anywhere in the life: during start-up, the load, or one of the writes.
  delay_ms=$((RANDOM % max_ms))
  sleep "$(printf '0.%03d' "$delay_ms")"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if grep -q '^CORRUPT' "$out"; then corrupt=$((corrupt + 1)); grep '^CORRUPT' "$out" | head -1; fi
  if grep -q '^LOST' "$out"; then lost=$((lost + 1)); grep '^LOST' "$out" | head -1; fi
  if grep -q '^WRITE FAILED' "$out"; then grep '^WRITE FAILED' "$out" | head -1; exit 1; fi
  if grep -q "^restored" "$out"; then restored=$((restored + 1)); [[ -n "${TRIAL_VERBOSE:-}" ]] && cat "$out" && ls "$dir/data/Saves"; fi
  last=$(grep '^ack ' "$out" | tail -1 | cut -d' ' -f2 || true)
  [[ -n "$last" ]] && ack=$last
done
# One last life that is not killed: the final state holds the last acknowledged change.
"$tool" "$dir/data" "$ack" --writes 0 > "$out" 2>&1 || true
grep -q '^CORRUPT' "$out" && corrupt=$((corrupt + 1))
grep -q '^LOST' "$out" && lost=$((lost + 1))
if compgen -G "$dir/data/Saves/*.corrupt-*" > /dev/null; then corrupt=$((corrupt + 1)); ls "$dir/data/Saves"; fi
echo "$trials trials: $corrupt corrupt, $lost lost ($restored restores from the previous copy, $ack writes acknowledged)"
[[ $corrupt -eq 0 && $lost -eq 0 ]]
