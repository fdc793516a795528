#!/usr/bin/env bash
# A quick click (the pointer moved, the button down and up at once, as xdotool or a
# touchpad's tap sends them) on "Nouvelle partie" starts a game.
source "$(dirname "$0")/lib.sh" "$@"
start_x
start_game --scale 3 --record session.txt
wait_window
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1.5
screenshot
menu=$SHOT
# "Nouvelle partie" is the band of rows 80 to 95; at 960x720 a row is 3.6 pixels high.
xdotool mousemove --window "$WINDOW" 600 316 click 1
sleep 1.5
screenshot
cmp -s "$menu" "$SHOT" && fail "the quick click did not start a game"
keys Escape
sleep 1
xdotool click 1
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "tarvel2 ended with $GAME_STATUS: $(cat game.err)"
# Pressed and released at once, the button reaches the game a millisecond or so after the
# pointer's move, and is let go a few milliseconds later at most: a click no longer than that.
press=$(grep -v '^begin$' session.txt | grep -A2 '^mouse [0-9]* 8[0-9] 1$' | tr '\n' ' ')
[[ "$press" =~ ^mouse\ [0-9]+\ 8[0-9]\ 1\ (wait\ ([1-9]|1[0-9])\ )?mouse\ [0-9]+\ 8[0-9]\ 0 ]] ||
  fail "the click did not reach the game as a quick press and release: $press"
echo ok
