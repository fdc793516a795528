#!/usr/bin/env bash
# F12 never writes through a link: a link named tarvel2-shot-001.png that leads nowhere is
# left as it is, its target is not made, and the screenshot takes the next name.
source "$(dirname "$0")/lib.sh" "$@"
start_x
mkdir elsewhere
ln -s "$SCRATCH/elsewhere/victim.png" tarvel2-shot-001.png
start_game
wait_window
sleep 1
SHOTS=1  # the next one is 002
screenshot
[ -L tarvel2-shot-001.png ] && [ ! -e tarvel2-shot-001.png ] || fail "the dangling link was replaced or written through"
[ ! -e elsewhere/victim.png ] || fail "the link's target was made"
[ "$(identify -format %wx%h tarvel2-shot-002.png)" = 320x200 ] || fail "tarvel2-shot-002.png is not a screenshot"
"$CLOSE_WINDOW" "$WINDOW"
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 with $GAME_STATUS: $(cat game.err)"
echo ok
