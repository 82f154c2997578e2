#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The finished program with no sound to be had: installed into a prefix whose sound folder is
# empty, on a private X server under openbox, it plays a mission past its first two shells (a
# bang at 4.5 s and 8.5 s after "Start Mission") in silence, and closing the window from the
# desktop ends it with code 0, having written nothing on stderr.
#   x11silent.sh PROGRAM
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
program=$1
begin_test game wm xserver
private_home

# Laid out as installed, but with nothing in the folder the sounds are looked for in first.
stage_program "$program"
export PULSE_SERVER="unix:$work/no-sound-server"

start_xserver "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"

"$staged" 2>"$work/stderr" &
game=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null || fail "no window"
click_start_mission
started=$(date +%s)
# Two shells' time and some to spare, with the game alive all along: here the time is the thing
# tested, not a wait for something else.
while [ $(($(date +%s) - started)) -lt 11 ]; do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$game" 2>/dev/null || {
  code=0
  wait "$game" || code=$?
  game=""
  fail "the game ended during the mission with code $code: $(head -c 500 "$work/stderr")"
}
xdotool key alt+F4
await not kill -0 "$game" 2>/dev/null || fail "closing the window did not end the game"
code=0
wait "$game" || code=$?
game=""
[ "$code" = 0 ] || fail "the game ended with code $code"
[ ! -s "$work/stderr" ] || fail "the game wrote to stderr: $(head -c 500 "$work/stderr")"
echo "a silent mission past two shells, closed with code 0 and nothing said"
