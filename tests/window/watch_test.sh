#!/usr/bin/env bash
# tarvel2 --play: a recorded session watched in the window. The run to the game goes at once,
# + and - change the speed that the title tells, the end stays on the last picture, which is
# the headless runner's at the replay's end, Home starts it again and Esc ends it at once; the
# player's score file, settings and replays are left as they were, and nothing is recorded.
source "$(dirname "$0")/lib.sh" "$@"
start_x

echo "a session recorded: a game with moves, a screenshot and a drop, left paused"
start_game --record session.txt
wait_window
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1.5
keys n
sleep 1.5
# The replay's screenshot was the session's: watching takes none.
screenshot
keys Left Left Up Right Down Down Down Up Down Down Down Down Down Down Down Down Down Down Down Down
sleep 1
keys p
sleep 0.8
"$CLOSE_WINDOW" "$WINDOW"
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 with $GAME_STATUS: $(cat game.err)"
grep -q '^begin$' session.txt || fail "the session has no game: $(cat session.txt)"
grep -q '^dump tarvel2-shot-001$' session.txt || fail "the session has no screenshot: $(cat session.txt)"

echo "the replay's last picture, headless"
mkdir replay && cp -r data replay/
(cd replay && "$HEADLESS" --out . ../session.txt >out.txt 2>err.txt)
status=$?
# The replay ends on a program that waits for a key that never comes.
[ "$status" = 125 ] || fail "the headless replay ended with $status: $(cat replay/err.txt)"

# The player's files, which watching must leave alone: a score file and settings of the
# player's own, which the replay must not take.
printf 'not the replay%186s' '' >highscor.dat
mkdir -p captures replays "$(dirname "$SETTINGS")" && echo kept >replays/an-earlier.replay
printf '# the player'"'"'s\nscale = 2\n' >"$SETTINGS"
before=$(sha256sum highscor.dat "$SETTINGS" replays/*; ls -A -I sampled.png -I expected.png)

echo "files that are not replays: status 2 and no window"
mkfifo pipe
printf 'wait 100\nkey n\n' >script.txt
# What only a script written by hand holds: a replay asks for no setup screen and sets no window.
sed 's/^begin$/key f10/' session.txt >setup.replay
printf 'tarvel2-replay 1\nset fullscreen=yes\nwait 1\nbegin\n' >fullscreen.replay
for bad in data pipe script.txt missing.replay setup.replay fullscreen.replay; do
  timeout 10 "$TARVEL2" --play "$bad" >bad.out 2>bad.err
  status=$?
  [ "$status" = 2 ] || fail "--play $bad ended with $status"
  grep -q "^tarvel2: $bad " bad.err || fail "--play $bad did not say why: $(cat bad.err)"
done
grep -q "key f10 asks for the setup screen" <(timeout 10 "$TARVEL2" --play setup.replay 2>&1) ||
  fail "--play did not refuse the replay's key f10"
# A name that would drive the terminal is shown escaped.
timeout 10 "$TARVEL2" --play $'\e]0;owned\a.replay' >bad.out 2>bad.err
grep -qF 'tarvel2: \x1b]0;owned\x07.replay ' bad.err || fail "--play showed the name raw: $(cat -v bad.err)"
rm pipe script.txt setup.replay fullscreen.replay bad.out bad.err

echo "watching: at once to the game, then x1, and x4 after + +"
start_game --play session.txt
wait_window '^Tarvel 2 - replay'
[ "$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}')" = 960x720 ] ||
  fail "the watching window took the player's settings file"
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay x1" ] ||
  fail "the title is '$(xdotool getwindowname "$WINDOW")', not x1"
keys plus plus
sleep 0.3
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay x4" ] ||
  fail "after + + the title is '$(xdotool getwindowname "$WINDOW")'"
capture_window captures/x4.png
keys minus
sleep 0.2
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay x2" ] || fail "- did not give x2"
keys plus

echo "the end: the last picture stays, the replay's own"
for _ in $(seq 100); do
  [ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay (fin)" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay (fin)" ] ||
  fail "the end never came: the title is '$(xdotool getwindowname "$WINDOW")'"
sleep 0.3
capture_window captures/end.png
picture_matches_shot captures/end.png 960x720+0+0 replay/final.png || fail "the end in the window is not the replay's last picture"
keys space plus Right
sleep 0.3
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay (fin)" ] || fail "the end did not stay"

echo "Home: the replay again from its start, its game at once, at the speed chosen; Space pauses it"
keys Home
for _ in $(seq 50); do
  [ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay x4" ] && break
  sleep 0.1
done
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay x4" ] ||
  fail "Home did not start the replay again at x4: the title is '$(xdotool getwindowname "$WINDOW")'"
keys space
sleep 0.2
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay (pause)" ] || fail "Space did not pause"
keys Right
sleep 0.3
[ "$(xdotool getwindowname "$WINDOW")" = "Tarvel 2 - replay (pause)" ] || fail "a step did not stay paused"

echo "Esc: watching ends at once, with status 0"
keys Escape
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "Esc ended the watching with $GAME_STATUS: $(cat game.err)"
after=$(sha256sum highscor.dat "$SETTINGS" replays/*; ls -A -I sampled.png -I expected.png)
[ "$before" = "$after" ] || fail "watching changed the player's files: $(diff <(echo "$before") <(echo "$after"))"

echo "the setup screen's replays: watched in a window of their own, waited for once it closes"
cp session.txt replays/2026-12-25_13-04-05_0.replay
start_game
wait_window
player_window=$WINDOW
keys F10
sleep 0.5
keys End Up Return
sleep 0.3
keys Return
wait_window '^Tarvel 2 - replay'
watcher=$(ps -o pid= --ppid "$GAME_PID" | head -1 | tr -d ' ')
[ -n "$watcher" ] || fail "no watcher was started"
"$CLOSE_WINDOW" "$WINDOW"
for _ in $(seq 50); do
  [ "$(ps -o stat= -p "$watcher" 2>/dev/null)" = "" ] && break
  sleep 0.1
done
[ "$(ps -o stat= -p "$watcher" 2>/dev/null)" = "" ] ||
  fail "the watcher lingers once it ended: $(ps -o pid,stat,comm -p "$watcher")"
"$CLOSE_WINDOW" "$player_window"
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 with $GAME_STATUS: $(cat game.err)"
echo "ok"
