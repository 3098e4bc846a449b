#!/usr/bin/env bash
# vondrel-host --odbc to a PostgreSQL server that does not answer (its processes stopped): the
# host's own connect gives up by its --timeout with the driver's error, instead of waiting for as
# long as the server stays silent.
#   host_pg_silent_test.sh WINE_RUN HOST PG_SERVER WORK
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 WINE_RUN HOST PG_SERVER WORK" >&2; exit 2; }
wine_run="$1" host="$2" pg_server="$3" work="$4"
mkdir -p "$work"
state="$work/pg-silent-$$"
"$pg_server" start "$state"
dir="$(cat "$state/server-dir")"
postmaster="$(head -1 "$dir/data/postmaster.pid")"
signal_server() {
  local pids
  pids="$(ps -o pid= --ppid "$postmaster" || true)"
  # shellcheck disable=SC2086 # one pid a word
  kill "-$1" "$postmaster" $pids 2>/dev/null || true
}
cleanup() {
  signal_server CONT
  "$pg_server" stop "$state"
}
trap cleanup EXIT

signal_server STOP
start=$(date +%s%N)
status=0
out="$("$wine_run" "$host" --odbc "Driver={PostgreSQL ANSI};Servername=$dir;Port=5432;Database=postgres;UID=vdx;" \
  --timeout 2 --dismiss-dialogs run release pump 100 2>&1)" || status=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
echo "$out"
echo "status: $status, elapsed: $elapsed_ms ms"
# Loose: Wine starting on a loaded machine; without the bound the host waits without end.
[ "$elapsed_ms" -lt 30000 ] || { echo "FAIL: the host waited $elapsed_ms ms"; exit 1; }
[ "$status" -eq 1 ] || { echo "FAIL: exit status $status"; exit 1; }
grep -q 'cannot connect: .*timeout expired' <<<"$out" || { echo "FAIL: not the driver's login timeout"; exit 1; }
echo "PASS"
