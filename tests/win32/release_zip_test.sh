#!/usr/bin/env bash
# The release zip packed from this build tree: exactly the expected files under one folder named
# after the version, the binaries and the country file the very ones built here, the texts the
# very ones of the tree with Windows line ends, cty.dat with its own date.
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
$name/README-score.txt
$name/VondrelDXContest.dll
$name/cty.dat
$name/cty.dat.txt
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
same cty.dat "$build/cty.dat"
# Every .txt file: the tree's text, each of its lines ended by CR LF.
txt_source() {
  case "$1" in
    cty.dat.txt) echo "$build/$1" ;;
    Plugins/*) echo "$src/examples/$1" ;;
    *) echo "$src/$1" ;;
  esac
}
while read -r entry; do
  f="${entry#"$name/"}" && from="$(txt_source "$f")"
  unzip -p "$zip" "$entry" >"$out.txt"
  if ! cmp -s <(tr -d '\r' <"$out.txt") <(tr -d '\r' <"$from") || grep -qv $'\r$' "$out.txt"; then
    echo "$f in the zip is not $from with CR LF line ends"
    exit 1
  fi
done < <(grep '\.txt$' <<<"$expected")
# cty.dat keeps its own date (the programs show it); the rest is dated to the last commit.
[ "$(unzip -Z -T "$zip" "$name/cty.dat" | awk '{print $7}' | cut -c1-8)" = "$(TZ=UTC date -r "$build/cty.dat" +%Y%m%d)" ] ||
  { echo "cty.dat in the zip is not dated as $build/cty.dat"; unzip -Z -T "$zip" "$name/cty.dat"; exit 1; }

# The listing names every file, and a second packing gives the same bytes.
for f in $expected; do grep -qF "$f" "$out.log" || { echo "the listing lacks $f"; cat "$out.log"; exit 1; }; done
first="$(sha256sum <"$zip")"
"$src/tools/release" --from "$build" --out "$out" >/dev/null 2>&1
[ "$(sha256sum <"$zip")" = "$first" ] || { echo "packing twice gave two different zips"; exit 1; }
echo "$zip: $(stat -c %s "$zip") bytes, $(echo "$expected" | wc -l) files"
