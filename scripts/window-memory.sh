#!/usr/bin/env bash
# The game's resident memory over a bare window, in alternating runs:
#   scripts/window-memory.sh [BUILD_DIR] [RUNS]      (default build/release, 3 runs)
# Each run plays island 0 from the ten-bots development save for 600 window
# frames (llvmpipe, two rasteriser threads, 540 x 960 offscreen) and opens a
# bare window (--bare: the renderer and its empty view) the same way; it prints
# both resident figures and the game's share, the difference. Mesa keeps
# compiled shaders in a disk cache (~/.cache/mesa_shader_cache): the first run
# after a driver or shader change compiles and stays a few MB higher, as a
# player's first launch does; CACHE=cold gives every run an empty cache of its
# own, CACHE=off runs without one (MESA_SHADER_CACHE_DISABLE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runs=${2:-3}
game=$build/app/drillisles
[ -x "$game" ] || { echo "window-memory: $game not built (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
resident() { # extra options...
  rm -rf "$work/data" && cp -r "$root/scripts/dev-saves/ten-bots" "$work/data"
  local env=(SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2)
  case ${CACHE:-warm} in
    cold) rm -rf "$work/cache"; env+=(MESA_SHADER_CACHE_DIR="$work/cache") ;;
    off) env+=(MESA_SHADER_CACHE_DISABLE=true) ;;
  esac
  env "${env[@]}" "$game" --data-dir "$work/data" --bench-render 600 "$@" 2>/dev/null |
    sed -n 's/^resident MB: \([0-9.]*\) now.*/\1/p'
}
for ((i = 1; i <= runs; ++i)); do
  island=$(resident)
  bare=$(resident --bare)
  echo "run $i: island 0 $island MB, bare window $bare MB, game's share $(awk -v a="$island" -v b="$bare" 'BEGIN { printf "%.1f", a - b }') MB"
done
