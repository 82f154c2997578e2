#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Wins a mission through Orca alone, as a blind player does: Orca runs with its speech on (a
# speech server of the test's own that makes no sound), and the player (playbyorca.py) knows only
# the words Orca's debug file says it spoke and presses only keys, the game never clicked. It
# waits for the game to take the focus as it opens, Tabs through the briefing and back, starts a
# mission, reads the board by Orca's flat review and the tank's place by where-am-I, takes F7's
# mines into account, holds Ctrl over Orca's keypad review keys (the tank must not move), and
# drives to every control system in turn, then Tabs to "OK".
#   orcaplay.sh PROGRAM [SEED [LOG]]   (LOG: where to keep every word Orca said)
# Orca runs once per user and will not start beside another: run as root, the test runs as a
# user of its own, so that no other Orca on the machine (a developer's own, say) stands in its
# way; the program and the test's scripts are copied where that user can read them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1
seed=${2:-8}
keep=${3:-}
orca_user=tarnwick-orca

if [ "$(id -u)" = 0 ] && [ "$(id -un)" != "$orca_user" ]; then
  id -u "$orca_user" >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$orca_user" || id -u "$orca_user" >/dev/null
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  mkdir -p "$copy/tests"
  cp -r "$here/../lib" "$here/../ui" "$copy/tests/"
  mkdir -p "$copy/src/game"
  cp "$here/../../src/game/form1design.py" "$here/../../src/game/form1.json" "$copy/src/game/"
  cp "$program" "$copy/tarnwick"
  chown -R "$orca_user" "$copy"
  code=0
  runuser -u "$orca_user" -- bash "$copy/tests/ui/orcaplay.sh" "$copy/tarnwick" "$seed" \
    "$copy/heard" || code=$?
  [ -z "$keep" ] || cp "$copy/heard" "$keep" 2>/dev/null || true
  exit "$code"
fi

# shellcheck source=../lib/xserver.sh
source "$here/../lib/xserver.sh"
# shellcheck source=../lib/a11y.sh
source "$here/../lib/a11y.sh"
begin_test game orca registry launcher bus wm xserver
# Orca is ended and reaped before the script ends: until reaped it still counts as an Orca.
end_orca() {
  if [ -n "$orca" ] && kill -KILL "$orca" 2>/dev/null; then wait "$orca" 2>/dev/null || true; fi
}
trap 'end_orca; end_test' EXIT
private_home

start_xserver "$work" || fail "Xvfb did not start"
start_openbox "$work" || fail "openbox did not start"
start_a11y_session "$work" || fail "the accessibility bus did not start"

# Only one Orca of a user can run: wait a while for another run's to end, and skip rather than
# end an Orca this test did not start.
others() { pgrep -u "$(id -u)" -x orca | paste -sd ' '; }
busy() { [ -n "$(others)" ]; }
for _ in $(seq 90); do busy || break; sleep 1; done
if busy; then
  echo "skipped: another Orca of this user is running (pid $(others)), and only one can run"
  exit 77
fi
# Speech on, through the silent server; a table cell is read alone, not its whole row, as the
# README advises.
mkdir "$work/orca"
cat >"$work/orca/user-settings.conf" <<'SETTINGS'
{"general": {"enableSpeech": true, "speechServerFactory": "silentspeech",
             "readFullRowInGUITable": false},
 "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "enableSpeech": true,
                          "speechServerFactory": "silentspeech", "readFullRowInGUITable": false,
                          "pronunciations": {}, "keybindings": {}}}}
SETTINGS
/usr/bin/python3 "$here/orcalines.py" --user-prefs "$work/orca" --debug-file "$work/orca.debug" \
  >"$work/orca.log" 2>&1 &
orca=$!
started() { grep -q "EVENT MANAGER: Activated" "$work/orca.debug" 2>/dev/null; }
await eval 'started || ! kill -0 "$orca" 2>/dev/null'
if ! started && grep -q "Another screen reader process is already running" "$work/orca.log"; then
  echo "skipped: another Orca of this user started at the same moment, and only one can run"
  exit 77
fi
started || { cat "$work/orca.log"; fail "Orca did not start"; }
grep -q "SPEECH: Using speech server factory: silentspeech" "$work/orca.debug" ||
  fail "Orca's speech is not on"

"$program" --seed "$seed" 2>"$work/game.log" &
game=$!
log=${keep:-$work/heard}
code=0
/usr/bin/python3 "$here/playbyorca.py" "$work/orca.debug" "$log" || code=$?
cat "$log"
[ "$code" = 0 ] || fail "the game was not played through by Orca's words alone"
echo "won through Orca's words alone, seed $seed"
