#!/bin/sh
# Remakes the guardian and city-battle pictures under docs/ from a build
# folder (default build-game): the nine guardians on one contact sheet, then
# the slide, zoom, arena, blast and life lost of the "city" scene.
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-game}
TMP=$(mktemp -d)
mkdir "$TMP/g" "$TMP/c"
trap 'rm -rf "$TMP"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
"$BUILD/varnol-headless" --scene guardians --shots "$TMP/g" --shot-frames all
"$BUILD/varnol-sheet" "$ROOT/docs/guardians.png" 3 3 "$TMP"/g/*.png
"$BUILD/varnol-headless" --scene city --input "$ROOT/tools/city_shots.txt" --shots "$TMP/c" \
    --shot-frames 50,104,310,515,680
cp "$TMP/c/000050.png" "$ROOT/docs/city-slide.png"
cp "$TMP/c/000104.png" "$ROOT/docs/city-zoom.png"
cp "$TMP/c/000310.png" "$ROOT/docs/city-arena.png"
cp "$TMP/c/000515.png" "$ROOT/docs/city-blast.png"
cp "$TMP/c/000680.png" "$ROOT/docs/city-life-lost.png"
