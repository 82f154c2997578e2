#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The finished program on a real Wayland compositor: weston with its desktop shell, shown in a
# window of a private X server so that real key events reach it. The game runs natively through
# Qt's Wayland plugin (it is given no X display) and opens one toplevel of exactly 800 x 600, its
# buffers no larger (no frame drawn around it), titled and naming its desktop file, and says
# nothing on stderr but what libwayland says as it starts, given once the window system has
# started. Then the keys, with no click: Tab takes the focus from the headquarters screen to
# "Chicken Out (quit)" and Return presses it, which ends the program with code 0, without Qt's
# Wayland teardown. Once more with a terminal focused before the game starts: the game takes the
# focus as it opens.
#   wayland.sh PROGRAM [SCREENSHOT]   (SCREENSHOT: where to save the screen, to look at)
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
program=$1
screenshot=${2:-}
begin_test game terminal compositor xserver

start_xserver "$work" || fail "Xvfb did not start"
private_home
export WAYLAND_DISPLAY=tarnwick-test
# No key repeat: a key's release that reaches a busy compositor late must not make it a second press.
printf '[keyboard]\nrepeat-rate=0\n' >"$work/weston.ini"
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 \
  --config="$work/weston.ini" --socket="$WAYLAND_DISPLAY" >"$work/weston.log" 2>&1 &
compositor=$!
await test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start"

# The client's side of the protocol, as Qt speaks it.
start_game() {
  env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" >"$work/stdout" \
    2>"$work/protocol" &
  game=$!
}
sent() { grep -q -- "$1" "$work/protocol"; }
# quit_by_keys: the keys, as real X events into the compositor's window, which hands them to the
# game. Each is sent once the game has been given the one before (evdev's 15 is Tab).
quit_by_keys() {
  xdotool key Tab
  await sent 'wl_keyboard@[0-9]*\.key([0-9]*, [0-9]*, 15, 0)' || fail "Tab never reached the game"
  xdotool key Return
  await sent 'xdg_toplevel@[0-9]*\.destroy()' ||
    fail "Tab and Return did not reach \"Chicken Out (quit)\": the window stayed"
  # Qt 6.4's Wayland client can deadlock as it closes its connection, and the game leaves
  # without that teardown on Wayland (src/ui/main.cpp). The deadlock is rare, so this check is
  # no guard for that work-around (the next check is): without it, the program hung here in 4
  # of 50 runs under two busy loops when it was found, and in none of 12 later runs; with it, 60
  # of 60 ended.
  await not kill -0 "$game" 2>/dev/null || fail "the window closed but the program did not end"
  local status=0
  wait "$game" || status=$?
  game=""
  [ "$status" -eq 0 ] || fail "the game ended with code $status"
  # It left by that way out: Qt's Wayland client was not torn down, which would let go of the
  # shell's global among the first things it does.
  ! sent 'xdg_wm_base@[0-9]*\.destroy()' ||
    fail "Qt's Wayland connection was torn down as the game left: the way out was not taken"
}
start_game
await sent 'create_buffer' || fail "no buffer drawn within 10 s"
# The first frame is shown and the window holds the keyboard's focus.
await sent 'wl_keyboard@[0-9]*\.enter(' || fail "the window never had the keyboard's focus"
kill -0 "$game" 2>/dev/null || fail "the game ended on Wayland: $(tail -n 3 "$work/protocol")"
# The libraries' words while the window system starts are held back until it has started, then
# given all the same: the trace begins with the first request, the registry asked for.
head -n1 "$work/protocol" | grep -q -- '-> wl_display@1\.get_registry(' ||
  fail "what was said as the window system started is lost: $(head -n1 "$work/protocol")"
sent 'xdg_toplevel@[0-9]*\.set_title("Form1")' || fail "no toplevel titled Form1"
sent 'xdg_toplevel@[0-9]*\.set_app_id("tarnwick")' || fail "the window does not name its desktop file"
sent 'xdg_toplevel@[0-9]*\.set_min_size(800, 600)' || fail "the window's least size is not 800 x 600"
sent 'xdg_toplevel@[0-9]*\.set_max_size(800, 600)' || fail "the window's greatest size is not 800 x 600"
# The sizes of the buffers shown on the toplevel's own surface (not on the pointer's or any
# other): a frame drawn by the client would make them larger than the window's contents. Object
# ids are used again once let go, so each is read as it stands at that line.
toplevel_buffers() {
  awk '
    function id(pattern) { return match($0, pattern) ? substr($0, RSTART, RLENGTH) : "" }
    / -> .*create_buffer\(new id wl_buffer@/ {
      split(id("wl_buffer@[0-9]+, [0-9]+, [0-9]+, [0-9]+"), f, ", "); size[f[1]] = f[3] "x" f[4]
    }
    / -> .*get_xdg_surface\(new id xdg_surface@/ {
      split(id("xdg_surface@[0-9]+, wl_surface@[0-9]+"), f, ", "); of[f[1]] = f[2]
    }
    / -> xdg_surface@[0-9]+\.get_toplevel\(/ { toplevel = of[id("xdg_surface@[0-9]+")] }
    / -> wl_surface@[0-9]+\.attach\(wl_buffer@/ {
      if (id("wl_surface@[0-9]+") == toplevel) print size[id("wl_buffer@[0-9]+")]
    }' "$work/protocol" | sort -u
}
buffers=$(toplevel_buffers)
[ "$buffers" = "800x600" ] || fail "the window's buffers are $(echo $buffers), not 800x600 alone"
[ -z "$screenshot" ] || import -window root "$screenshot"

xdotool mousemove --sync 500 400  # not the centre, where the pointer starts
quit_by_keys
# Anything the game said on stderr besides the protocol trace.
said=$(grep -v '^\[[ 0-9.]*\] ' "$work/protocol" || true)
[ -z "$said" ] || fail "the game printed: $said"

WAYLAND_DEBUG=client weston-terminal >/dev/null 2>"$work/terminal" &
terminal=$!
await grep -q 'wl_keyboard@[0-9]*\.enter(' "$work/terminal" ||
  fail "the terminal never had the keyboard's focus"
start_game
await sent 'wl_keyboard@[0-9]*\.enter(' || fail "the game did not take the focus from the terminal"
await grep -q 'wl_keyboard@[0-9]*\.leave(' "$work/terminal" || fail "the terminal kept the focus"
quit_by_keys
echo "on Wayland: one frameless 800 x 600 toplevel, Form1 (tarnwick); it took the keyboard's" \
  "focus as it opened, also from a terminal, and the keys reached it"
