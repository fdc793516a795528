#!/usr/bin/env bash
# Closing the window ends the program as the quit action does: the credits, status 0. The
# text screens are mirrored on the terminal that started it, the standard output lands in
# them, and the terminal is put back at the end.
source "$(dirname "$0")/lib.sh" "$@"
command -v script >/dev/null || skip "script (util-linux) is not installed"
start_x
# script gives tarvel2 a terminal of its own, which it takes as its controlling terminal.
setsid script -qfec "$TARVEL2 --scale 2 --square-pixels --record session.txt" terminal.txt \
  </dev/null >/dev/null 2>game.err &
GAME_PID=$!
wait_window
sleep 1

echo "square pixels at twice the size"
[ "$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}')" = 640x400 ] ||
  fail "--scale 2 --square-pixels did not open a 640x400 window"
window_shows_surface logo.png 640x400+0+0 || fail "the first picture in the window is not the surface"

"$CLOSE_WINDOW" "$WINDOW"
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 with $GAME_STATUS: $(cat game.err)"

screen=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' terminal.txt)
for text in "TARVEL 2 Version ßeta 0.92 (04/07/98)" "┌ Co-processor detected" "Chargement des Textures" \
            "a l'adresse suivante"; do
  grep -qF "$text" <<<"$screen" || fail "the terminal never showed: $text"
done
# The credits are the last screen: the cursor shows again below them, on row 14.
tail -c 200 terminal.txt | grep -qF $'\x1b[0m\x1b[?7h\x1b[?25h\x1b[14;1H' ||
  fail "the terminal was not put back: $(tail -c 120 terminal.txt | cat -v)"
tail -n 1 session.txt | grep -qx "# the window was closed here" ||
  fail "the recorded session does not say that the window was closed: $(tail -n 1 session.txt)"
echo ok
