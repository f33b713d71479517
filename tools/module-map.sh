#!/usr/bin/env bash
# module-map.sh -- prints the README's module map from the one-line comment that opens each source file.
# A module is a .h/.cpp pair (or a lone file); the header's line speaks for the pair.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files 'src/*.h' 'src/*.cpp' 'tools/*.h' 'tools/*.cpp' | sort | while read -r f; do
  base=${f%.*}
  [[ $f == *.cpp && -f $base.h ]] && continue
  line=$(head -1 "$f" | sed -E 's#^// *[^ ]+ -- ##')
  echo "- \`$base\`: $line"
done
