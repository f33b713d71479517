#!/usr/bin/env bash
# make_targets_test.sh -- the Makefile's front door on a built tree: quiet when there is nothing to build, and an install that uninstall takes away without leaving the folders it made.
#
# Usage: make_targets_test.sh BUILD_DIR SOURCE_DIR
# Needs no root; the prefixes and records lie in one temporary folder, removed at the end.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-make-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
run_make() { make -C "$source" BUILD="$build" JOBS=2 INSTALLED="$work/record" "$@"; }

# Nothing to build: nothing said (make -C itself names the folder it enters
# once, as GNU make always does for -C, and no more).
out=$(run_make build 2>&1) || fail "make build failed: $out"
noise=$(grep -v "^make: \(Entering\|Leaving\) directory '$source'$" <<<"$out" || true)
[[ -z $noise ]] || fail "a build with nothing to do printed:
$noise"

# A prefix with a folder of its own already there, and one that does not exist yet.
mkdir -p "$work/old/share/applications" "$work/old/share/kept"
touch "$work/old/share/kept/theirs"
for prefix in "$work/old" "$work/new/deep"; do
  run_make install PREFIX="$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
  [[ -x $prefix/bin/tolvane ]] || fail "$prefix: nothing installed"
  run_make uninstall >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log" >&2; exit 1; }
  left=$(find "$prefix" -mindepth 1 2>/dev/null | LC_ALL=C sort || true)
  if [[ $prefix == "$work/old" ]]; then
    want=$(printf '%s\n' "$prefix/share" "$prefix/share/applications" "$prefix/share/kept" "$prefix/share/kept/theirs")
    [[ $left == "$want" ]] || fail "$prefix: uninstall left
$left
where the folders that were there before are all that should stay"
  else
    [[ ! -e $work/new ]] || fail "uninstall left $(find "$work/new" | tr '\n' ' '), folders the install made"
  fi
  [[ ! -e $work/record-files.txt && ! -e $work/record-folders.txt ]] || fail "uninstall kept its records"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures make checks failed" >&2
  exit 1
fi
echo "make build with nothing to do: quiet; make install then uninstall: nothing left of it"
