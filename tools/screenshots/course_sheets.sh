#!/usr/bin/env bash
# course_sheets.sh -- the game's own views of the course, as a player sees them: every tee and the second shot of every par 4 and 5, on contact sheets.
#
#   tools/screenshots/course_sheets.sh BUILD_DIR
#
# Into BUILD_DIR/courses/game/: for a 240 x 320 screen and a phone held
# upright (390 x 632), tee-NN.png for each hole (a saved game resumed at that
# hole, the headless game's real camera, sprites and HUD) and second-NN.png
# for each par 4 and 5 (from where the round bot's drive came to rest in one
# round, `play_rounds --second-shots`); then the sheets tees_WxH.png (holes
# 1-6, 7-12, 13-18 a row) and second_shots_WxH.png, laid out by the build's
# course_sheet. The build runs it as `make sheets` (its target course_sheets).
set -euo pipefail

build=${1:?usage: tools/screenshots/course_sheets.sh BUILD_DIR}
build=$(cd "$build" && pwd)
out="$build/courses/game"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for size in 240x320 390x632; do
  dir="$out/$size"
  mkdir -p "$dir"
  for hole in $(seq 0 17); do
    save="$work/save-$size-$hole"
    mkdir -p "$save"
    # The saved game: the next hole, no strokes, the default options.
    printf "\\x$(printf %02x "$hole")\\x00\\x00\\x00\\x00\\x00" >"$save/tolvane"
    # Down to "Resume game", Enter; the hole's wipe is over well before 4.5 s.
    printf '1500 press down\n1600 press enter\n4500 screenshot %s/tee-%02d.png\n4600 quit\n' \
      "$dir" $((hole + 1)) >"$save/script.txt"
    "$build/tolvane" --headless --size "$size" --script "$save/script.txt" --save-dir "$save" >/dev/null &
  done
  wait
  "$build/play_rounds" --rounds 1 --size "$size" --save "$work/bot-$size" --second-shots "$dir" >/dev/null
  for hole in $(seq 1 18); do
    [[ -f $dir/tee-$(printf %02d "$hole").png ]] || { echo "no tee view of hole $hole at $size" >&2; exit 1; }
  done
  "$build/course_sheet" "$out/tees_$size.png" 6 "$dir"/tee-*.png
  "$build/course_sheet" "$out/second_shots_$size.png" 6 "$dir"/second-*.png
done
echo "sheets in $out"
