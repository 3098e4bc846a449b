#!/usr/bin/env bash
# vondrel-host on a log file that another program keeps locked: the host's own connect waits for
# the lock no longer than its --timeout, and the plug-in's re-score then ends in the database's
# error (its own limit), the window staying. Without the bound the connect waits for the lock.
#   host_lock_wait_test.sh WINE_RUN HOST SAMPLE_SQL WORK
set -euo pipefail
[ "$#" -eq 4 ] || { echo "usage: $0 WINE_RUN HOST SAMPLE_SQL WORK" >&2; exit 2; }
wine_run="$1" host="$2" sample="$3" work="$4"
mkdir -p "$work"
tmp="$(mktemp -d "$work/host-lock-XXXXXX")"
db="$tmp/log.db"
sqlite3 -batch -bail -cmd ".read $sample" "$db" "SELECT 1;" >/dev/null

# The lock: a sqlite3 shell that reads its statements from a fifo, holding a transaction open.
mkfifo "$tmp/in"
sqlite3 "$db" <"$tmp/in" >"$tmp/locked.out" 2>&1 &
holder=$!
exec 3>"$tmp/in"
cleanup() {
  echo "COMMIT;" >&3 || true
  exec 3>&-
  wait "$holder" || true
  rm -rf "$tmp"
}
trap cleanup EXIT
echo "BEGIN EXCLUSIVE; SELECT 'locked';" >&3
for _ in $(seq 100); do
  grep -q locked "$tmp/locked.out" 2>/dev/null && break
  sleep 0.1
done
grep -q locked "$tmp/locked.out" || { echo "the sqlite3 shell did not take the lock"; exit 1; }

start=$(date +%s%N)
out="$("$wine_run" "$host" --db "$db" --timeout 2 --dismiss-dialogs run release pump 100 2>&1)" || true
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
echo "$out"
echo "elapsed: $elapsed_ms ms"
# The connect's 2 s, the plug-in's own 5 s limit, Wine's start: far below the 100 s of the driver.
[ "$elapsed_ms" -lt 20000 ] || { echo "FAIL: the host waited $elapsed_ms ms"; exit 1; }
grep -q '^run: hwnd=0x[0-9a-fA-F]* caption=' <<<"$out" || { echo "FAIL: no window"; exit 1; }
grep -q '^dialog: .*database is locked' <<<"$out" || { echo "FAIL: no error for the lock"; exit 1; }
echo "PASS"
