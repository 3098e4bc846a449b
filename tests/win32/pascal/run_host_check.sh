#!/bin/sh
# Runs the Pascal host check against the plug-in on a fresh, empty log database.
#   run_host_check.sh SQLITE3 WINE_RUN HOST_EXE PLUGIN_DLL DB_FILE
# The program's output goes through a file: Wine's helper processes that the first program of
# a session starts (services.exe, winedevice.exe, ...) inherit its standard streams and live on,
# and a caller reading a pipe (ctest) would wait for them.
set -eu
[ "$#" -eq 5 ] || { echo "usage: $0 SQLITE3 WINE_RUN HOST_EXE PLUGIN_DLL DB_FILE" >&2; exit 2; }
sqlite3="$1" wine_run="$2" exe="$3" dll="$4" db="$5"
out="$db.out"
rm -f "$db" "$out"
"$sqlite3" "$db" 'CREATE TABLE "Log"("CallSign" TEXT, "DigiBand" TEXT, "QSOMode" TEXT, "QSOReportRecived" TEXT, "DXCCPrefix" TEXT, "MainPrefix" TEXT, "Continent" TEXT, "CQZone" TEXT);'
rc=0
"$wine_run" "$exe" "$dll" "$db" </dev/null >"$out" 2>&1 || rc=$?
cat "$out"
exit "$rc"
