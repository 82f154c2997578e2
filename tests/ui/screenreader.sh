#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Wins a mission by ear on a private X server and a private accessibility bus: the player
# (playbyear.py) knows only what AT-SPI gives a screen reader, the board's table, its focused
# cell, the focused button and the spoken messages, and presses only Tab, Enter, the arrows and
# F7. With `orca`, Orca itself listens on the same bus, and what it said is checked against each
# event of the mission and the buttons Tab reached: Orca writes every utterance to its debug file
# before it reaches a speech server, and finds none.
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
program=$1
with=${2:-}
seed=8
begin_test player game orca registry launcher bus wm xserver
# Orca is ended and reaped before the script ends: until reaped it still counts as an Orca, and
# would hold up the next run.
end_orca() {
  if [ -n "$orca" ] && kill -KILL "$orca" 2>/dev/null; then wait "$orca" 2>/dev/null || true; fi
}
trap 'end_orca; end_test' EXIT
private_home

start_xserver "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" >"$work/bus.log" 2>&1 &
bus=$!
await test -s "$work/bus-address" || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher=$!
a11y_bus() {
  dbus-send --session --reply-timeout=2000 --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix
}
await a11y_bus || fail "the accessibility bus did not start"
/usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1 &
registry=$!

if [ "$with" = orca ]; then
  # Orca runs once per user, and will not start beside another: wait a while for another run's
  # to end, and skip rather than end an Orca this test did not start.
  others() { pgrep -u "$(id -u)" -x orca | paste -sd ' '; }
  busy() { [ -n "$(others)" ]; }
  for _ in $(seq 90); do busy || break; sleep 1; done
  if busy; then
    echo "skipped: another Orca of this user is running (pid $(others)), and only one can run"
    exit 77
  fi
  # No speech server: Orca logs each utterance all the same. A table cell is read alone, not
  # its whole row, as the README advises.
  mkdir "$work/orca"
  cat >"$work/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enableSpeech": false, "readFullRowInGUITable": false},
 "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "enableSpeech": false,
                          "readFullRowInGUITable": false, "pronunciations": {}, "keybindings": {}}}}
SETTINGS
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/orcalines.py" --user-prefs "$work/orca" --debug-file "$work/orca.debug" >"$work/orca.log" 2>&1 &
  orca=$!
  # Each utterance is a line "time - SPEECH OUTPUT: 'words'{voice}".
  spoken() { sed -n "s/^.* - SPEECH OUTPUT: '\\(.*\\)'{.*}\$/\\1/p" "$work/orca.debug" 2>/dev/null; }
  started() { grep -q "EVENT MANAGER: Activated" "$work/orca.debug" 2>/dev/null; }
  await eval 'started || ! kill -0 "$orca" 2>/dev/null'
  if ! started && grep -q "Another screen reader process is already running" "$work/orca.log"; then
    echo "skipped: another Orca of this user started at the same moment, and only one can run"
    exit 77
  fi
  started || { cat "$work/orca.log"; fail "Orca did not start"; }
fi

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" --seed "$seed" 2>"$work/game.log" &
game=$!
# Every wait here ends, and says what it waited for: xdotool's own --sync waits for the window
# for ever, even for a game that has ended.
window=""
shown() {
  kill -0 "$game" 2>/dev/null || fail "the game ended before its window showed: $(cat "$work/game.log")"
  window=$(xdotool search --onlyvisible --name '^Form1$' | head -n1)
  [ -n "$window" ]
}
deadline=$((SECONDS + 20))
until shown; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the game's window did not show within 20 s"
  sleep 0.1
done
xdotool windowfocus --sync "$window"
[ "$(xdotool getwindowfocus)" = "$window" ] || fail "the game's window never had the focus"
code=0
# With Orca listening, the player waits as one does for each message to be spoken.
pace=0
[ "$with" != orca ] || pace=0.5
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/playbyear.py" "$work/heard" "$pace" || code=$?
cat "$work/heard"
[ "$code" = 0 ] || fail "the briefing, the mission or the way back was not played through by ear"

if [ "$with" = orca ]; then
  # Orca reads the events at its own pace, after the player is done.
  for _ in $(seq 600); do
    spoken >"$work/spoken"
    grep -q "^OK push button" "$work/spoken" && break
    sleep 0.1
  done
  echo "--- Orca said:"
  grep -v '^grass\.$\|^rock\.$\|^mud\.$\|^control system\.$' "$work/spoken" || true
  heard() { grep -q -- "$1" "$work/spoken" || fail "Orca never said: $1"; }
  heard "^notification Mission\. North .*, south edge, west .*\.$"
  heard "^notification Blocked: edge\.$"
  heard "^notification [0-9]* mines: row [0-9]*, column [0-9]*"
  heard "^notification North .* Warning: mine close by\.$"
  heard "^notification North .* Control system smashed, 9 left\.$"
  heard "^notification North .* Control system smashed, none left\. Well done, You have disabled the mine field and made the world a safe place again !!!$"
  heard "^tank\.$"
  # Tab is told the button it reached.
  heard "^Back To Headquarters push button\.$"
  heard "^Start Mission push button\.$"
  heard "^OK push button\.$"
fi
