#!/usr/bin/env bash
# The window opens at the size the settings file gives; the command line's settings go over
# the file's for this run only, and --1998 reads no file. A line that cannot be taken is told
# in one message and the others are used. A run that changes nothing leaves the file as it is.
source "$(dirname "$0")/lib.sh" "$@"
command -v xwininfo >/dev/null || skip "xwininfo is not installed (make test-deps installs it)"
start_x
mkdir -p "$(dirname "$SETTINGS")"
printf '# by hand\nscale = 2\nescape = back\n' >"$SETTINGS"
cp "$SETTINGS" settings.before
inode=$(stat -c %i "$SETTINGS")

window_size() { xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

# opens_at SIZE OPTIONS...: tarvel2 with the options opens its window at SIZE, and closing it
# leaves the settings file as it was.
opens_at() {
  local expected=$1
  shift
  start_game "$@"
  wait_window
  [ "$(window_size)" = "$expected" ] || fail "tarvel2 $* opened a window of $(window_size), not $expected"
  "$CLOSE_WINDOW" "$WINDOW"
  wait_game 50
  [ "$GAME_STATUS" = 0 ] || fail "closing the window ended tarvel2 $* with $GAME_STATUS: $(cat game.err)"
  cmp -s "$SETTINGS" settings.before || fail "tarvel2 $* changed the settings file: $(cat "$SETTINGS")"
  [ "$(stat -c %i "$SETTINGS")" = "$inode" ] || fail "tarvel2 $* wrote the settings file again"
}

echo "scale = 2 in the file: twice 320x240, and one word of the bad line"
opens_at 640x480
expected="tarvel2: $SETTINGS: line 3: escape takes quit or menu, not 'back'; the other settings are used"
[ "$(cat game.err)" = "$expected" ] || fail "the bad line was told as [$(cat game.err)], not [$expected]"

echo "--set and the options that stand for one go over the file"
opens_at 320x240 --set scale=1
opens_at 640x400 --square-pixels
opens_at 960x600 --set square_pixels=yes --scale 2 --set scale=3

echo "--1998 reads no file: the window fits the screen, and nothing is told"
opens_at 960x720 --1998
[ ! -s game.err ] || fail "tarvel2 --1998 said: $(cat game.err)"
opens_at 320x240 --1998 --set scale=1

echo "the title says how to open the settings, in the player's language; not under --1998, where F10 is the game's"
while IFS='|' read -r title options; do
  # shellcheck disable=SC2086 # the options are words
  start_game $options
  wait_window
  [ "$(xdotool getwindowname "$WINDOW")" = "$title" ] ||
    fail "tarvel2 $options has the title [$(xdotool getwindowname "$WINDOW")], not [$title]"
  "$CLOSE_WINDOW" "$WINDOW"
  wait_game 50
done <<'EOF'
Tarvel 2 - F10 : réglages|
Tarvel 2 - F10: settings|--set language=en
Tarvel 2|--1998
EOF
echo ok
