#!/usr/bin/env bash
# take.sh -- takes the README's screenshots into docs/screenshots/ with the headless game: `make screenshots`.
#
#   tools/screenshots/take.sh BUILD_DIR
#
# The run plays on a save folder of its own, so the pictures never depend on
# a saved game; its trace is checked so that each picture shows the screen
# its name promises (the script's times follow the game's own pace, and a
# change to the game may move them).
set -euo pipefail

build=${1:?usage: tools/screenshots/take.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$build" && pwd)
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT

cd "$root"
mkdir -p docs/screenshots
trace=$("$build/tolvane" --headless --size 480x640 --script tools/screenshots/front_page.txt --save-dir "$saves" --trace)

# The game's state at a virtual time: the last state change at or before it.
state_at() {
  awk -v t="$1" '$2 == "state" && $1 <= t { s = $3 } END { print s }' <<<"$trace"
}
check() {
  local time=$1 want=$2 name=$3
  local got
  got=$(state_at "$time")
  if [[ $got != "$want" ]]; then
    echo "take.sh: $name at $time ms shows state $got, not $want: move its time in tools/screenshots/front_page.txt" >&2
    exit 1
  fi
}
check 1500 9 "the menu"   # StateMenu
check 4500 6 "the tee"    # StateAiming
check 6000 4 "the map"    # StateMapView
check 10000 0 "a flight"  # StateBallInPlay
for name in menu tee map flight; do
  echo "docs/screenshots/$name.png"
done
