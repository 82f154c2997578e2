#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Wins a mission by ear on a private X server and a private accessibility bus: the player
# (playbyear.py) knows only what AT-SPI gives a screen reader, the board's table, its focused
# cell, the focused button and the spoken messages, and presses only Tab, Enter, the arrows and
# F7; the game's window takes the focus itself as it opens. Orca's own words and keys are
# orcaplay.sh's.
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
# shellcheck source=../lib/a11y.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/a11y.sh"
program=$1
seed=8
begin_test game registry launcher bus wm xserver
private_home

start_xserver "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"
start_a11y_session "$work" || fail "the accessibility bus did not start"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" --seed "$seed" 2>"$work/game.log" &
game=$!
# Every wait here ends, and says what it waited for: xdotool's own --sync waits for the window
# for ever, even for a game that has ended.
window=""
shown() {
  kill -0 "$game" 2>/dev/null || fail "the game ended before its window showed: $(cat "$work/game.log")"
  window=$(xdotool search --onlyvisible --name '^Form1$' | head -n1)
  [ -n "$window" ]
}
deadline=$((SECONDS + 20))
until shown; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game's window did not show within 20 s"
  sleep 0.1
done
focused() { [ "$(xdotool getwindowfocus)" = "$window" ]; }
await focused || fail "the game's window never took the focus"
code=0
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/playbyear.py" "$work/heard" || code=$?
cat "$work/heard"
[ "$code" = 0 ] || fail "the briefing, the mission or the way back was not played through by ear"
