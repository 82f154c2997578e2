#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the finished program on a private X server, as a player would with mouse and keys:
# the window is 800 x 600, frameless, out of the taskbar and pager, centred; "Start Mission"
# uncovers the tank and hands the keys to the window, where an arrow key turns or moves the tank
# on screen; "Chicken Out (quit)" ends the program with code 0; two starts with `--seed 7` show
# the same first board.
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
program=$1
tank_up=$2  # the picture of the tank facing up
begin_test game xserver

start_xserver "$work" || fail "Xvfb did not start"

start_game() {
  "$program" "$@" 2>"$work/stderr" &
  game=$!
  xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null
}
# Whether the start cell (column 8, row 16) shows the tank facing up.
tank_up_at_start() { cell_shows "$x0" "$y0" 328 "$tank_up"; }

start_game
geometry=$(xwininfo -name Form1)
grep -q "Width: 800" <<<"$geometry" || fail "window width"
grep -q "Height: 600" <<<"$geometry" || fail "window height"
grep -q "Absolute upper-left X:  $x0" <<<"$geometry" || fail "window not centred"
grep -q "Absolute upper-left Y:  $y0" <<<"$geometry" || fail "window not centred"
properties=$(xprop -name Form1)
grep -q "_NET_WM_STATE(ATOM) = _NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER" \
  <<<"$properties" || fail "does not ask to stay out of the taskbar and the pager"
grep -q "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x1, 0x0" <<<"$properties" || fail "has a frame"

click_start_mission
await tank_up_at_start || fail "no tank facing up on the start cell"
xdotool key Left
await not tank_up_at_start || fail "the arrow key did not reach the game"
kill "$game"
wait "$game" 2>/dev/null || true
game=""

start_game
click_at "${chicken_out_at[@]}"
await not kill -0 "$game" 2>/dev/null || fail "quit did not end the program"
code=0
wait "$game" || code=$?
game=""
[ "$code" = 0 ] || fail "quit ended with code $code"
# click_start_and_grab FILE: clicks "Start Mission" and saves the board area to FILE; succeeds
# once FILE shows the tank on its start cell, that is as soon as the first board is on screen,
# well before its first shell falls (4 s). A click that comes when the board is already
# uncovered lands on the board and does nothing.
click_start_and_grab() {
  click_start_mission
  board_shot "$1"
  [ "$(compare -metric AE "$1[$(cell_in_board 328)]" "$tank_up" null: 2>&1 || true)" = 0 ]
}
for run in first second; do
  start_game --seed 7
  await click_start_and_grab "$work/$run.png" || fail "--seed 7: no board after Start Mission"
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
done
differing=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "two starts with --seed 7 showed different boards ($differing pixels)"
echo "played on $DISPLAY: window, tank, keys, quit and a seeded board as expected"
