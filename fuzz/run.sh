#!/usr/bin/env bash
# run.sh -- runs each reader's fuzz target for a bounded time from seeds of our real files; fails on any finding.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
#
# CI gives each target 20 s; for a longer hunt give more (fuzz/run.sh
# build-fuzz 600 saved_game). The targets run side by side, one core each,
# as many at once as there are cores (FUZZ_JOBS sets another number); each
# one's output is shown whole when it ends, and the run fails if any did. Seeds are the data files of the fuzz build
# itself (the image libraries, the three fonts, the wind arrow, the courses,
# a drawing of many scattered edges, the help text), the course sources, a replay file its replay_seed tool writes, saved games and lie files
# written here byte by byte, the scripts in fuzz/seeds/script/ and the round
# histories in fuzz/seeds/history/. Inputs
# that once crashed a reader are kept in fuzz/regressions/TARGET/ and run
# first, every time. Inputs that widen coverage accumulate in
# BUILD_DIR/fuzz-corpus/; a crashing input is written to BUILD_DIR/fuzz-findings/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-20}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(vilib vfont vswf help_text saved_game lie history script replay jpeg_table course_source)

declare -A seeds=(
  [vilib]="sample.bin golf.bin"
  [vfont]="f10.bin f13.bin f16.bin"
  [vswf]="arrow test_course holes_1-3 many_edges"
  [help_text]="help.txt"
  [saved_game]=""
  [lie]=""
  [history]=""
  [script]=""
  [replay]="seed.tvr"
  [jpeg_table]="golf.jpegs"
  [course_source]=""
)
"$build/fuzz/replay_seed" "$build/seed.tvr"

mkdir -p "$build/fuzz-findings" "$build/fuzz-logs"

# One target: its corpus seeded, its regression inputs, then its time.
# (Called where a failure is caught, so set -e does not hold in here: each
# step returns its failure itself.)
fuzz_one() {
  local target=$1 corpus seed artifacts regressions
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  for seed in ${seeds[$target]}; do
    cp "$build/$seed" "$corpus/seed-$seed" || return
  done
  case $target in
    saved_game)
      # Hole 6 after 22 strokes with both options set; every option bit; a short file.
      printf '\x05\x00\x16\x00\x03\x00' > "$corpus/seed-hole6"
      printf '\x11\x00\xff\xff\xff\xff' > "$corpus/seed-high"
      printf '\x05\x00\x16' > "$corpus/seed-short"
      ;;
    lie)
      # Hole 1 left after two strokes: the ball 100 yards off the tee, the
      # 7-iron, an aim and a breeze (the target makes its check right).
      printf 'LIE1\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x00\x00\x06\x00\x00\x00\x00\x20\x00\x00' > "$corpus/seed-hole1"
      printf '\x00\x00\x40\x00\x00\x00\x38\x00\x00\x21\x00\x00\x00\x30\x00\x00\x56\x04\x00\x00\x00\x70\x00\x00\x00\x00\x00\x00' >> "$corpus/seed-hole1"
      # Cut short.
      printf 'LIE1\x00\x00' > "$corpus/seed-short"
      ;;
    history)
      # Histories of one and of three rounds the round bot played, as the game wrote them.
      cp "$here"/seeds/history/* "$corpus/"
      ;;
    script)
      cp "$here"/seeds/script/*.txt "$corpus/" || return
      ;;
    course_source)
      cp "$here"/../assets/courses/*.course "$corpus/"
      ;;
    jpeg_table)
      # One entry: a 5-byte stream, two pixels.
      printf 'TVJPEGS1\x05\x00\x00\x00\x01\x02\x03\x04\x05\x06\x07\x08\x02\x00\x00\x00\x01\x02\x03\x00\x04\x05\x06\x00' \
        > "$corpus/seed-one"
      ;;
  esac
  artifacts="$build/fuzz-findings/$target-"
  regressions="$here/regressions/$target"
  if compgen -G "$regressions/*" > /dev/null; then
    echo "Running the $target regression inputs"
    "$build/fuzz/fuzz_$target" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" "$regressions"/* || return
  fi
  echo "Fuzzing $target for ${seconds}s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
}

slots=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 1)}
(( slots >= 1 )) || slots=1
for target in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= slots )); do wait -n || true; done
  rm -f "$build/fuzz-logs/$target.status"
  ( status=0; fuzz_one "$target" > "$build/fuzz-logs/$target.log" 2>&1 || status=$?
    echo "$status" > "$build/fuzz-logs/$target.status" ) &
done
wait
failed=()
for target in "${targets[@]}"; do
  echo "=== $target"
  cat "$build/fuzz-logs/$target.log"
  [[ "$(cat "$build/fuzz-logs/$target.status" 2>/dev/null)" == 0 ]] || failed+=("$target")
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "Fuzzing failed for: ${failed[*]} (its output is above; a crashing input is in $build/fuzz-findings/)" >&2
  exit 1
fi
