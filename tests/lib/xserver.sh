# SPDX-License-Identifier: MIT
# Sourced by the scripts that play the game on a private X server: their scratch directory and
# clean-up, the finished program laid out as installed, starting the server and a window
# manager, waiting for a condition, the game's buttons and looking at a cell of the board on
# screen.

fail() { echo "FAIL: $*" >&2; exit 1; }

# begin_test NAME...: makes the scratch directory `work` and, when the script exits, ends the
# processes whose pids the variables NAME... then hold (in that order, by pid; a variable may be
# an array of pids, and one set back to empty is skipped) and removes the directory. The
# variables start empty.
begin_test() {
  work=$(mktemp -d)
  test_pids=("$@")
  local name
  for name in "$@"; do printf -v "$name" ''; done
  trap end_test EXIT
}
end_test() {
  local name pid
  for name in "${test_pids[@]}"; do
    local -n pids=$name
    for pid in "${pids[@]}"; do
      [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    unset -n pids
  done
  rm -rf "$work"
}

# private_home: a home and a runtime directory (mode 700) of the script's own, inside `work`.
private_home() {
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# stage_program PROGRAM [SOUND_DIRECTORY]: lays PROGRAM out in `work` as a player's installation
# does, bin/tarnwick with the folder it looks for its sounds in first, share/tarnwick/, and puts
# the game's three sounds from SOUND_DIRECTORY there; without SOUND_DIRECTORY the folder is left
# empty, a game with no sound to be had. Leaves the installed program's path in `staged`.
stage_program() {
  mkdir -p "$work/stage/bin" "$work/stage/share/tarnwick"
  cp "$1" "$work/stage/bin/tarnwick"
  [ $# -lt 2 ] || cp "$2"/sound1.wav "$2"/sound2.wav "$2"/sound3.wav "$work/stage/share/tarnwick/"
  staged=$work/stage/bin/tarnwick
}

# start_xserver WORK: starts Xvfb at 1024 x 768 on a display number it picks itself, reachable
# only through its local socket, and waits until it is up. Exports DISPLAY, leaves the server's
# pid in `xserver` for the caller to end, and returns 1 if the server did not start. The server
# outlives its last client (-noreset), so tools that connect one after another always find it.
start_xserver() {
  local work=$1 fd
  exec {fd}>"$work/display"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xserver=$!
  exec {fd}>&-
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# start_openbox WORK: starts openbox on the display, leaves its pid in `wm` and waits until it
# manages the screen; returns 1 if it did not.
start_openbox() {
  openbox --sm-disable >"$1/openbox.log" 2>&1 &
  wm=$!
  await eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# now_ms: the time of day, in ms.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The window's design: window_width, window_height, board_left, board_top, cell_size,
# board_columns, board_rows, and each control's middle in the window (Command1_at=(X Y)).
eval "$(python3 "$(dirname "${BASH_SOURCE[0]}")/../../src/game/form1design.py" shell)"
# The game's window is centred on the 1024 x 768 screen: its client area's top-left.
x0=$(((1024 - window_width) / 2))
y0=$(((768 - window_height) / 2))
# Where the headquarters' buttons are, in the window.
start_mission_at=("${Command1_at[@]}")
chicken_out_at=("${Command3_at[@]}")
# click_at X Y: a click at X,Y in the window.
click_at() { xdotool mousemove $((x0 + $1)) $((y0 + $2)) click 1; }
click_start_mission() { click_at "${start_mission_at[@]}"; }

# await COMMAND...: runs COMMAND every tenth of a second until it succeeds, ten seconds at most.
await() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
not() { ! "$@"; }

# cell_in_board CELL: where board cell CELL (0-339) lies in a picture of the board, as
# ImageMagick writes a region (WxH+X+Y).
cell_in_board() {
  local x=$(($1 % board_columns * cell_size)) y=$(($1 / board_columns * cell_size))
  echo "${cell_size}x$cell_size+$x+$y"
}
# board_shot FILE: saves the board of the centred window, as the screen shows it, to FILE.
board_shot() {
  local size="$((board_columns * cell_size))x$((board_rows * cell_size))"
  import -window root -crop "$size+$((x0 + board_left))+$((y0 + board_top))" +repage "$1"
}

# cell_shows X0 Y0 CELL PICTURE: whether board cell CELL (0-339) of the game's window, its client
# area's top-left at X0,Y0 on the screen, shows exactly the picture in the file PICTURE.
cell_shows() {
  local x=$(($1 + board_left + $3 % board_columns * cell_size))
  local y=$(($2 + board_top + $3 / board_columns * cell_size)) shot
  shot=$(mktemp --suffix=.png)
  import -window root -crop "${cell_size}x$cell_size+$x+$y" +repage "$shot"
  local differing
  differing=$(compare -metric AE "$shot" "$4" null: 2>&1 || true)
  rm -f "$shot"
  [ "$differing" = 0 ]
}
