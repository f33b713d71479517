#!/usr/bin/env bash
# run.sh -- runs each reader's fuzz target for a bounded time from seeds of our real files; fails on any finding.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
#
# CI gives each target 20 s; for a longer hunt give more (fuzz/run.sh
# build-fuzz 600 saved_game). Seeds are the data files of the fuzz build
# itself (the image libraries, the three fonts, the wind arrow, the courses,
# a drawing of many scattered edges, the help text), the course sources, a replay file its replay_seed tool writes, saved games
# written here byte by byte, and the scripts in fuzz/seeds/script/. Inputs
# that once crashed a reader are kept in fuzz/regressions/TARGET/ and run
# first, every time. Inputs that widen coverage accumulate in
# BUILD_DIR/fuzz-corpus/; a crashing input is written to BUILD_DIR/fuzz-findings/.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-20}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(vilib vfont vswf help_text saved_game script replay jpeg_table course_source)

declare -A seeds=(
  [vilib]="sample.bin golf.bin"
  [vfont]="f10.bin f13.bin f16.bin"
  [vswf]="arrow test_course holes_1-3 many_edges"
  [help_text]="help.txt"
  [saved_game]=""
  [script]=""
  [replay]="seed.tvr"
  [jpeg_table]="golf.jpegs"
  [course_source]=""
)
"$build/fuzz/replay_seed" "$build/seed.tvr"

mkdir -p "$build/fuzz-findings"
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  for seed in ${seeds[$target]}; do
    cp "$build/$seed" "$corpus/seed-$seed"
  done
  case $target in
    saved_game)
      # Hole 6 after 22 strokes with both options set; every option bit; a short file.
      printf '\x05\x00\x16\x00\x03\x00' > "$corpus/seed-hole6"
      printf '\x11\x00\xff\xff\xff\xff' > "$corpus/seed-high"
      printf '\x05\x00\x16' > "$corpus/seed-short"
      ;;
    script)
      cp "$here"/seeds/script/*.txt "$corpus/"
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
    "$build/fuzz/fuzz_$target" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$artifacts" "$regressions"/*
  fi
  echo "Fuzzing $target for ${seconds}s"
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
done
