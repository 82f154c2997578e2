#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server dies under the game during a mission, once with the sound playing on a private
# PulseAudio server and once with that server hung (SIGSTOP) while the game waits on it: each time
# the game ends with code 1, promptly, having said only Qt's own line about the lost connection.
# Built with ThreadSanitizer, that also shows that no sound thread was inside OpenAL as OpenAL was
# torn down (Qt leaves by exit(1), past the sound module's own clean-up).
#   x11gone.sh PROGRAM SOUND_DIRECTORY
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
# shellcheck source=../lib/pulse.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/pulse.sh"
program=$1
sounds=$2
begin_test game xserver pulse
# A stopped server would not end.
trap '[ -n "$pulse" ] && kill -CONT "$pulse" 2>/dev/null; end_test' EXIT
private_home

stage_program "$program" "$sounds"

start_pulse "$work/pulse" || fail "the sound server did not start"
export PULSE_SERVER=$pulse_server

# Whether the game is among the sound server's clients, or waits in the hung server's queue.
game_connected() { pactl list clients 2>/dev/null | grep -q "application.process.id = \"$game\""; }
waiting_connections() { [ "$(ss -xlH src "$work/pulse/native" | awk '{ print $3 }')" -gt 0 ]; }

for hung in no yes; do
  start_xserver "$work" || fail "Xvfb did not start"
  [ "$hung" = yes ] && kill -STOP "$pulse"
  "$staged" 2>"$work/stderr" &
  game=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null || fail "no window"
  click_start_mission
  if [ "$hung" = yes ]; then
    await waiting_connections || fail "the game did not connect to the hung server"
  else
    await game_connected || fail "the game did not connect to the sound server"
  fi

  kill "$xserver"
  wait "$xserver" 2>/dev/null || true
  xserver=""
  lost=$(date +%s%N)
  await not kill -0 "$game" 2>/dev/null || fail "the game outlived its X server (server hung: $hung)"
  took=$((($(date +%s%N) - lost) / 1000000))
  code=0
  wait "$game" || code=$?
  game=""
  [ "$hung" = yes ] && kill -CONT "$pulse"
  echo "X server gone, sound server hung: $hung; the game ended with $code within ${took} ms"
  [ "$code" = 1 ] || fail "the game ended with code $code: $(head -c 2000 "$work/stderr")"
  [ "$took" -le 3000 ] || fail "the game took ${took} ms to end"
  [ "$(grep -vc 'X11' "$work/stderr")" = 0 ] && [ "$(wc -l <"$work/stderr")" = 1 ] ||
    fail "the game said more than Qt's line about X11: $(head -c 2000 "$work/stderr")"
done
echo "the game ends with code 1 and one line when its X server dies, the sound server up or hung"
