#!/usr/bin/env bash
# The release zip packed from this build tree: exactly the expected files under one folder named
# after the version, the binaries the very ones built here, the texts the very ones of the tree.
#   release_zip_test.sh SOURCE_DIR BUILD_DIR OUT_DIR VERSION
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR OUT_DIR VERSION" >&2; exit 2; }
src="$1" build="$2" out="$3" version="$4"
name="vondrel-dx-contest-$version-win32"
zip="$out/$name.zip"

rm -rf "$out"
"$src/tools/release" --from "$build" --out "$out" >"$out.log" 2>&1 || { cat "$out.log"; exit 1; }
[ -f "$zip" ] || { echo "no $zip"; cat "$out.log"; exit 1; }

expected="$(LC_ALL=C sort <<EOF_LIST
$name/CHANGELOG.md
$name/LICENSE
$name/Plugins/Vondrel.DOM
$name/Plugins/Vondrel.DOM.txt
$name/README-host.txt
$name/VondrelDXContest.dll
$name/include/vondrel_plugin.h
$name/pascal/VondrelPlugin.pas
$name/vondrel-host.exe
$name/vondrel-score.exe
EOF_LIST
)"
actual="$(unzip -Z1 "$zip" | LC_ALL=C sort)"
if [ "$actual" != "$expected" ]; then
  echo "the zip holds:"; echo "$actual"; echo "expected:"; echo "$expected"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

same() {
  unzip -p "$zip" "$name/$1" | cmp -s - "$2" || { echo "$1 in the zip is not $2"; exit 1; }
}
same VondrelDXContest.dll "$build/VondrelDXContest.dll"
same vondrel-score.exe "$build/vondrel-score.exe"
same vondrel-host.exe "$build/vondrel-host.exe"
same Plugins/Vondrel.DOM "$src/examples/Plugins/Vondrel.DOM"
same include/vondrel_plugin.h "$src/include/vondrel_plugin.h"
same pascal/VondrelPlugin.pas "$src/pascal/VondrelPlugin.pas"
same README-host.txt "$src/README-host.txt"

# The listing names every file, and a second packing gives the same bytes.
for f in $expected; do grep -qF "$f" "$out.log" || { echo "the listing lacks $f"; cat "$out.log"; exit 1; }; done
first="$(sha256sum <"$zip")"
"$src/tools/release" --from "$build" --out "$out" >/dev/null 2>&1
[ "$(sha256sum <"$zip")" = "$first" ] || { echo "packing twice gave two different zips"; exit 1; }
echo "$zip: $(stat -c %s "$zip") bytes, $(echo "$expected" | wc -l) files"
