#!/usr/bin/env bash
# The setup screen and the pause when away take no time from a game in the window: once they
# close, the game goes on at once from where it stood, its next fall step no later than if they
# had never shown; and the recorded session replays headless through the same screens.
source "$(dirname "$0")/lib.sh" "$@"
start_x
start_game --record session.txt
wait_window
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1.5
keys n
sleep 1.5

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# For each time the game is left for 2.5 s: a screenshot before, and one 1.5 s after it closed,
# over at least one fall step (a second at the first level). The setup screen is opened three
# times: whether its last picture is presented as it closes depends on the frames' cadence.
ways=(setup setup setup away)
declare -a before after real_ms
for i in "${!ways[@]}"; do
  way=${ways[$i]}
  screenshot
  before[$i]=$SHOT
  start=$(now_ms)
  if [ "$way" = setup ]; then
    keys F10
    sleep 1.2
    # The first time, the keys are mended there: the session says so where the screen opened.
    [ "$i" = 0 ] && keys Down Return
    sleep 1.2
    keys Escape
  else
    xdotool windowfocus "$(xwininfo -root | awk '/Window id/ {print $4}')"
    sleep 2.5
    xdotool windowfocus --sync "$WINDOW"
  fi
  sleep 1.5
  screenshot
  after[$i]=$SHOT
  real_ms[$i]=$(($(now_ms) - start))
  cmp -s "${before[$i]}" "${after[$i]}" && fail "$way: the game stood still after it closed"
done
keys Escape
sleep 1
xdotool click 1
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Esc in a game ended tarvel2 with $GAME_STATUS: $(cat game.err)"

# The machine time of each screenshot, as the session has it.
shot_ms() {
  local ms
  ms=$(awk -v shot="${1%.png}" '/^wait / {t += $2} $1 == "dump" && $2 == shot {print t}' session.txt)
  [ -n "$ms" ] || fail "the session has no dump of $1"
  echo "$ms"
}
for i in "${!ways[@]}"; do
  way="${ways[$i]} $((i + 1))"
  from=$(shot_ms "${before[$i]}") && to=$(shot_ms "${after[$i]}") || exit 1
  ran=$((to - from))
  echo "$way: the game ran $ran ms of the ${real_ms[$i]} ms between the screenshots"
  # Generous bounds, since the time between the screenshots is the X server's: the stay took
  # none of it, and the game ran the rest.
  [ "$ran" -le $((real_ms[$i] - 2000)) ] || fail "$way: the game ran while it was away"
  [ "$ran" -ge 1000 ] || fail "$way: the game stood still after it closed"
done

grep -qx "set keys=mended" session.txt || fail "the session does not say that the keys were mended"
echo "the recorded session replays headless through the same screens"
mkdir replay && cp -r data replay/
(cd replay && "$HEADLESS" --out . ../session.txt >out.txt 2>err.txt) || fail "the replay failed: $(cat replay/err.txt)"
for shot in tarvel2-shot-*.png; do
  cmp -s "$shot" "replay/$shot" || fail "the replay's $shot is not the window's"
done
echo ok
