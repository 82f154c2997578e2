#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game played from the keyboard alone, with no click at all, under a real window manager
# (openbox) on a private X server: the installed program takes the keyboard focus as its window
# opens, then Tab reaches "Start Mission", Return starts the mission and an arrow key drives the
# tank. Twice: once on an empty screen, and once with a terminal focused before the game starts,
# as when a player starts it from there.
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
program=$1
tank_up=$2  # the picture of the tank facing up
begin_test game terminal wm xserver

start_xserver "$work" || fail "Xvfb did not start"
private_home
start_openbox "$work" || fail "openbox did not start"
stage_program "$program"

active() { xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
is_active() { [ "$(active)" = "$(printf '0x%x' "$1")" ]; }
tank_up_at_start() { cell_shows "$x0" "$y0" 328 "$tank_up"; }

# play_by_keys: starts the game and plays it with keys alone, then ends it.
play_by_keys() {
  "$staged" --seed 7 2>"$work/stderr" &
  game=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name '^Form1$' | head -n1)
  await is_active "$window" || fail "$1: the game's window never took the focus (active: $(active))"
  # From the headquarters screen, which holds the focus: "Chicken Out (quit)", "Your Mission",
  # "Start Mission".
  xdotool key Tab Tab Tab Return
  await tank_up_at_start || fail "$1: Tab and Return did not start a mission"
  xdotool key Left
  await not tank_up_at_start || fail "$1: the arrow key did not reach the game"
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
}

play_by_keys "on an empty screen"

xterm -geometry 60x10+0+0 -title terminal &
terminal=$!
window=$(xdotool search --sync --onlyvisible --name '^terminal$' | head -n1)
await is_active "$window" || fail "the terminal never had the focus"
xdotool key Return  # the player's last key in the terminal, the one that starts the game
play_by_keys "with a terminal focused before"
echo "under openbox on $DISPLAY: the game took the focus and was played by keys alone, twice"
