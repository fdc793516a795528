#!/usr/bin/env bash
# With TARVEL2_STATS set, tarvel2 tells at its end how often it presented the window while the
# picture stood still and while it changed, how long keys took to show, and how long the
# first window took. Only the report's shape is checked, and that a still picture costs no
# present: how fast things are goes in the benchmarks.
source "$(dirname "$0")/lib.sh" "$@"
start_x
TARVEL2_STATS=1 start_game --no-wait
wait_window

# Through the intro, then the menu stands still for a few seconds.
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 4
echo "a game: a few moves, then Esc"
keys n
sleep 1
keys Left Left Up Right
sleep 0.5
keys Escape
wait_game
[ "$GAME_STATUS" = 0 ] || fail "tarvel2 ended with $GAME_STATUS: $(cat game.err)"

report=$(grep '^tarvel2 stats: ' game.err)
echo "$report"
number='[0-9]+(\.[0-9])?'
grep -Eq "^tarvel2 stats: first window [0-9]+ ms after the start$" <<<"$report" ||
  fail "no time to the first window"
presents=$(grep -E "^tarvel2 stats: presents $number/s idle \([0-9]+ s\), $number/s changing \([0-9]+ s\), display refresh [0-9]+ Hz$" <<<"$report") ||
  fail "no presents line"
grep -q " 0\.0/s idle " <<<"$presents" || fail "the window was presented while nothing changed"
idle_seconds=$(sed -E 's/.* idle \(([0-9]+) s\).*/\1/' <<<"$presents")
[ "$idle_seconds" -ge 3 ] || fail "the menu stood still for $idle_seconds s only"
grep -Eq "^tarvel2 stats: input latency p50 $number ms, p99 $number ms, max $number ms \([0-9]+ keys shown, [0-9]+ changed nothing on the screen\)$" <<<"$report" ||
  fail "no input latency line"
grep -Eq "^tarvel2 stats: input latency less the wait in the buffer for the game p50 $number ms, p99 $number ms, max $number ms$" <<<"$report" ||
  fail "no input latency less the wait in the buffer"
shown=$(grep 'input latency p50' <<<"$report" | sed -E 's/.*\(([0-9]+) keys shown.*/\1/')
# Three intro pictures, the new game and four moves; Esc ends the program before a present.
[ "$shown" -ge 6 ] || fail "only $shown of the keys were seen on the screen"
[ "$(grep -c '^tarvel2 stats: ' game.err)" = 4 ] || fail "the report is not four lines"
echo ok
