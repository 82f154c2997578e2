#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The finished program's sound, as a player hears it: installed with its sounds beside it, on a
# private X server and a private PulseAudio server with only a null sink, whose monitor is
# recorded. At the headquarters the game neither loads OpenAL nor connects to the server;
# "Start Mission" connects it, and the first shell's bang (cue 2, 4000 ms of artillery and 600 ms of blast) is
# the first sound heard. With the server hung (SIGSTOP) the window still shows promptly, the
# game still does not connect before "Start Mission", and once a mission has started with the
# sound waiting on the hung server, closing the window from the desktop (openbox, Alt+F4)
# still ends the program promptly.
#   x11sound.sh PROGRAM SOUND_DIRECTORY
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
# shellcheck source=../lib/pulse.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/pulse.sh"
program=$1
sounds=$2
begin_test game parec wm pulse xserver
# A stopped server is let go on again, so that it can end.
trap 'kill -CONT "$pulse" 2>/dev/null || true; kill -KILL "$game" 2>/dev/null || true; end_test' EXIT
rate=44100

# Installed as a package lays it out: the program finds its sounds in ../share/tarnwick/.
stage_program "$program" "$sounds"

start_xserver "$work" || fail "Xvfb did not start"

# The server keeps its state in its own directory; every client is pointed at its socket.
start_pulse "$work/pulse" || fail "the sound server did not start"
pulse_client_env "$work/pulse"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

parec --device=nullsink.monitor --rate=$rate --channels=1 --format=s16le --raw \
  --latency-msec=10 >"$work/recording.raw" 2>"$work/parec.log" &
parec=$!
await test -s "$work/recording.raw" || fail "parec recorded nothing"
# How far the recording has come, in samples: the recording's own clock.
recorded() { echo $(($(stat -c %s "$work/recording.raw") / 2)); }

# Waits up to $1 seconds for the window; prints how long it took, in ms.
await_window() {
  local begin
  begin=$(now_ms)
  timeout "$1" xdotool search --sync --onlyvisible --name '^Form1$' >/dev/null ||
    fail "no window within $1 s"
  echo $(($(now_ms) - begin))
}
# Whether the game is among the sound server's clients.
game_connected() { pactl list clients 2>/dev/null | grep -q "application.process.id = \"$game\""; }
# Whether the game has loaded the sound library.
openal_loaded() { grep -q 'libopenal\.so' "/proc/$game/maps"; }

# 1. The bang of the first shell, heard. The game plays at a raised priority where the test may
# give it one (as root): on a machine as busy as a shared build host, a client at the usual
# priority is starved now and then, its stream runs dry as a cue starts, and the cue is heard
# broken up (loud, but unlike the cue). That is the machine, not the game.
raised=()
[ "$(id -u)" -ne 0 ] || raised=(nice -n -10)
"${raised[@]}" "$staged" 2>"$work/stderr" &
game=$!
await_window 20 >/dev/null
sleep 1  # long enough for a sound started with the window to have connected
! game_connected || fail "the game connected to the sound server at the headquarters"
! openal_loaded || fail "the game loaded OpenAL at the headquarters"
click_start_mission
# The click as a place in the recording: a little after it, if anything, so a late bang may
# read later still but an early one never reads late.
clicked=$(recorded)
await game_connected || fail "the game did not connect to the sound server after Start Mission"
openal_loaded || fail "the game plays sound without having loaded OpenAL"
# Until the recording is 7 s past the click (the bang is due at 4.6 s), a minute at most.
for _ in $(seq 600); do [ "$(recorded)" -ge $((clicked + 7 * rate)) ] && break; sleep 0.1; done
[ "$(recorded)" -ge $((clicked + 7 * rate)) ] || fail "the recording stalled"
kill "$game"
wait "$game" 2>/dev/null || true
game=""
kill "$parec"
wait "$parec" 2>/dev/null || true
parec=""

# Where the first sound after the click starts (a sample above 1 % of full scale), and how
# well its first 40 ms match the head of cue 2 (normalised cross-correlation, best over
# 10 ms either way, since the level threshold trips a little after the true start).
sox "$sounds/sound2.wav" -t raw -e signed -b 16 -c 1 -r $rate "$work/cue2.raw" trim 0 0.04
od -An -v -td2 -w2 "$work/cue2.raw" >"$work/cue2.txt"
read -r onset score < <(
  od -An -v -td2 -w2 "$work/recording.raw" | awk -v from="$clicked" -v rate=$rate \
    -v template="$work/cue2.txt" '
    BEGIN { while ((getline t < template) > 0) tpl[n++] = t + 0 }
    { x[NR - 1] = $1 + 0 }
    END {
      for (i = from; i < NR; i++) if (x[i] > 327 || x[i] < -327) { at = i; break }
      if (at == "") { print "none 0"; exit }
      shift = int(rate / 100); best = 0
      for (lag = -shift; lag <= shift; lag++) {
        dot = 0; ex = 0; et = 0
        for (k = 0; k < n; k++) {
          v = x[at + lag + k]; dot += v * tpl[k]; ex += v * v; et += tpl[k] * tpl[k]
        }
        if (ex > 0 && dot / sqrt(ex * et) > best) best = dot / sqrt(ex * et)
      }
      printf "%d %.3f\n", (at - from) * 1000 / rate, best
    }')
[ "$onset" != none ] || fail "nothing was heard after Start Mission"
echo "first sound ${onset} ms after the click, matching cue 2 at $score"
[ "$onset" -ge 4300 ] && [ "$onset" -le 6000 ] ||
  fail "the first sound came ${onset} ms after the click, not with the first shell's bang"
awk -v s="$score" 'BEGIN { exit !(s >= 0.8) }' || fail "the first sound is not cue 2 (match $score)"
[ ! -s "$work/stderr" ] || fail "the game wrote to stderr: $(head -c 500 "$work/stderr")"

# 2. A hung server holds up neither the window nor quitting. The only way off the board is to
# win, lose or close the window; the desktop closes it.
start_openbox "$work" || fail "openbox did not start"
# A stopped server leaves connections waiting, unanswered, in its socket's queue.
waiting_connections() { ss -xlH src "$work/pulse/native" | awk '{ print $3 }'; }
kill -STOP "$pulse"
"$staged" 2>"$work/stderr" &
game=$!
shown=$(await_window 20)
echo "window shown ${shown} ms after start with the sound server hung"
[ "$shown" -le 5000 ] || fail "the window took ${shown} ms to show with the server hung"
sleep 1  # long enough for the game to have connected, had it tried
[ "$(waiting_connections)" = 0 ] || fail "the game connected to the hung server at the headquarters"
click_start_mission
await eval '[ "$(waiting_connections)" -gt 0 ]' ||
  fail "the game did not connect to the hung server after Start Mission"
# The sound thread is now waiting on the server.
xdotool key alt+F4
closed=$(now_ms)
for _ in $(seq 400); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
kill -0 "$game" 2>/dev/null && fail "closing the window did not end the program with the server hung"
quit=$(($(now_ms) - closed))
code=0
wait "$game" || code=$?
game=""
echo "quit took ${quit} ms with the sound server hung"
[ "$code" = 0 ] || fail "quit ended with code $code"
[ "$quit" -le 3000 ] || fail "quit took ${quit} ms with the server hung"
kill -CONT "$pulse"
[ ! -s "$work/stderr" ] || fail "the game wrote to stderr: $(head -c 500 "$work/stderr")"
echo "no sound at the headquarters; heard the first shell's bang; window and quit prompt with a hung sound server"
