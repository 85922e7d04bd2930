#!/usr/bin/env bash
# Draws the sample screen in a real BASIC interpreter and saves what its window shows as
# docs/screen.png: cellpack packs examples/screen.csv, the loader shows the listing in
# pcbasic's graphical window on a virtual X display, and the display is photographed.
# usage: scripts/screenshot.sh [OUTPUT.png]   (after the release build; installs what it needs)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$repo/docs/screen.png}")
"$repo/scripts/prerequisites.sh" picture
cellpack=$repo/build/release/cellpack
[[ -x $cellpack ]] || cmake --workflow --preset release >/dev/null

work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
cleanup() {
  kill "${basic:-}" "${xvfb:-}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
"$cellpack" <"$repo/examples/screen.csv" >SCREEN.BAS 2>/dev/null
cp "$repo/examples/loader.bas" LOADER.BAS

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
# The loader keeps the screen as designed until a key is pressed: time enough to take it.
HOME=$work DISPLAY=$display SDL_AUDIODRIVER=dummy pcbasic --interface=graphical \
  --exec='LOAD "LOADER.BAS":MERGE "SCREEN.BAS":RUN' >/dev/null 2>&1 &
basic=$!
for _ in $(seq 30); do  # the loader writes CELLS.TXT once the screen is drawn
  [[ -s CELLS.TXT ]] && break
  sleep 1
done
sleep 2
DISPLAY=$display xwd -root -silent >screen.xwd
mkdir -p "$(dirname "$output")"
convert screen.xwd -trim +repage -bordercolor black -border 16 -strip "$output"
echo "wrote $output"
