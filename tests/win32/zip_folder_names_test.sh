#!/usr/bin/env bash
# The release zip as a Windows user has it: unpacked into a folder whose name no ANSI code page
# holds (Greek and Cyrillic), on a Wine whose ANSI code page is 1251 and that has no Z: drive, so
# that neither the Linux files (Debian's cty.dat) nor a path that went wrong are found by luck.
# vondrel-score.exe and vondrel-host.exe score, write, import and replay logs in such folders,
# with the cty.dat beside them, and give what the native scorer gives on the same logs.
#   zip_folder_names_test.sh SOURCE_DIR BUILD_DIR WORK_DIR NATIVE_SCORE
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 SOURCE_DIR BUILD_DIR WORK_DIR NATIVE_SCORE" >&2; exit 2; }
src="$1" build="$2" work="$3" native="$4"
[ -x "$native" ] || { echo "no native scorer at $native: build the native tree first"; exit 1; }
mkdir -p "$work"
work="$(cd "$work" && pwd)"

# A Russian locale of our own (the machine need not have one): Wine takes its ANSI code page,
# 1251, from the locale's language, and with UTF-8 as the locale's charset it keeps every
# name on the Unix side.
if [ ! -f "$work/locale/ru_RU.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$work/locale"
  localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >"$work/localedef.log" 2>&1 || {
    cat "$work/localedef.log"
    exit 1
  }
fi
export LOCPATH="$work/locale" LC_ALL=ru_RU.UTF-8
export VONDREL_WINE_HOME="$work/wine"
wine_run="$src/tools/wine-run"
"$wine_run" --start
trap '"$wine_run" --stop' EXIT
prefix="$VONDREL_WINE_HOME/prefix"
rm -f "$prefix/dosdevices/z:"
drive_c="$prefix/drive_c"
[ ! -e "$prefix/dosdevices/z:" ] || { echo "the prefix still has a Z: drive"; exit 1; }
# Wine states the code page of the process's locale in the registry.
page="$(cd "$drive_c" && "$wine_run" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null |
  sed -n 's/.*ACP *REG_SZ *\([0-9]*\).*/\1/p')"
[ "$page" = 1251 ] || { echo "Wine's ANSI code page is '$page', not 1251: the locale did not take"; exit 1; }

fail() {
  echo "$1"
  exit 1
}
# same NAME EXPECTED ACTUAL
same() {
  [ "$2" = "$3" ] || fail "$(printf '%s\n--- expected:\n%s\n--- got:\n%s' "$1" "$2" "$3")"
}

