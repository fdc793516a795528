#!/usr/bin/env bash
# Without a display tarvel2 says that it cannot open a window, and why, and ends with 1.
# Its own options answer without any.
TARVEL2=$1 SOURCE_DIR=$3
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$(mktemp -d /tmp/tarvel2-window-test.XXXXXX)" || exit 1
trap 'rm -rf "$PWD"' EXIT
# The settings file is the test's own, never the one of whoever runs the tests.
export XDG_CONFIG_HOME=$PWD/config

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=$PWD setsid "$TARVEL2" >out.txt 2>err.txt </dev/null
status=$?
[ "$status" = 1 ] || fail "without a display the status is $status"
grep -q "^tarvel2: cannot open a window: no display found, DISPLAY is not set (x11: " err.txt ||
  fail "the reason is not given: $(cat err.txt)"
[ ! -s out.txt ] || fail "the game started: $(cat out.txt)"

version=$(sed -n 's/^set(TARVEL_VERSION \(.*\))$/\1/p' "$SOURCE_DIR/cmake/version.cmake")
[ "$(env -u DISPLAY "$TARVEL2" --version)" = "tarvel2 $version" ] || fail "--version"
help=$(env -u DISPLAY "$TARVEL2" --help)
for option in --square-pixels --set --1998; do grep -q -- "$option" <<<"$help" || fail "--help does not list $option"; done
env -u DISPLAY "$TARVEL2" --scale 99 2>err.txt
[ $? = 2 ] && grep -q "^tarvel2: --scale takes" err.txt || fail "a wrong option is not refused"
env -u DISPLAY "$TARVEL2" --set size=2 2>err.txt
[ $? = 2 ] && grep -qx "tarvel2: --set: there is no setting 'size'" err.txt || fail "a wrong --set is not refused"
[ ! -e config ] || fail "the options' answers made the settings directory"
echo ok
