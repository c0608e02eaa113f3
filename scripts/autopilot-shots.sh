#!/usr/bin/env bash
# Pictures of an autopilot run: one per milestone kept by
#   drillisles-sim --autopilot --shots DIR
# Each milestone's saves are started in the game (offscreen) and the island is
# photographed once the ship has arrived: DIR/NN-milestone.png.
#
#   scripts/autopilot-shots.sh DIR [FRAMES]     (FRAMES: 600 unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:?usage: scripts/autopilot-shots.sh DIR [FRAMES]}
frames=${2:-600}
game=build/release/app/drillisles
[ -x "$game" ] || { echo "autopilot-shots: $game is missing; run ./play once (or build the release preset)" >&2; exit 1; }
found=0
for saves in "$dir"/*/; do
    [ -d "$saves/Saves" ] || continue
    found=1
    name=$(basename "$saves")
    SDL_VIDEODRIVER=offscreen "$game" --data-dir "$saves" --mute --screenshot "$dir/$name.png" --frames "$frames" \
        > /dev/null 2>"$dir/$name.log" || { echo "autopilot-shots: $name failed (see $dir/$name.log)" >&2; exit 1; }
    echo "$dir/$name.png"
done
[ "$found" = 1 ] || { echo "autopilot-shots: no milestone saves under $dir" >&2; exit 1; }
