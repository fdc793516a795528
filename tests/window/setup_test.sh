#!/usr/bin/env bash
# F10 opens the setup screen over a game in the window, in the text mode; what it changes is
# kept; Esc closes it on the very picture it opened over. The title says how to open it until
# it has been opened. A window that loses the focus freezes the game, and says so in its title,
# until the focus comes back.
source "$(dirname "$0")/lib.sh" "$@"
export XDG_CONFIG_HOME=$SCRATCH/config
start_x
start_game --scale 2
wait_window
sleep 1
keys x x x
sleep 0.5
keys n p
sleep 1
capture_window paused.png

[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - F10 : réglages" ] ||
  fail "the title does not say how to open the settings: $(xdotool getwindowname "$WINDOW")"
keys F10
sleep 0.5
text=$(window_text 640x480+0+0)
grep -qF "Tarvel 2 - Configuration" <<<"$text" || fail "F10 did not show the setup screen: $text"
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2" ] ||
  fail "the title still says how to open the settings: $(xdotool getwindowname "$WINDOW")"
grep -qF "comme en 1998" <<<"$text" || fail "the keys are not as in 1998 by default: $text"
keys Down Return
sleep 0.5
text=$(window_text 640x480+0+0)
grep -qF "corrigées" <<<"$text" || fail "Enter did not change the keys: $text"
keys Escape
sleep 0.5
capture_window closed.png
[ "$(compare -metric AE paused.png closed.png null: 2>&1)" = 0 ] ||
  fail "the game's picture is not the same once the setup screen is closed"

echo "the game stands still while the window has lost the focus"
keys space
sleep 0.5
xdotool windowfocus "$(xwininfo -root | awk '/Window id/ {print $4}')"
sleep 0.5
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - en pause" ] ||
  fail "the title does not say that the game stands still: $(xdotool getwindowname "$WINDOW")"
capture_window away.png
sleep 2.5
capture_window still_away.png
[ "$(compare -metric AE away.png still_away.png null: 2>&1)" = 0 ] || fail "the game went on while the window was away"
xdotool windowfocus --sync "$WINDOW"
sleep 2.5
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2" ] || fail "the title still says the game stands still"
capture_window back.png
[ "$(compare -metric AE still_away.png back.png null: 2>&1)" != 0 ] || fail "the game did not go on once back"

keys Escape
sleep 1
keys space
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "Esc in the game ended tarvel2 with $GAME_STATUS: $(cat game.err)"
echo ok
