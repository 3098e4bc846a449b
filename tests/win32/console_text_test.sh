#!/usr/bin/env bash
# The programs' text on a Windows console of code page 866: what the console shows is the text the
# programs meant (a path with Cyrillic letters, characters cut apart between two writes, bytes
# that are no UTF-8 as U+FFFD), in the order written; through a pipe the bytes stay UTF-8. Wine
# gives a program a console when its output is a terminal: here the pseudo-terminal of script(1),
# whose bytes are the console's text in UTF-8.
#   console_text_test.sh WINE_RUN WRITER_EXE SCORE_EXE HOST_EXE WORK_DIR
set -euo pipefail
[ "$#" -eq 5 ] || { echo "usage: $0 WINE_RUN WRITER_EXE SCORE_EXE HOST_EXE WORK_DIR" >&2; exit 2; }
wine_run="$1" writer="$2" score="$3" host="$4" work="$5"
mkdir -p "$work"

fail() {
  echo "$1"
  exit 1
}
# same NAME EXPECTED ACTUAL
same() {
  [ "$2" = "$3" ] || fail "$(printf '%s\n--- expected:\n%s\n--- got:\n%s' "$1" "$2" "$3")"
}
# on_console PROGRAM ARGS...: what the terminal shows, without the console's cursor sequences
# (a run of blanks is a cursor move there) and carriage returns.
on_console() {
  local cmd
  cmd="$(printf '%q ' "$wine_run" "$@")"
  script -qec "$cmd" /dev/null </dev/null 2>/dev/null |
    perl -pe 's/\e\[(\d*)C/" " x ($1 || 1)/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' || true
}

shown="$(on_console "$writer")"
same "the writer on a console" "code page 866
C:\\Логи\\нет.adi
error: € €
bad � �� end
printf αβγ
last �" "$shown"

# Not a console: the bytes as written, letters cut apart and bytes that are no UTF-8 alike.
"$wine_run" "$writer" >"$work/out" 2>"$work/err"
printf 'C:\\\xD0\x9B\xD0\xBE\xD0\xB3\xD0\xB8\\\xD0\xBD\xD0\xB5\xD1\x82.adi\r\nbad \x80 \xC0\xE0 end\r\nprintf \xCE\xB1\xCE\xB2\xCE\xB3\r\nlast \xE2\x82' >"$work/out.expected"
cmp "$work/out" "$work/out.expected" || fail "the writer's stdout into a file is not its bytes"
grep -q $'^error: \xE2\x82\xAC \xE2\x82\xAC\r$' "$work/err" || fail "the writer's stderr into a file: $(od -c "$work/err")"

# The programs themselves: a path they name in a message.
shown="$(on_console "$score" 'C:\Логи\нет.adi')"
same "vondrel-score.exe on a console" 'vondrel-score: C:\Логи\нет.adi: no such file' "$shown"
shown="$(on_console "$host" --dll 'C:\Логи\нет.dll' --db 'C:\Логи\нет.db' info)"
same "vondrel-host.exe on a console" 'vondrel-host: cannot load C:\Логи\нет.dll (error 126)' "$shown"
echo "the writer, vondrel-score.exe and vondrel-host.exe on a console of code page 866: as meant"
