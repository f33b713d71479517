#!/usr/bin/env bash
# redraw_instructions.sh -- instructions of a course view redraw and of a plain renderer frame (callgrind).
#
#   bench/redraw_instructions.sh [BUILD_DIR] [HOLE] [WIDTH]   (default: build 9 240)
#
# Runs BM_CourseViewAgainstPlainRenderer for that tee and size under
# callgrind twice, counting only our redraw (Vterrain::drawTerrain) and then
# only the plain renderer's frame, and divides each count by the calls the
# benchmark's loop made. Counts, unlike times, repeat exactly whatever else
# the machine is doing. Needs valgrind; about a minute. Not run in CI.
set -euo pipefail

build=${1:-build}
hole=${2:-9}
width=${3:-240}
[[ -x $build/tolvane_bench ]] || { echo "no $build/tolvane_bench: build first (make bench)" >&2; exit 1; }
bench=$(cd "$build" && pwd)/tolvane_bench
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Run from the scratch folder: run from the checkout, callgrind_annotate
# leaves out the benchmark's own calls.
cd "$work"
count() {
  local what=$1
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$what" "$bench" \
    --benchmark_filter="AgainstPlainRenderer/hole:$hole/w:$width/" --benchmark_min_time=0.3 >/dev/null 2>&1
  # The caller line of the benchmark's loop: "N < .../course_view_ratio_bench.cpp:... (CALLSx)".
  callgrind_annotate --tree=caller --show-percs=no "$work/out" |
    awk '/< .*BM_CourseViewAgainstPlainRenderer/ && !done {
           ir = $1; gsub(",", "", ir); calls = $0; sub(/.*\(/, "", calls); sub(/x\).*/, "", calls)
           printf "%.2f M instructions a frame (%d frames)\n", ir / calls / 1e6, calls; done = 1 }'
}

echo "hole $hole at $width wide:"
printf '  ours:  '; count 'Vterrain::drawTerrain*'
printf '  plain: '; count '*PlainRenderer::render*'
