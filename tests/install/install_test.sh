#!/usr/bin/env bash
# install_test.sh -- installs the built game into a temporary prefix, checks what landed where, and runs it from there.
#
# Usage: install_test.sh BUILD_DIR SOURCE_DIR DATA_FILE...
# Needs no root; everything it makes lies in one temporary folder, removed at the end.
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
shift 2
data_files=()
for f in "$@"; do data_files+=("$(realpath "$f")"); done

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; exit 1; }

# What an install leaves, and where.
[[ -x $prefix/bin/tolvane ]] || fail "no executable bin/tolvane"
for f in share/applications/tolvane.desktop share/metainfo/tolvane.metainfo.xml share/man/man6/tolvane.6; do
  [[ -f $prefix/$f ]] || fail "no $f"
done
has_icon=0
for f in "${data_files[@]}"; do
  name=$(basename "$f")
  [[ $name == tolvane.png ]] && has_icon=1
  cmp -s "$f" "$prefix/share/tolvane/$name" || fail "data file $name is not installed as built"
done
installed_count=$(find "$prefix/share/tolvane" -type f | wc -l)
[[ $installed_count -eq ${#data_files[@]} ]] || fail "share/tolvane holds $installed_count files, the build ${#data_files[@]}"
icons=$(find "$prefix" -path '*/icons/hicolor/*/apps/tolvane.png' | wc -l)
[[ $icons -eq $has_icon ]] || fail "$icons icons in the hicolor theme, expected $has_icon"

# The installed binary finds its data beside bin/, from any working folder.
cd "$work"
help=$("$prefix/bin/tolvane" --help)
grep -qF "data files: $prefix/share/tolvane/" <<<"$help" || fail "--help does not name the installed data folder: $help"
help=$("$prefix/bin/tolvane" --help --data "$work/elsewhere")
grep -qF "data files: $work/elsewhere" <<<"$help" || fail "--data does not win over the installed folder"

# A headless run from the prefix: a 256 x 256 picture of the title screen.
printf '100 screenshot %s\n200 quit\n' "$work/title.png" >"$work/script.txt"
"$prefix/bin/tolvane" --headless --script "$work/script.txt" --size 256x256 --scale 1 --save-dir "$work/save" ||
  fail "the installed game's headless run ended with status $?"
[[ -s $work/title.png ]] || fail "the headless run left no screenshot"

# The icon rule, on a real PNG of a hicolor size (the screenshot), into a
# staging folder as a packager would install: DESTDIR before the prefix.
if [[ -s $work/title.png ]]; then
  DESTDIR=$work/stage cmake -DTOLVANE_ICON="$work/title.png" -DCMAKE_INSTALL_PREFIX=/usr \
    -P "$source/cmake/install_icon.cmake" >/dev/null || fail "the icon rule failed"
  cmp -s "$work/title.png" "$work/stage/usr/share/icons/hicolor/256x256/apps/tolvane.png" ||
    fail "the icon rule did not install a 256 x 256 PNG as hicolor/256x256/apps/tolvane.png under DESTDIR"
  printf 'not a picture at all, but long enough' >"$work/bad.png"
  if cmake -DTOLVANE_ICON="$work/bad.png" -DCMAKE_INSTALL_PREFIX="$work/bad" -P "$source/cmake/install_icon.cmake" \
    >/dev/null 2>&1; then
    fail "the icon rule took a file that is not a PNG"
  fi
fi

# The whole install honours DESTDIR too.
DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
[[ -x $work/stage/usr/bin/tolvane && -f $work/stage/usr/share/man/man6/tolvane.6 ]] || fail "DESTDIR was not honoured"

if [[ $failures -ne 0 ]]; then
  echo "$failures install checks failed" >&2
  exit 1
fi
echo "install into $prefix: binary, ${#data_files[@]} data files, desktop entry, metainfo, man page, icon rule: all in place"
