# What the window tests share: a private X server, a scratch directory with the pictures and
# the settings file, tarvel2 started without a controlling terminal, and the clean-up of
# everything started.
# Usage from a test: source lib.sh TARVEL2 HEADLESS SOURCE_DIR CLOSE_WINDOW [ARTWORK [READ_TEXT_SCREEN]]
set -u
TARVEL2=$1 HEADLESS=$2 SOURCE_DIR=$3 CLOSE_WINDOW=${4:-} ARTWORK=${5:-} READ_TEXT_SCREEN=${6:-}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# A test that cannot run here is skipped, but never quietly under CI: there it fails.
skip() {
  if [ -n "${CI:-}" ]; then echo "FAIL: cannot run under CI: $*" >&2; exit 1; fi
  echo "SKIP: $*"; exit 77
}
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in Xvfb xdotool import compare convert setxkbmap; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (make test-deps installs it)"
done

# The sanitizers must not count what the system's libraries keep for the whole run.
export LSAN_OPTIONS="suppressions=$HERE/lsan.supp:print_suppressions=0"

SCRATCH=$(mktemp -d /tmp/tarvel2-window-test.XXXXXX)
XVFB_PID="" GAME_PID=""
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$SCRATCH"
}
trap cleanup EXIT
cd "$SCRATCH" || exit 1
# The game's settings file is the test's own, never the one of whoever runs the tests.
export XDG_CONFIG_HOME=$SCRATCH/config
SETTINGS=$XDG_CONFIG_HOME/tarvel2/settings.ini

# The project's pictures, or pictures painted by its artwork generator while data/ is empty.
if ls "$SOURCE_DIR"/data/*.pcx >/dev/null 2>&1; then
  cp -r "$SOURCE_DIR/data" data
elif [ -n "$ARTWORK" ] && [ -x "$ARTWORK" ]; then
  "$ARTWORK" data >/dev/null || fail "the artwork generator failed"
else
  skip "no pictures in data/ and no artwork generator"
fi

# A private X server at 1280x1024; its display number comes back on a pipe.
start_x() {
  local fifo=$SCRATCH/display.fifo
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >"$SCRATCH/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local number
  read -r -t 10 number <"$fifo" || fail "Xvfb did not start: $(cat "$SCRATCH/xvfb.log")"
  export DISPLAY=:$number
  rm -f "$fifo"
}

# tarvel2 with these options, in its own session so that it never finds the terminal of
# whoever runs the tests; its output goes to game.out and game.err.
start_game() {
  setsid "$TARVEL2" "$@" >game.out 2>game.err </dev/null &
  GAME_PID=$!
}

# Waits for the game's window to show and sets WINDOW to it. The X server is the test's own,
# so the title finds it also when the game runs under script, whose process GAME_PID is. The
# title is the game's (which may say how to open the settings), or as the pattern given.
wait_window() {
  WINDOW=""
  for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name "${1:-^Tarvel 2( - F10.*)?$}" 2>/dev/null | head -1)
    [ -n "$WINDOW" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "tarvel2 ended before its window showed: $(cat game.err)"
    sleep 0.1
  done
  [ -n "$WINDOW" ] || fail "no window titled 'Tarvel 2' within 10 s"
  xdotool windowfocus --sync "$WINDOW"
}

# Waits for the game to end; GAME_STATUS is its exit status.
wait_game() {
  for _ in $(seq ${1:-100}); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "tarvel2 is still running"
  wait "$GAME_PID"
  GAME_STATUS=$?
  GAME_PID=""
}

keys() { xdotool key --delay 80 "$@"; }

# The newest screenshot the game wrote with F12, waiting for it to appear.
SHOTS=0
screenshot() {
  keys F12
  SHOTS=$((SHOTS + 1))
  SHOT=$(printf 'tarvel2-shot-%03d.png' "$SHOTS")
  for _ in $(seq 50); do [ -s "$SHOT" ] && break; sleep 0.1; done
  [ -s "$SHOT" ] || fail "F12 wrote no $SHOT"
  sleep 0.1
}

# The window as the X server shows it.
capture_window() { import -window "$WINDOW" "$1"; }

# Does the region WxH+X+Y of the window capture show the screenshot at its pixel centres,
# in the palette's very colours?
picture_matches_shot() {
  local capture=$1 region=$2 shot=$3 errors
  convert "$capture" -crop "$region" +repage -sample '320x200!' -depth 8 "PNG24:$SCRATCH/sampled.png"
  convert "$shot" -depth 8 "PNG24:$SCRATCH/expected.png"
  errors=$(compare -metric AE "$SCRATCH/sampled.png" "$SCRATCH/expected.png" null: 2>&1)
  [ "$errors" = 0 ] || { echo "  $errors pixels differ in $region" >&2; return 1; }
}

# A screenshot and a capture of a screen that stands still: the capture's region shows the
# screenshot. A busy machine may still be drawing, so a miss is tried again.
window_shows_surface() {
  local capture=$1 region=$2
  for attempt in 1 2 3; do
    screenshot
    capture_window "$capture"
    picture_matches_shot "$capture" "$region" "$SHOT" && return 0
    sleep 1
  done
  return 1
}

# The characters that the window's text screen shows, read back through the PC font from a
# capture of its picture region WxH+X+Y (the whole window when the picture fills it).
window_text() {
  capture_window "$SCRATCH/text.png"
  convert "$SCRATCH/text.png" -crop "$1" +repage -sample '720x400!' -depth 8 rgb:- | "$READ_TEXT_SCREEN"
}

# The size of an image as WxH.
image_size() { identify -format '%wx%h' "$1"; }

# Is the whole region of the image black?
all_black() {
  local mean
  mean=$(convert "$1" -crop "$2" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)
  [ "$mean" = 0 ]
}
