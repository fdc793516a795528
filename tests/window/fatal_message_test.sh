#!/usr/bin/env bash
# A picture that cannot be shown ends tarvel2 in the text mode with its message on standard
# output and status 1. Started without a terminal (from a desktop), the message also comes up
# in a box, which waits for the player; with a terminal, the text screen shows it and no box
# holds the program up.
source "$(dirname "$0")/lib.sh" "$@"
command -v script >/dev/null || skip "script (util-linux) is not installed"
start_x

echo "without a terminal: a box, which Return closes"
rm data/korlogo.pcx
start_game
box=""
for _ in $(seq 100); do
  # The box is a window of that name that no process claims (the game's own is hidden). Its
  # name is UTF-8, which xdotool's search by name does not read: every window is looked at.
  for candidate in $(xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null); do
    [ "$(xdotool getwindowname "$candidate" 2>/dev/null)" = "Tarvel 2" ] || continue
    xdotool getwindowpid "$candidate" >/dev/null 2>&1 || box=$candidate
  done
  [ -n "$box" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 ended without a box: status $(wait "$GAME_PID"; echo $?), $(cat game.err)"
  sleep 0.1
done
[ -n "$box" ] || fail "no message box within 10 s"
grep -qxF "Impossible d'ouvrir le fichier data/korlogo.pcx " game.out || fail "the message is not on standard output: $(cat game.out)"
[ -z "$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null)" ] || fail "the game's window still shows beside the box"
sleep 0.5
kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 did not wait for the box to be closed"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_game 50
[ "$GAME_STATUS" = 1 ] || fail "the status after the box is $GAME_STATUS"
for window in $(xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null); do
  [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "Tarvel 2" ] || fail "a window is left on the desktop"
done
! grep -q '^tarvel2 stats: ' game.err || fail "figures were told without TARVEL2_STATS"

echo "with a terminal: the text screen, no box"
cp -r "$SOURCE_DIR/data/korlogo.pcx" data/ 2>/dev/null || "$ARTWORK" data >/dev/null
printf 'not a picture' >data/present.pcx
setsid script -qfec "$TARVEL2" terminal.txt </dev/null >/dev/null 2>game.err &
GAME_PID=$!
wait_window
keys space
wait_game 100
[ "$GAME_STATUS" = 1 ] || fail "with a terminal the status is $GAME_STATUS: $(cat game.err)"
grep -qF "data/present.pcx n'est pas une PCX." <(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' terminal.txt) ||
  fail "the terminal never showed the message"
echo ok
