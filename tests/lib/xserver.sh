# SPDX-License-Identifier: MIT
# Sourced by the scripts that play the game on a private X server of their own.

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
