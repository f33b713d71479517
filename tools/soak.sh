#!/usr/bin/env bash
# soak.sh -- the round bot plays many rounds in one game under LeakSanitizer: no leak, and no steady growth of the peak RSS.
#
# tools/soak.sh [BUILD_DIR] [ROUNDS]   (default build-lsan, 60 rounds; configured and built here)
# Passes when the run reports no leak and the peak RSS, fitted over the
# rounds from the fifth on by least squares, grows by at most 4 KiB a round
# (a growth of some tens of KiB a round once went unseen by a check of a
# step between two rounds). Run by hand; not part of CI.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build-lsan}
rounds=${2:-60}
allowed_kib_per_round=4
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

tools/install-deps.sh
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=leak -DBUILD_TESTING=OFF
fi
# The asset tools run during the build, sanitized too; fontconfig (behind
# Cairo's text) keeps its caches to the end, which is no leak of ours.
LSAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$jobs" --target play_rounds data

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
LSAN_OPTIONS=detect_leaks=1:exitcode=23 "$build/play_rounds" --rounds "$rounds" 2>&1 | tee "$log" || status=$?

if grep -q "LeakSanitizer" "$log" || [[ $status -eq 23 ]]; then
  echo "soak: LeakSanitizer found a leak" >&2
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "soak: play_rounds failed (status $status)" >&2
  exit 1
fi
# The slope of peak RSS (KiB) against the round number, rounds 5 onwards:
# the first rounds load what the game keeps for good.
slope=$(sed -n 's/^round \([0-9]*\): .*peak RSS \([0-9]*\) KiB$/\1 \2/p' "$log" | awk '
  $1 >= 5 { n++; sx += $1; sy += $2; sxx += $1 * $1; sxy += $1 * $2; first = first ? first : $2; last = $2 }
  END {
    if (n < 3) { print "none"; exit }
    printf "%.2f %d %d %d\n", (n * sxy - sx * sy) / (n * sxx - sx * sx), n, first, last
  }')
if [[ "$slope" == none || -z "$slope" ]]; then
  echo "soak: too few rounds printed a peak RSS (need rounds 5 to 7 at least)" >&2
  exit 1
fi
read -r per_round fitted first last <<< "$slope"
echo "soak: no leak; peak RSS $first KiB at round 5, $last KiB at round $rounds; fitted growth $per_round KiB a round over $fitted rounds"
if awk -v s="$per_round" -v max="$allowed_kib_per_round" 'BEGIN { exit !(s > max) }'; then
  echo "soak: the peak RSS grows by $per_round KiB a round (at most $allowed_kib_per_round)" >&2
  exit 1
fi
