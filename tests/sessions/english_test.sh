#!/usr/bin/env bash
# The recorded sessions' scripts played again with `set language=en`: their screens at every
# dump (the pictures, from data/en/ where there is an English one, and the console's characters
# and colours), the standard output and the exit status must come out as recorded in
# english.sha256.
# usage: english_test.sh HEADLESS_BINARY SOURCE_DIR [--record]
set -euo pipefail
headless=$(realpath "$1")
top=$(cd "$2" && pwd)
here=$top/tests/sessions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# session name, then how its directory starts, as in sessions_test.sh.
sessions=(
  "intro_and_menu new"
  "game_to_its_end zeros"
)
for entry in "${sessions[@]}"; do
  read -r name start <<<"$entry"
  dir=$work/runs/$name
  mkdir -p "$dir"
  cp -r "$top/data" "$dir/data"
  [ "$start" = zeros ] && head -c 200 /dev/zero >"$dir/highscor.dat"
  { echo "set language=en"; cat "$here/$name.script"; } >"$work/$name.script"
  status=0
  (cd "$dir" && "$headless" --hundredths 42 "$work/$name.script" >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$dir/status"
  rm -r "$dir/data"
  rm -f "$dir/highscor.dat"
done
(cd "$work/runs" && find . -type f | sort | xargs sha256sum) >"$work/actual.sha256"
if [ "${3:-}" = --record ]; then
  cp "$work/actual.sha256" "$here/english.sha256"
  echo "recorded $(wc -l <"$here/english.sha256") files"
  exit 0
fi
diff -u "$here/english.sha256" "$work/actual.sha256"