# The zip, unpacked into C:\Πρόγραμμα Программа\.
"$src/tools/release" --from "$build" --out "$work/dist" >"$work/release.log" 2>&1 || {
  cat "$work/release.log"
  exit 1
}
app_folder="Πρόγραμμα Программа"
rm -rf "${drive_c:?}/$app_folder"
mkdir -p "$drive_c/$app_folder"
unzip -q "$work"/dist/*.zip -d "$drive_c/$app_folder"
app="$(cd "$drive_c/$app_folder" && echo vondrel-dx-contest-*)"
win_app="C:\\$app_folder\\$app"
score_exe="$win_app\\vondrel-score.exe"
host_exe="$win_app\\vondrel-host.exe"

# Two log folders: one the code page 1251 holds, one that no code page holds.
cyrillic="Логи" mixed="Λόγος Логи"
rm -rf "${drive_c:?}/$cyrillic" "${drive_c:?}/$mixed"
mkdir -p "$drive_c/$cyrillic" "$drive_c/$mixed"
sample="$src/examples/sample-log.adi"
cp "$sample" "$drive_c/$cyrillic/журнал.adi"
cp "$sample" "$drive_c/$mixed/ημερολόγιο журнал.adi"

# run FOLDER PROGRAM ARGS...: the Win32 program in C:\FOLDER; sets out, err, rc.
run() {
  local folder="$1"
  shift
  rc=0
  out="$(cd "$drive_c/$folder" && "$wine_run" "$@" 2>"$work/err" | tr -d '\r')" || rc=$?
  err="$(tr -d '\r' <"$work/err")"
}

# What the native scorer says of the sample log, with the file named as PATH.
ref_out="$("$native" "$sample" 2>"$work/ref_err")" || true
ref_err="$(cat "$work/ref_err")"
"$native" "$sample" --cabrillo "$work/ref.log" >/dev/null 2>&1 || true
rm -f "$work/ref.db"
"$native" import "$sample" "$work/ref.db" >/dev/null 2>&1 || true
ref_db_out="$("$native" "$work/ref.db")"

run "$cyrillic" "$score_exe" --version
[[ "$out" == *"cty.dat: $win_app\\cty.dat (file of "* ]] || fail "vondrel-score.exe --version: $out"

for folder in "$cyrillic" "$mixed"; do
  if [ "$folder" = "$cyrillic" ]; then name="журнал"; else name="ημερολόγιο журнал"; fi
  log="C:\\$folder\\$name.adi"
  # Scored by its full path: the grid, and the skipped records named by that path.
  run "$folder" "$score_exe" "$log"
  same "vondrel-score.exe $log: exit" 2 "$rc"
  same "vondrel-score.exe $log" "$ref_out" "$out"
  same "vondrel-score.exe $log: stderr" "${ref_err//"$sample"/"$log"}" "$err"
  # The Cabrillo file lands where it was asked to, with the native scorer's bytes.
  run "$folder" "$score_exe" "$log" --cabrillo "C:\\$folder\\$name.log"
  cmp -s "$drive_c/$folder/$name.log" "$work/ref.log" || fail "--cabrillo C:\\$folder\\$name.log: not the native file"
  # Imported by a name relative to the current folder: the database is made there, and scores
  # as the native import does, by the Windows scorer and by the plug-in in the host.
  run "$folder" "$score_exe" import "$name.adi" "$name.db"
  same "import $name.adi $name.db: exit" 2 "$rc"
  [ -f "$drive_c/$folder/$name.db" ] || fail "import $name.adi $name.db made no $folder/$name.db: $out"
  run "$folder" "$score_exe" "C:\\$folder\\$name.db"
  same "vondrel-score.exe C:\\$folder\\$name.db" "$ref_db_out" "$out"
  score_line="$(grep '^Score: ' <<<"$ref_db_out")"
  run "$folder" "$host_exe" --db "C:\\$folder\\$name.db" --own-prefix UR --own-continent EU run show release pump 100
  same "vondrel-host.exe --db C:\\$folder\\$name.db: exit" 0 "$rc"
  [[ "$out" == *$'\n'"show: $score_line"$'\n'* ]] || fail "vondrel-host.exe --db C:\\$folder\\$name.db: $out$err"
  run "$folder" "$host_exe" replay "$log" release pump 100
  same "vondrel-host.exe replay $log: exit" 0 "$rc"
  [[ "$out" == *$'\n'"replay $log: qsos="*$'\n'"show: $score_line"$'\n'* ]] || fail "vondrel-host.exe replay $log: $out$err"
done
# Only what was asked for is in the folders: no file made under another name.
same "files in C:\\$mixed" "$(printf '%s\n' "ημερολόγιο журнал".{adi,db,log})" "$(ls "$drive_c/$mixed")"

# A missing log is named as given, in UTF-8.
run "$cyrillic" "$score_exe" "C:\\$cyrillic\\нет.adi"
same "a missing log: exit" 1 "$rc"
same "a missing log" "vondrel-score: C:\\$cyrillic\\нет.adi: no such file" "$err"

# Without the cty.dat beside them, the programs say so in Windows' terms, with no Linux advice.
mv "$drive_c/$app_folder/$app/cty.dat" "$work/cty.dat.away"
run "$cyrillic" "$score_exe" "C:\\$cyrillic\\журнал.adi"
score_rc="$rc" score_err="$err"
run "$cyrillic" "$host_exe" replay "C:\\$cyrillic\\журнал.adi"
mv "$work/cty.dat.away" "$drive_c/$app_folder/$app/cty.dat"
for e in "vondrel-score:$score_rc:$score_err" "vondrel-host:$rc:$err"; do
  [[ "$e" == *":1:"*"no cty.dat beside the program ($win_app\\cty.dat)"* ]] || fail "no cty.dat: $e"
  [[ "$e" != *Debian* && "$e" != *hamradio* && "$e" != */usr/* ]] || fail "no cty.dat, with Linux advice: $e"
done
echo "the zip in C:\\$app_folder and logs in C:\\$cyrillic and C:\\$mixed: as native"
