#!/usr/bin/env bash
# Recorded sessions replayed through tarvel2-headless: every dump, the standard output, the
# exit status and highscor.dat must come out byte for byte as they were recorded, so that a
# change under the game (the machine, the hosts) cannot change what a player sees. With
# --english the same scripts are played with `set language=en` and checked against
# english.sha256: the English texts, and the pictures of data/en/ where there are English ones.
# usage: sessions_test.sh HEADLESS_BINARY SOURCE_DIR [--english] [--record]
set -euo pipefail
headless=$(realpath "$1")
top=$(cd "$2" && pwd)
here=$top/tests/sessions
english=false record=false
for option in "${@:3}"; do
  case $option in
    --english) english=true ;;
    --record) record=true ;;
    *) echo "unknown option $option" >&2; exit 2 ;;
  esac
done
expected=$here/expected.sha256
$english && expected=$here/english.sha256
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
  script=$here/$name.script
  if $english; then
    script=$work/$name.script
    { echo "set language=en"; cat "$here/$name.script"; } >"$script"
  fi
  status=0
  (cd "$dir" && "$headless" --hundredths 42 "$script" >stdout.txt 2>stderr.txt) || status=$?
  echo "$status" >"$dir/status"
  rm -r "$dir/data"
done
(cd "$work/runs" && find . -type f | sort | xargs sha256sum) >"$work/actual.sha256"
if $record; then
  cp "$work/actual.sha256" "$expected"
  echo "recorded $(wc -l <"$expected") files"
  exit 0
fi
diff -u "$expected" "$work/actual.sha256"
