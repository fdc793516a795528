#!/usr/bin/env bash
# What the window shows around the game: the application icon, a first window within the
# screen whatever --scale asks (and the word that it was cut), and the title naming a
# screenshot for two seconds after F12.
source "$(dirname "$0")/lib.sh" "$@"
command -v xprop >/dev/null || skip "xprop is not installed (make test-deps installs it)"
start_x
start_game --scale 5
wait_window

echo "--scale 5 on a 1280x1024 screen opens at 4 times, and says so"
geometry=$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}')
[ "$geometry" = 1280x960 ] || fail "the first window is $geometry, not four times 320x240"
grep -qx "tarvel2: --scale 5 does not fit the screen: the window opens at 4 times" game.err ||
  fail "no word of the cut scale on standard error: $(cat game.err)"

echo "the window has the application icon"
xprop -id "$WINDOW" _NET_WM_ICON | grep -q "Icon (64 x 64)" ||
  fail "no 64x64 icon: $(xprop -id "$WINDOW" _NET_WM_ICON | head -c 200)"

echo "F12: the title names the file, then goes back"
title() { xdotool getwindowname "$WINDOW"; }
keys F12
saved="Tarvel 2 - tarvel2-shot-001.png saved"
for _ in $(seq 50); do [ "$(title)" = "$saved" ] && break; sleep 0.1; done
[ "$(title)" = "$saved" ] || fail "after F12 the title is [$(title)]"
[ -s tarvel2-shot-001.png ] || fail "the title names a file F12 did not write"
sleep 1
[ "$(title)" = "$saved" ] || fail "the title went back within a second: [$(title)]"
# Back to the game's name, which still says how to open the settings.
for _ in $(seq 50); do [ "$(title)" = "Tarvel 2 - F10 : réglages" ] && break; sleep 0.1; done
[ "$(title)" = "Tarvel 2 - F10 : réglages" ] || fail "the title did not go back: [$(title)]"
keys F12
for _ in $(seq 50); do [ "$(title)" = "Tarvel 2 - tarvel2-shot-002.png saved" ] && break; sleep 0.1; done
[ "$(title)" = "Tarvel 2 - tarvel2-shot-002.png saved" ] || fail "the second F12 gave the title [$(title)]"
echo "ok"
