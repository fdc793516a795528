#!/usr/bin/env bash
# A session recorded onto a full disk: the game plays and ends as it does with a recording
# that is written, then the program says that the session was lost and ends with status 1.
source "$(dirname "$0")/lib.sh" "$@"
start_x
for entry in "session.txt 0" "/dev/full 1"; do
  read -r record status <<<"$entry"
  echo "recording to $record: status $status"
  start_game --no-wait --record "$record"
  wait_window
  for _ in 1 2 3; do sleep 0.8; keys space; done
  sleep 1.5
  keys q
  wait_game 50
  [ "$GAME_STATUS" = "$status" ] || fail "recording to $record ended tarvel2 with $GAME_STATUS"
  mv game.out "game.out.${record##*/}"
  mv game.err "game.err.${record##*/}"
done
grep -qF "tarvel2: the session could not be written completely" game.err.full ||
  fail "the loss was not said: $(cat game.err.full)"
grep -q "^key q$" session.txt || fail "the written session has no q: $(tail -n 3 session.txt)"
[ ! -s game.err.session.txt ] || fail "a written session said: $(cat game.err.session.txt)"
cmp -s game.out.session.txt game.out.full || fail "the lost recording changed the game's output"
echo ok
