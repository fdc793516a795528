#!/usr/bin/env bash
# The text screens show in the window as the PC showed them: the start-up report as it is
# written, with its texture bar, and the last screen (a fatal message) kept until a key or a
# click, then the program's status. With --no-wait the program ends at once.
source "$(dirname "$0")/lib.sh" "$@"
start_x
# At three times 320x240 the text screen's 4:3 picture fills the 960x720 window.
region=960x720+0+0

echo "the start-up report in the window, texture bar and all"
bar="Chargement des Textures : ►▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓▓◄"
seen=""
for attempt in 1 2 3; do
  start_game --scale 3 --no-wait
  wait_window
  # The bar stands for the report's last half second: the window is read until it shows.
  for _ in $(seq 40); do
    text=$(window_text "$region")
    grep -qF "$bar" <<<"$text" && { seen=yes; break; }
    grep -qF "Tarvel 2 - Atelier du Verger" <<<"$text" || [ -z "$(tr -d ' \n' <<<"$text")" ] || break
  done
  kill "$GAME_PID" 2>/dev/null
  wait_game 50
  [ -n "$seen" ] && break
done
[ -n "$seen" ] || fail "the window never showed the report's texture bar; last read: $text"
for line in "Tarvel 2 - Atelier du Verger, 1998" "Initialisation des variables et des constantes : Ok" \
            "Chargement des Highscores : "; do
  grep -qF "$line" <<<"$text" || fail "the report in the window lacks: $line"
done

echo "the credits stay until a click, then status 0"
start_game --scale 3
wait_window
for _ in 1 2 3; do sleep 0.8; keys space; done
sleep 1
keys Escape
sleep 1.5
kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 did not keep the credits"
text=$(window_text "$region")
grep -qF "TARVEL 2 Version ßeta 0.92 (04/07/98)" <<<"$text" || fail "the window does not show the credits: $text"
# F12 still saves the screen, the text screen as the PC showed it, and closes nothing.
screenshot
[ "$(image_size "$SHOT")" = 720x400 ] || fail "F12 at the credits saved $(image_size "$SHOT"), not the text screen"
kill -0 "$GAME_PID" 2>/dev/null || fail "F12 closed the last screen"
xdotool mousemove --window "$WINDOW" 480 360 click 1
wait_game 50
[ "$GAME_STATUS" = 0 ] || fail "the credits ended tarvel2 with $GAME_STATUS"

echo "a missing picture: its message stays until a key, then status 1"
mv data/korlogo.pcx korlogo.pcx
start_game --scale 3
wait_window
sleep 2
kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 did not keep its last screen"
text=$(window_text "$region")
grep -qF "Impossible d'ouvrir le fichier data/korlogo.pcx" <<<"$text" ||
  fail "the window does not show the message: $text"
keys space
wait_game 50
[ "$GAME_STATUS" = 1 ] || fail "the missing picture ended tarvel2 with $GAME_STATUS"

echo "the same with --no-wait: the program ends at once"
start_game --no-wait
wait_game 50
[ "$GAME_STATUS" = 1 ] || fail "with --no-wait the missing picture ended tarvel2 with $GAME_STATUS"
grep -qF "Impossible d'ouvrir le fichier data/korlogo.pcx" game.out || fail "the message did not reach standard output"
echo ok
