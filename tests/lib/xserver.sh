# SPDX-License-Identifier: MIT
# Sourced by the scripts that play the game on a private X server: starting the server, waiting
# for a condition and looking at a cell of the board on screen.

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

# await COMMAND...: runs COMMAND every tenth of a second until it succeeds, ten seconds at most.
await() {
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  return 1
}
not() { ! "$@"; }

# cell_shows X0 Y0 CELL PICTURE: whether board cell CELL (0-339) of the game's window, its client
# area's top-left at X0,Y0 on the screen, shows exactly the picture in the file PICTURE.
cell_shows() {
  local x=$(($1 + 80 + $3 % 20 * 32)) y=$(($2 + $3 / 20 * 32)) shot
  shot=$(mktemp --suffix=.png)
  import -window root -crop "32x32+$x+$y" +repage "$shot"
  local differing
  differing=$(compare -metric AE "$shot" "$4" null: 2>&1 || true)
  rm -f "$shot"
  [ "$differing" = 0 ]
}
