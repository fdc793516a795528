#!/usr/bin/env bash
# Ctrl+C in the terminal (SIGINT) ends the program with 130, SIGTERM with 143; either way the
# terminal is put back and no half-written high-score file stays behind.
source "$(dirname "$0")/lib.sh" "$@"
command -v script >/dev/null || skip "script (util-linux) is not installed"
start_x
for signal in INT:130 TERM:143; do
  name=${signal%:*} expected=${signal#*:}
  rm -f terminal.txt
  setsid script -qfec "$TARVEL2" terminal.txt </dev/null >/dev/null 2>game.err &
  GAME_PID=$!
  wait_window
  sleep 0.5
  kill -s "$name" "$(xdotool getwindowpid "$WINDOW")"
  wait_game 50
  [ "$GAME_STATUS" = "$expected" ] || fail "SIG$name ended tarvel2 with $GAME_STATUS instead of $expected"
  tail -c 200 terminal.txt | grep -qF $'\x1b[0m\x1b[?7h\x1b[?25h' || fail "SIG$name left the terminal as it was"
  ls highscor.dat.new >/dev/null 2>&1 && fail "SIG$name left highscor.dat.new"
  echo "SIG$name: $GAME_STATUS"
done
echo ok
