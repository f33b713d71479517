#!/usr/bin/env bash
# soak.sh -- the round bot plays five rounds in one game under LeakSanitizer: no leak, and no growth of the peak RSS after round 2.
#
# tools/soak.sh [BUILD_DIR]   (default build-lsan; configured and built here)
# Passes when the run reports no leak and the peak RSS after round 5 is
# within 1 MB of the peak after round 2. Run by hand; not part of CI.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build-lsan}
rounds=5
allowed_kib=1024
jobs=$(nproc 2>/dev/null || echo 2)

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
rss() { sed -n "s/^round $1: .*peak RSS \([0-9]*\) KiB$/\1/p" "$log"; }
second=$(rss 2)
last=$(rss "$rounds")
if [[ -z "$second" || -z "$last" ]]; then
  echo "soak: no peak RSS printed for rounds 2 and $rounds" >&2
  exit 1
fi
echo "soak: no leak; peak RSS after round 2: $second KiB, after round $rounds: $last KiB"
if (( last - second > allowed_kib )); then
  echo "soak: the peak RSS grew by $(( last - second )) KiB from round 2 to round $rounds (at most $allowed_kib)" >&2
  exit 1
fi
