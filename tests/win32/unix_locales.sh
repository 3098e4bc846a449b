#!/usr/bin/env bash
# Makes the UTF-8 Unix locales LOCALE... in FOLDER (for LOCPATH=FOLDER) unless they are there.
#   unix_locales.sh FOLDER LOCALE...      (LOCALE: ru_RU, en_US, ...)
set -euo pipefail
folder="$1"
shift
mkdir -p "$folder"
for l in "$@"; do
  [ -f "$folder/$l.UTF-8/LC_CTYPE" ] && continue
  localedef -i "$l" -f UTF-8 "$folder/$l.UTF-8" >"$folder/$l.log" 2>&1 || {
    cat "$folder/$l.log"
    exit 1
  }
done
