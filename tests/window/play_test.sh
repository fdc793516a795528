#!/usr/bin/env bash
# The intro, the menu, a game with moves, a drop, a rotation and the pause, then Esc: the
# window shows the surface at 4:3 in the palette's colours, letterboxed when the window has
# another shape, and the recorded session replays headless through the same screens, which
# the window's captures show.
source "$(dirname "$0")/lib.sh" "$@"
start_x
start_game --record session.txt
wait_window

[ "$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}')" = 960x720 ] ||
  fail "the first window is not three times 320x240 on a 1280x1024 desktop"

# Through the three intro pictures, each ended by a key.
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1.5

echo "menu: the window shows the surface at 4:3"
window_shows_surface menu.png 960x720+0+0 || fail "the menu in the window is not the surface"
menu_shot=$SHOT
[ "$(image_size menu.png)" = 960x720 ] || fail "the window capture is $(image_size menu.png)"

echo "menu: a wider window puts black bars beside the picture"
xdotool windowsize --sync "$WINDOW" 1000 600
sleep 0.5
capture_window wide.png
[ "$(image_size wide.png)" = 1000x600 ] || fail "the resized window is $(image_size wide.png)"
all_black wide.png 100x600+0+0 && all_black wide.png 100x600+900+0 || fail "the bars are not black"
picture_matches_shot wide.png 800x600+100+0 "$SHOT" || fail "the letterboxed picture is not the surface"
xdotool windowsize --sync "$WINDOW" 960 720
sleep 0.3

echo "a game: moves, a rotation, a drop"
keys n
sleep 1.5
keys Left Left Up Right Down Down Down
sleep 0.3
screenshot
keys Up Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down
sleep 1
screenshot

echo "the pause"
keys p
sleep 0.8
window_shows_surface pause.png 960x720+0+0 || fail "the pause in the window is not the surface"
pause_shot=$SHOT
keys p
sleep 0.5
screenshot
# Full screen and back: window keys, which the game never gets. (Without a window manager
# the X server shows no full screen, and SDL then paints for a size the window never takes.)
keys F11 alt+Return alt+KP_Enter F11
sleep 0.3
keys Escape
# The credits stay until a click.
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 did not keep the credits"
xdotool click 1
wait_game
[ "$GAME_STATUS" = 0 ] || fail "Esc in a game ended tarvel2 with $GAME_STATUS: $(cat game.err)"
grep -q "Co-processor detected" game.out || fail "the hardware lines did not reach standard output"
got=$(grep '^key ' session.txt | cut -d' ' -f2 | tr '\n' ' ')
expected="space space space n left left up right down down down up $(printf 'down %.0s' $(seq 19))p p esc "
[ "$got" = "$expected" ] || fail "the game got the keys [$got] instead of [$expected]"

echo "the recorded session replays headless through the same screens"
[ "$(head -1 session.txt)" = "tarvel2-replay 1" ] || fail "the session is not a replay: $(head -1 session.txt)"
mkdir replay && cp -r data replay/
(cd replay && "$HEADLESS" --out . ../session.txt >out.txt 2>err.txt)
status=$?
[ "$status" = 0 ] || fail "the replay ended with $status: $(cat replay/err.txt)"
for shot in tarvel2-shot-*.png; do
  cmp -s "$shot" "replay/$shot" || fail "the replay's $shot is not the window's"
done
# What the window showed is what the headless runner dumps at the same machine time.
picture_matches_shot menu.png 960x720+0+0 "replay/$menu_shot" || fail "the window's menu is not the replay's"
picture_matches_shot pause.png 960x720+0+0 "replay/$pause_shot" || fail "the window's pause is not the replay's"
[ ! -e replay/highscor.dat ] || fail "the replay wrote a highscor.dat of its own"
verified=$(cd replay && "$HEADLESS" --verify ../session.txt) || fail "the replay does not verify: $verified"
[[ "$verified" =~ ^game\ 1:\ [0-9]+\ points\ at\ level\ 1,\ as\ recorded$ ]] || fail "the verification said: $verified"
ls replays/*.replay >/dev/null 2>&1 || fail "the game's replay was not kept in replays/"
cmp -s "$(ls replays/*.replay | head -1)" session.txt || fail "the kept replay is not the recorded session"
grep -q "TARVEL 2 Version" replay/final.txt || fail "the replay did not end on the credits"
echo "ok: $SHOTS screens alike"
