#!/usr/bin/env bash
# save-kills.sh -- kills a process that saves the game in a tight loop, TRIALS times at random moments, and checks the saved file each time.
#
#   tools/save-kills.sh [TRIALS] [BUILD_DIR]
#
# CI runs 200 trials as part of the unit tests; this runs more (1000 by
# default) from an already built BUILD_DIR (build by default).
set -euo pipefail
trials=${1:-1000}
build=${2:-build}
TOLVANE_SAVE_KILL_TRIALS=$trials exec "$build/tolvane_tests" --gtest_filter='SavesUnderKill.*'
