#!/usr/bin/env bash
# A pad plugged in at start: the equipment word has the game port, X chooses the menu's new
# game, the pad and the stick move, A turns, B drops, a held direction repeats, Start pauses,
# a pad unplugged while held lets go, one plugged in again works, Back leaves. The session
# records the pad's keys as keys and replays headless.
source "$(dirname "$0")/lib.sh" "$@"
command -v xprop >/dev/null || skip "xprop is not installed (make test-deps installs it)"
start_x
TARVEL2_VIRTUAL_PAD=1 start_game --record session.txt
wait_window

# The test's pad, worked through a property of the window (src/platform/window/virtual_pad.h).
pad() { xprop -id "$WINDOW" -f TARVEL2_VIRTUAL_PAD 8s -set TARVEL2_VIRTUAL_PAD "$1"; }
press() { pad "$1 1"; sleep 0.1; pad "$1 0"; sleep 0.1; }

for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1.5
press x
sleep 1.5
press dpleft
press a
pad "leftx 32767"; sleep 0.1; pad "leftx 0"; sleep 0.1
press b
press dpdown
pad "dpright 1"; sleep 1; pad "dpright 0"; sleep 0.1
pad "dpleft 1"; sleep 0.1; pad unplug; sleep 1
pad plug; sleep 0.5
press start
press start
press back
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 did not keep the credits"
xdotool click 1
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Back in a game ended tarvel2 with $GAME_STATUS: $(cat game.err)"

equipment=$(sed -n 's/^machine .*equipment=\(0x[0-9A-F]*\)$/\1/p' session.txt)
(((equipment >> 12) & 1)) || fail "the equipment word $equipment has no game port with a pad plugged in"
grep -q "Joystick port : 1" game.out || fail "the start-up report found no joystick: $(grep Joystick game.out)"

got=$(grep '^key ' session.txt | cut -d' ' -f2 | tr '\n' ' ')
echo "keys: $got"
# A second held: the first repeat after a quarter of a second, then about 30 a second.
[[ "$got" =~ ^"space space space n left up right down down "(right ){10,}"left "(left )*"p p esc "$ ]] ||
  fail "the pad gave the keys [$got]"
# After the unplugging no more lefts: the next key, a second and a half later, is the pause.
gap=$(awk '/^wait/ {wait += $2} /^key left/ {wait = 0} /^key p/ {print wait; exit}' session.txt)
[ "$gap" -ge 1000 ] || fail "the unplugged pad's left went on repeating (the pause came $gap ms after the last left)"

mkdir replay && cp -r data replay/
(cd replay && "$HEADLESS" --out . ../session.txt >out.txt 2>err.txt) ||
  fail "the replay failed: $(cat replay/err.txt)"
grep -q "TARVEL 2 Version" replay/final.txt || fail "the replay did not end on the credits"
echo "ok"
