#!/usr/bin/env bash
# On a French keyboard the game gets the characters the player's keys show, dead keys
# composed: "a" where QWERTY has "q", "é" on the 2, "q" quits the menu from where AZERTY has it.
source "$(dirname "$0")/lib.sh" "$@"
start_x
setxkbmap -display "$DISPLAY" fr || skip "the French layout is not available"
start_game --no-wait --record session.txt
wait_window
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1.5

xdotool type --delay 100 'aé+Q'
keys dead_circumflex e dead_diaeresis u
sleep 0.3
keys q
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "q on the French layout did not quit: status $GAME_STATUS"

got=$(grep '^key ' session.txt | tail -n 8 | cut -d' ' -f2 | tr '\n' ' ')
expected="space a byte:130 byte:43 Q byte:136 byte:129 q "
[ "$got" = "$expected" ] || fail "the game got [$got] instead of [$expected]"
echo "ok: $got"
