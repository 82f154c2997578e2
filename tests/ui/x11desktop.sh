#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays the finished program under a real window manager (openbox) on a private X server:
# the window asks to stay out of the taskbar and the pager, and keeps them out once mapped;
# F7 held for three seconds, real key events with the server's own auto-repeat, leaves no
# backlog: an arrow key pressed after its release is handled within about one F7 hold.
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
program=$1
tank_up=$2  # the picture of the tank facing up
limit_ms=${3:-2500}  # one hold is 500 ms; the margin is for a loaded machine
begin_test game wm xserver

start_xserver "$work" || fail "Xvfb did not start"
private_home

start_openbox "$work" || fail "openbox did not start"

"$program" 2>"$work/stderr" &
game=$!
xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null

# openbox sets the state once it manages the window, which may be a moment after it shows.
state() { xprop -name Form1 _NET_WM_STATE; }
await eval 'state | grep -q _NET_WM_STATE_SKIP_TASKBAR' || fail "listed in the taskbar: $(state)"
await eval 'state | grep -q _NET_WM_STATE_SKIP_PAGER' || fail "listed in the pager: $(state)"
# Where openbox has put it, once it has: 800 x 600 and centred.
placed() {
  local geometry
  geometry=$(xwininfo -name Form1)
  grep -q "Width: 800" <<<"$geometry" && grep -q "Height: 600" <<<"$geometry" &&
    grep -q "Absolute upper-left X:  $x0" <<<"$geometry" &&
    grep -q "Absolute upper-left Y:  $y0" <<<"$geometry"
}
await placed || fail "the window manager resized or moved the window: $(xwininfo -name Form1)"
# Whether the start cell (column 8, row 16) shows the tank facing up.
tank_up_at_start() { cell_shows "$x0" "$y0" 328 "$tank_up"; }

xset r on
click_start_mission
await tank_up_at_start || fail "no tank facing up on the start cell"

# The tank stays put and faces up through the flashes; only the arrow changes its cell.
xdotool keydown F7
sleep 3  # the key held: the server's auto-repeat goes on all this time
xdotool keyup F7
released=$(now_ms)
xdotool key Left
await not tank_up_at_start || fail "the arrow key after a held F7 never reached the game"
waited=$(($(now_ms) - released))
[ "$waited" -le "$limit_ms" ] || fail "the arrow key took $waited ms after F7 was released"
echo "under openbox on $DISPLAY: out of taskbar and pager; arrow handled $waited ms after a 3 s F7"
