#!/usr/bin/env bash
# whole_program.sh -- whole-program figures: start to first frame and to the menu, a headless session's wall time and peak RSS, the window's CPU while aiming.
#
#   bench/whole_program.sh [BUILD_DIR]      (default: build)
#
# Prints one line per figure with its target. The headless figures need only
# the build; the CPU figure runs the windowed game under Xvfb and presses
# keys with xdotool (install them with tools/install-deps.sh xvfb), and is
# skipped when they are missing. Not run in CI.
set -euo pipefail

build=${1:-build}
game=$build/tolvane
here=$(cd "$(dirname "$0")" && pwd)
[[ -x $game ]] || { echo "no $game: build first (make build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Microseconds since 1970, from bash itself (no process started for it).
now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Start to the first frame shown and to the menu, headless: the one-second
# loading wait is virtual and costs no wall time. Twenty runs, the median.
first=() menu=()
for run in $(seq 20); do
  start=$(now_us)
  "$game" --headless --max-ms 1100 --timing --save-dir "$work/save" 2> "$work/timing"
  first+=($(( $(awk '$2 == "first-frame" { print $3 }' "$work/timing") - start )))
  menu+=($(( $(awk '$2 == "menu" { print $3 }' "$work/timing") - start )))
done
first_us=$(printf '%s\n' "${first[@]}" | median)
menu_us=$(printf '%s\n' "${menu[@]}" | median)
printf 'start to first frame (headless, median of 20): %d.%03d ms   target <= 100 ms\n' $((first_us / 1000)) $((first_us % 1000))
printf 'start to menu (headless, median of 20):        %d.%03d ms\n' $((menu_us / 1000)) $((menu_us % 1000))

# A headless session (bench/session.txt: menu, New game, a drive to rest,
# the map): its wall time and peak resident set, five runs, the medians.
walls=() rss=()
for run in $(seq 5); do
  rm -rf "$work/save"
  start=$(now_us)
  /usr/bin/time -f '%M' -o "$work/rss" "$game" --headless --script "$here/session.txt" --save-dir "$work/save"
  walls+=($(( $(now_us) - start )))
  rss+=($(tail -n 1 "$work/rss"))
done
wall_us=$(printf '%s\n' "${walls[@]}" | median)
rss_kb=$(printf '%s\n' "${rss[@]}" | median)
printf 'headless session wall time (23 s of play):    %d.%03d ms\n' $((wall_us / 1000)) $((wall_us % 1000))
printf 'headless session peak RSS:                     %d.%d MB   target <= 40 MB\n' $((rss_kb / 1024)) $(((rss_kb % 1024) * 10 / 1024))

# The windowed game on the aiming screen of hole 1 for 10 s under Xvfb: CPU
# time of the whole process (both threads, SDL's included) as % of one core.
if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null; then
  echo "aiming screen CPU: skipped (needs Xvfb and xdotool: tools/install-deps.sh xvfb)"
  exit 0
fi
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 800x800x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --save-dir "$work/window-save" > /dev/null 2>&1 &
window=$!
sleep 3
export DISPLAY=$display
xdotool search --sync --name Tolvane windowactivate --sync > /dev/null 2>&1 || true
xdotool key Return  # New game
sleep 4             # the hole's start: the wipe, the key help
ticks() { awk '{ print $14 + $15 }' "/proc/$window/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 10
after=$(ticks)
kill "$window" 2> /dev/null || true
wait "$window" 2> /dev/null || true
kill "$xvfb" 2> /dev/null || true
wait "$xvfb" 2> /dev/null || true
cpu=$(( (after - before) * 1000 / (10 * hz) ))
printf 'aiming screen CPU (SDL under Xvfb, 10 s):      %d.%d %% of one core   target <= 5 %%\n' $((cpu / 10)) $((cpu % 10))
