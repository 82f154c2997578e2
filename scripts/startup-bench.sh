#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the game's start against a bare Qt 6 window of the same size. A benchmark, not a test.
#
# The game is installed into a scratch prefix and run from there, so it finds its sound cues as
# a player's game does. Every round starts, in a rotating order, the bare window, the game with
# no sound server and the game with a private PulseAudio server (a null sink), all on one private
# X server, and the captioned bare window. The game opens its sound device only when a mission starts, which no round does, so
# with a server it should start as it does without one. The first paint is timed from the X
# server's side (XDamage); the peak resident memory is taken at the first paint and when the
# program is ended a second later (what starts after the first paint only counts in the second).
# A second yardstick, "bare+text", is the bare window that also sets the headquarters' four
# captions in the game's fonts: the part of any start that is Qt's text machinery.
# Prints every round, the medians with their spread, and the game's ratios to the bare window.
#
#   bash scripts/startup-bench.sh [ROUNDS] [[LABEL=]OTHER_PROGRAM ...]
#
# ROUNDS defaults to 9 (at least 7). Each OTHER_PROGRAM, another build of the game (an installed
# one, if its sound should count), joins every round under both sound conditions for comparison,
# named by its LABEL ("other", or "other1", "other2" ... when there are several).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-9}
[ "$rounds" -ge 7 ] || { echo "at least 7 rounds" >&2; exit 2; }
shift $(($# > 0 ? 1 : 0))
other_labels=() other_programs=()
for other in "$@"; do
  label=other
  [ $# -gt 1 ] && label=other$((${#other_labels[@]} + 1))
  if [[ $other == *=* ]]; then label=${other%%=*} other=${other#*=}; fi
  other=$(realpath "$other")
  [ -x "$other" ] || { echo "not a program: $other" >&2; exit 2; }
  other_labels+=("$label") other_programs+=("$other")
done

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
# shellcheck source=../tests/lib/xserver.sh
source "$repo/tests/lib/xserver.sh"
# shellcheck source=stage.sh
source "$repo/scripts/stage.sh"
# shellcheck source=../tests/lib/pulse.sh
source "$repo/tests/lib/pulse.sh"
ensure_packages "${TARNWICK_PACKAGES[@]}" libxcb-damage0-dev

begin_test pulse xserver

cd "$repo"
stage_game "$work/stage" bare_window bare_window_captions startup_probe
bin="$repo/build/default"
probe="$bin/bench/startup_probe"
game="$work/stage/bin/tarnwick"

start_xserver "$work" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
unset QT_SCALE_FACTOR PULSE_SERVER
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

start_pulse "$work/pulse" || { echo "the sound server did not start" >&2; exit 1; }
with_server=$pulse_server
without_server="unix:$work/no-server.socket"  # nothing listens there

# The contenders: a name, the sound server they are given, the program.
names=(bare game-quiet game-sound bare+text)
servers=("$without_server" "$without_server" "$with_server" "$without_server")
programs=("$bin/bench/bare_window" "$game" "$game" "$bin/bench/bare_window_captions")
for k in "${!other_programs[@]}"; do
  names+=("${other_labels[$k]}-quiet" "${other_labels[$k]}-sound")
  servers+=("$without_server" "$with_server")
  programs+=("${other_programs[$k]}" "${other_programs[$k]}")
done
count=${#names[@]}

run() {  # run INDEX SETTLE_MS: prints the probe's figures
  PULSE_SERVER=${servers[$1]} "$probe" "$2" "${programs[$1]}"
}

# One warm-up start each, so that none pays for a cold disk cache; the game with the server is
# checked to stay off it at the headquarters, where it has no sound to play.
for i in $(seq 0 $((count - 1))); do run "$i" 300 >/dev/null; done
PULSE_SERVER=$with_server "$game" >/dev/null 2>&1 &
checked=$!
sleep 1.5
connected=$(PULSE_SERVER=$with_server pactl list clients |
  grep -c "application.process.id = \"$checked\"" || true)
kill "$checked" 2>/dev/null || true
wait "$checked" 2>/dev/null || true
[ "$connected" -eq 0 ] ||
  echo "warning: the game connected to the sound server before any mission started" >&2

printf '%-6s' round
for name in "${names[@]}"; do printf ' %22s' "$name ms/MiB"; done
echo
for round in $(seq "$rounds"); do
  printf '%-6s' "$round"
  # The order turns by one each round, so no contender always follows the same one.
  for k in $(seq 0 $((count - 1))); do
    i=$(((k + round) % count))
    read -r ms kib painted < <(run "$i" 1000)
    echo "$ms $kib $painted" >>"$work/${names[$i]}"
  done
  for name in "${names[@]}"; do
    awk '{ printf " %12.1f %9.1f", $1, $2 / 1024 }' <(tail -n1 "$work/$name")
  done
  echo
done

# column N of a contender's rounds: median, first and third quartile
stats() {
  cut -d' ' -f"$2" "$work/$1" | sort -g | awk '{ v[NR] = $1 }
    function at(q,  p, i) { p = 1 + (NR - 1) * q; i = int(p); return v[i] + (p - i) * (v[i + 1] - v[i]) }
    END { print at(0.5), at(0.25), at(0.75) }'
}

echo
echo "medians over $rounds rounds (quartiles in brackets); ratios to the bare window:"
read -r bare_ms _ _ < <(stats bare 1)
read -r bare_kib _ _ < <(stats bare 2)
read -r bare_painted _ _ < <(stats bare 3)
for name in "${names[@]}"; do
  read -r ms ms1 ms3 < <(stats "$name" 1)
  read -r kib kib1 kib3 < <(stats "$name" 2)
  read -r painted _ _ < <(stats "$name" 3)
  awk -v n="$name" -v ms="$ms" -v ms1="$ms1" -v ms3="$ms3" -v kib="$kib" -v kib1="$kib1" \
    -v kib3="$kib3" -v p="$painted" -v bms="$bare_ms" -v bkib="$bare_kib" -v bp="$bare_painted" 'BEGIN {
    printf "  %-12s first paint %6.1f ms [%5.1f-%5.1f] x%.2f   peak %5.1f MiB [%4.1f-%4.1f] x%.2f   peak at first paint %5.1f MiB x%.2f\n",
      n, ms, ms1, ms3, ms / bms, kib / 1024, kib1 / 1024, kib3 / 1024, kib / bkib, p / 1024, p / bp
  }'
done
