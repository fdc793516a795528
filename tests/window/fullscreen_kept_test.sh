#!/usr/bin/env bash
# The window as the player leaves it is kept in the settings file, its other lines and its
# comment as they were: the full screen that F11 gave, and a window sized by hand as the whole
# multiple of 320x240 nearest to it. (Without a window manager the X server shows no full
# screen: the window keeps its size, and the game knows it as full screen all the same.)
source "$(dirname "$0")/lib.sh" "$@"
start_x
mkdir -p "$(dirname "$SETTINGS")"
printf '# my settings, by hand\nscale = 2\n' >"$SETTINGS"

echo "F11, then the window closed: the file says fullscreen = yes"
start_game
wait_window
keys F11
sleep 0.3
"$CLOSE_WINDOW" "$WINDOW"
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 with $GAME_STATUS: $(cat game.err)"
expected=$(printf '# my settings, by hand\nscale = 2\nfullscreen = yes')
[ "$(cat "$SETTINGS")" = "$expected" ] || fail "after F11 the settings file holds [$(cat "$SETTINGS")]"
[ ! -s game.err ] || fail "tarvel2 said: $(cat game.err)"

echo "out of the full screen and sized by hand: the file says the scale nearest to it"
start_game
wait_window
keys F11
sleep 0.3
xdotool windowsize --sync "$WINDOW" 1000 700
sleep 0.5
"$CLOSE_WINDOW" "$WINDOW"
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 with $GAME_STATUS: $(cat game.err)"
expected=$(printf '# my settings, by hand\nscale = 3\nfullscreen = no')
[ "$(cat "$SETTINGS")" = "$expected" ] || fail "the sized window left the settings file holding [$(cat "$SETTINGS")]"
echo ok
