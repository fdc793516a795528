#!/usr/bin/env bash
# Every way the program can be ended from outside puts the terminal back as it was found
# (the settings as stty shows them, the cursor shown, lines wrapping again): Ctrl+C (SIGINT)
# with 130 and SIGTERM with 143, leaving no half-written high-score file; any other signal
# that ends a program with that signal's own status; a closed pipe on the standard output; and
# the X server going away under the game, with a message and a status other than 0.
source "$(dirname "$0")/lib.sh" "$@"
command -v script >/dev/null || skip "script (util-linux) is not installed"
start_x

# tarvel2 under script in a terminal of its own, with stty's view of the terminal before and
# after it; its status lands in status.txt. RUN is the shell line that starts it, $0 in it,
# with the signals' default actions that a shell's background job would not have.
start_in_terminal() {
  rm -f terminal.txt before.txt after.txt status.txt game.err
  local run=${1:-'env --default-signal "$0" 2>game.err'}
  local shell="ulimit -c 0; stty -a >before.txt; $run; echo \${PIPESTATUS[0]} >status.txt; stty -a >after.txt"
  setsid script -qfec "bash -c '$shell' '$TARVEL2'" terminal.txt </dev/null >/dev/null 2>script.err &
  GAME_PID=$!
}

terminal_put_back() {
  local case=$1
  wait_game 100
  [ -s after.txt ] || fail "$case: the shell never ran again: $(cat script.err)"
  diff before.txt after.txt >&2 || fail "$case: the terminal's settings changed"
  local screen rest
  screen=$(cat -v terminal.txt)
  # The cursor was hidden and wrapping turned off if the program drew on the terminal.
  if [[ $screen == *'^[[?25l'* ]]; then
    rest=${screen##*'^[[?25l'}
    [[ $rest == *'^[[0m^[[?7h^[[?25h'* ]] || fail "$case: the cursor is hidden or lines do not wrap: ${rest: -80}"
  fi
  STATUS=$(cat status.txt)
}

for signal in INT:130 TERM:143 HUP:129 QUIT:131 USR1:138 USR2:140 PIPE:141 ALRM:142 VTALRM:154 PROF:155 \
              XCPU:152 XFSZ:153; do
  name=${signal%:*} expected=${signal#*:}
  start_in_terminal
  wait_window
  sleep 0.5
  kill -s "$name" "$(xdotool getwindowpid "$WINDOW")"
  terminal_put_back "SIG$name"
  [ "$STATUS" = "$expected" ] || fail "SIG$name ended tarvel2 with $STATUS instead of $expected"
  ls highscor.dat.new* >/dev/null 2>&1 && fail "SIG$name left a high-score file half written"
  echo "SIG$name: $STATUS"
done

echo "the standard output into a pipe that was closed"
start_in_terminal '{ sleep 0.5; exec env --default-signal "$0" 2>game.err; } | true'
terminal_put_back "a closed pipe"
[ "$STATUS" = 141 ] || fail "a closed pipe ended tarvel2 with $STATUS instead of 141"

echo "the X server stopped under the game"
start_in_terminal
wait_window
sleep 0.5
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null
XVFB_PID=""
terminal_put_back "the X server stopped"
[ "$STATUS" != 0 ] || fail "the game ended with 0 when its display went away"
grep -q "^tarvel2: the connection to the display $DISPLAY was lost" game.err ||
  fail "the end is not explained: $(cat game.err)"
echo "ok: $STATUS"
