#!/usr/bin/env bash
# A window resized far beyond any display (32768x32769, more pixels than SDL can count) is
# brought back to the display's size; the game goes on in it and ends as always.
source "$(dirname "$0")/lib.sh" "$@"
start_x
start_game
wait_window
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1

xdotool windowsize "$WINDOW" 32768 32769
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 did not survive the resize: $(tail -5 game.err)"
size=$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}')
[ "$size" = 1280x1024 ] || fail "the window was left at $size instead of the display's 1280x1024"

echo "a game in the large window"
keys n
sleep 1.5
keys Left Up Down Down
# The pause stands still: 1280x1024 shows its 4:3 picture as 1280x960 between bars of 32 rows.
keys p
sleep 0.8
xdotool windowmove --sync "$WINDOW" 0 0  # all of it on the screen, for the capture
window_shows_surface pause.png 1280x960+0+32 || fail "the window does not show the pause"
keys p
sleep 0.3
keys Escape
sleep 1
xdotool click 1
wait_game
[ "$GAME_STATUS" = 0 ] || fail "the game ended with $GAME_STATUS: $(tail -5 game.err)"
echo ok
