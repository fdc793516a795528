#!/usr/bin/env bash
# Recorded sessions replayed through tarvel2-headless: every dump, the standard output, the
# exit status and highscor.dat must come out byte for byte as they were recorded, so that a
# change under the game (the machine, the backends) cannot change what a player sees.
# usage: sessions_test.sh HEADLESS_BINARY SOURCE_DIR [--record]
set -euo pipefail
headless=$(realpath "$1")
top=$(cd "$2" && pwd)
here=$top/tests/sessions
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# session name, then how its directory starts: "new" (no highscor.dat) or "zeros" (a table of
# ten empty entries, so that any score takes a place and the name entry shows).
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
  status=0
  (cd "$dir" && "$headless" --hundredths 42 "$here/$name.script" >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$dir/status"
  rm -r "$dir/data"
done
(cd "$work/runs" && find . -type f | sort | xargs sha256sum) >"$work/actual.sha256"
if [ "${3:-}" = --record ]; then
  cp "$work/actual.sha256" "$here/expected.sha256"
  echo "recorded $(wc -l <"$here/expected.sha256") files"
  exit 0
fi
diff -u "$here/expected.sha256" "$work/actual.sha256"
