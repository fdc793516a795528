#!/usr/bin/env bash
# Makes the README's screenshots with tarvel2-headless: the title, the menu, a game and the
# high-score table, shown at 4:3 as a VGA monitor showed them.
# usage: tools/readme_screenshots.sh HEADLESS_BINARY
set -euo pipefail
headless=$1
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$top/data" "$work/data"
cd "$work"
"$headless" --hundredths 7 - >/dev/null <<'SCRIPT'
wait 9000
dump title
key space
wait 9000
key space space
wait 1000
dump menu
key n
wait 1500
key left left left down down down down down down down down down down down down down down down down
wait 2500
key right right up down down down down down down down down down down down down down down down down
wait 2500
key right right right right right up up down down down down down down down down down down down down down down down
wait 2500
key left left left left left left down down down down down down down down down down down down down down down down
wait 3000
key right right right right down down down down down down down down down down down down down down down down down
wait 1200
dump game
key esc
SCRIPT
"$headless" --hundredths 7 - >/dev/null <<'SCRIPT'
wait 20000
key h
wait 1000
dump table
key space
wait 500
key q
SCRIPT
for shot in title menu game table; do
  convert "$shot.png" -scale 200%x240% "$top/docs/$shot.png"
done
echo "screenshots written to docs/"
