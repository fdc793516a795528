#!/usr/bin/env bash
# Installs the game into a scratch prefix, starts the launcher under Xvfb from a new home
# directory, goes to the menu and quits, and checks where the scores went; proves a replay with
# the installed tarvel2-headless; validates the desktop entry and the AppStream metadata.
# usage: install_test.sh BUILD_DIR
set -euo pipefail
build_dir=$1
top=$(cd "$(dirname "$0")/../.." && pwd)

for tool in xvfb-run xdotool desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    [ -n "${CI:-}" ] && { echo "FAIL: cannot run under CI: $tool is not installed" >&2; exit 1; }
    echo "SKIP: $tool is not installed"
    exit 0
  fi
done

# The desktop's own libraries leak a little at exit; that is not the game's to mend.
export LSAN_OPTIONS="suppressions=$top/tests/window/lsan.supp:print_suppressions=0"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/tarvel2.desktop"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null
for size in 16 32 48 64 128; do
  test -s "$prefix/share/icons/hicolor/${size}x${size}/apps/tarvel2.png"
done
# The English pictures beside the French ones.
for picture in korlogo present menu fond autres highscor; do
  test -s "$prefix/share/tarvel2/data/en/$picture.pcx" || { echo "no English $picture.pcx installed"; exit 1; }
done

# The game runs from an installation it cannot write to.
chmod -R a-w "$prefix"
home=$scratch/home
mkdir -p "$home"
cd "$scratch"
HOME=$home XDG_CONFIG_HOME= XDG_DATA_HOME= xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" >"$2/stdout" 2>"$2/stderr" &
  game=$!
  for i in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "^Tarvel 2( - F10.*)?$" 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window"; kill $game; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 0.5
  # Three keys cut the three intro pictures short; "q" then quits from the menu, and a key
  # closes the credits.
  for key in space space space; do xdotool key "$key"; sleep 0.3; done
  sleep 0.5
  xdotool key q
  sleep 1
  xdotool key space
  for i in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  if kill -0 $game 2>/dev/null; then echo "the game did not quit"; kill $game; exit 1; fi
  wait $game
' _ "$prefix/bin/tarvel2" "$scratch" || { echo "the game failed:"; cat "$scratch/stdout" "$scratch/stderr"; exit 1; }

scores=$home/.local/share/tarvel2/highscor.dat
test "$(stat -c %s "$scores")" = 200 || { echo "no 200-byte $scores"; exit 1; }
test -L "$home/.local/share/tarvel2/data"

# The launcher's cases, each with --version so that no window is needed. A directory the
# launcher may not write to is made by an "ln" that always fails (root writes everywhere).
mkdir -p "$scratch/no-ln" "$scratch/cwd"
printf '#!/bin/sh\nexit 1\n' >"$scratch/no-ln/ln"
chmod +x "$scratch/no-ln/ln"
launch() {  # XDG_DATA_HOME PATH-prefix: runs the launcher in $scratch/cwd, output in $scratch/launch
  (cd "$scratch/cwd" && HOME=$home XDG_DATA_HOME=$1 PATH="$2$PATH" "$prefix/bin/tarvel2" --version) \
    >"$scratch/launch" 2>&1
}
game_dir=$home/.local/share/tarvel2
# Read-only with the link right: it plays.
launch "" "$scratch/no-ln:" || { echo "the launcher refused a read-only directory whose link is right:"; cat "$scratch/launch"; exit 1; }
# Read-only with the link wrong: it says so and stops.
ln -sfn /nowhere "$game_dir/data"
if launch "" "$scratch/no-ln:"; then echo "the launcher went on without the pictures"; exit 1; fi
grep -q "cannot link the pictures" "$scratch/launch" || { echo "no plain message:"; cat "$scratch/launch"; exit 1; }
# Writable again: the link is put right.
launch "" "" || { echo "the launcher failed:"; cat "$scratch/launch"; exit 1; }
test "$(readlink "$game_dir/data")" = "$prefix/share/tarvel2/data"
# A relative XDG_DATA_HOME is ignored: the game's directory stays under the home.
launch "relative/share" "" || { echo "the launcher failed on a relative XDG_DATA_HOME:"; cat "$scratch/launch"; exit 1; }
[ ! -e "$scratch/cwd/relative" ] || { echo "a relative XDG_DATA_HOME was used"; exit 1; }

# The installed tarvel2-headless proves a replay in a directory without pictures with the
# installation's, and writes nothing.
mkdir -p "$scratch/verify"
cp "$top/tests/install/short.replay" "$scratch/verify/"
(cd "$scratch/verify" && "$prefix/bin/tarvel2-headless" --verify short.replay) >"$scratch/verified" 2>&1 ||
  { echo "the installed tarvel2-headless did not prove the replay:"; cat "$scratch/verified"; exit 1; }
grep -qxF "game 1: 0 points at level 3, as recorded" "$scratch/verified" || { cat "$scratch/verified"; exit 1; }
[ "$(ls -A "$scratch/verify")" = short.replay ] || { echo "verifying wrote:"; ls -A "$scratch/verify"; exit 1; }

chmod -R u+w "$prefix"
# Uninstalling takes away what was installed and leaves the player's scores.
make -s -C "$top" uninstall RELEASE_DIR="$build_dir" >/dev/null
left=$(find "$prefix" -type f | head -n3)
[ -z "$left" ] || { echo "left after uninstall: $left"; exit 1; }
test "$(stat -c %s "$scores")" = 200
echo "installed game ran from $prefix, scores in $scores"
