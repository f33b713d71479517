#!/usr/bin/env bash
# run.sh -- runs each loader's fuzz target for a bounded time from seeds the build made; fails on any finding.
#
#   fuzz/run.sh BUILD_DIR [SECONDS]
#
# Seeds are the data files of the fuzz build itself (the sample image library,
# the three fonts, the wind arrow and the test course) and a replay file its
# replay_seed tool writes, so no binary input is kept in the tree. Inputs that
# widen coverage accumulate in BUILD_DIR/fuzz-corpus/; a crashing input is
# written to BUILD_DIR/fuzz-findings/.
set -euo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}

declare -A seeds=(
  [vilib]="sample.bin"
  [vfont]="f10.bin f13.bin f16.bin"
  [vswf]="arrow test_course"
  [replay]="seed.tvr"
)
"$build/fuzz/replay_seed" "$build/seed.tvr"

mkdir -p "$build/fuzz-findings"
for loader in vilib vfont vswf replay; do
  corpus="$build/fuzz-corpus/$loader"
  mkdir -p "$corpus"
  for seed in ${seeds[$loader]}; do
    cp "$build/$seed" "$corpus/seed-$seed"
  done
  echo "Fuzzing the $loader loader for ${seconds}s"
  "$build/fuzz/fuzz_$loader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/fuzz-findings/$loader-" -print_final_stats=1 "$corpus"
done
