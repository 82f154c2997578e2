#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures how long after a shell's blast ends on screen its bang is heard, and what the sound
# costs in CPU, for the game's own mixing period against others. A benchmark, not a test.
#
# The game is installed into a scratch prefix with its sounds and played on a private X server
# and a private PulseAudio server (a null sink, recorded with parec) by bench/bang_probe, which
# clicks "Start Mission" and times each shell from the X server's report of the blast's end to
# the bang's onset in the recording. Every round plays each contender in turn, from the same
# board seed: "game" is the game as it comes (its own period, unless the user has chosen one);
# a contender written SIZExCOUNT is the game given an OpenAL settings file (ALSOFT_CONF) with
# that many periods of that many frames. OpenAL's own default is 1024x3.
# Each bang is also compared as a whole with its file ("whole": 1 is a perfect copy; a gap or
# a cut from an underrun drops it well below 0.9). CPU is the game's time on a CPU per minute of
# the mission, in all and for its busiest threads.
#
#   bash scripts/bang-bench.sh [ROUNDS] [SHELLS] [CONTENDERS] [LOAD]
#
# ROUNDS defaults to 5 and SHELLS (per round and contender) to 4; CONTENDERS to "game 1024x3";
# LOAD, the number of busy loops run beside the game to load the machine, to 0.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-5}
shells=${2:-4}
read -r -a names <<<"${3:-game 1024x3}"
load=${4:-0}

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
# shellcheck source=stage.sh
source "$repo/scripts/stage.sh"
# shellcheck source=../tests/lib/xserver.sh
source "$repo/tests/lib/xserver.sh"
# shellcheck source=../tests/lib/pulse.sh
source "$repo/tests/lib/pulse.sh"
ensure_packages "${TARNWICK_PACKAGES[@]}" libxcb-damage0-dev

begin_test busy pulse xserver
busy=()

cd "$repo"
stage_game "$work/stage" bang_probe
probe="$repo/build/default/bench/bang_probe"
game="$work/stage/bin/tarnwick"
cue="$repo/art/sounds/sound2.wav"

start_xserver "$work" || { echo "FAIL: Xvfb did not start" >&2; exit 1; }
# A home of its own, so no settings of the user's reach OpenAL.
unset QT_SCALE_FACTOR ALSOFT_CONF XDG_CONFIG_HOME XDG_CONFIG_DIRS
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

start_pulse "$work/pulse" || { echo "FAIL: the sound server did not start" >&2; exit 1; }
export PULSE_SERVER=$pulse_server

for name in "${names[@]}"; do
  [ "$name" = game ] && continue
  [[ $name =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "not a contender: $name" >&2; exit 2; }
  printf 'period_size = %s\nperiods = %s\n' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >"$work/$name.conf"
done
for _ in $(seq "$load"); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done

run() {  # run NAME SEED: the probe's lines for one contender
  if [ "$1" = game ]; then
    "$probe" "$shells" "$cue" nullsink.monitor "$game" --seed "$2"
  else
    ALSOFT_CONF="$work/$1.conf" "$probe" "$shells" "$cue" nullsink.monitor "$game" --seed "$2"
  fi
}

echo "latency from a blast's end on screen to its bang heard, ms (cell: ms whole-cue match):"
for round in $(seq "$rounds"); do
  seed=$((1000 + round))
  count=${#names[@]}
  # The order turns by one each round, so no contender always follows the same one.
  for k in $(seq 0 $((count - 1))); do
    name=${names[$(((k + round) % count))]}
    run "$name" "$seed" >"$work/out"
    grep '^shell' "$work/out" | awk -v n="$name" '{ print n, $3, $4, $5 }' >>"$work/shells"
    grep '^cpu' "$work/out" | awk -v n="$name" '{ print n, "all", $2 }' >>"$work/cpu"
    grep '^thread' "$work/out" | awk -v n="$name" '{ print n, $2, $3 }' >>"$work/cpu"
    printf 'round %-3s %-8s' "$round" "$name"
    awk '$1 == "shell" { printf " %s: %s %s", $2, $3, $4 }' "$work/out"
    awk '$1 == "cpu" { printf "   cpu %s ms/min", $2 }' "$work/out"
    echo
  done
done

# The median, quartiles and range of what is on standard input, one number a line, with
# DIGITS decimals (1 unless given).
summary() {
  sort -g | awk -v d="${1:-1}" '{ v[NR] = $1 }
    function at(q,  p, i) { p = 1 + (NR - 1) * q; i = int(p); return v[i] + (p - i) * (v[i + 1] - v[i]) }
    END { f = "%." d "f"; if (NR) printf f " [" f "-" f "] range " f "-" f, at(0.5), at(0.25), at(0.75), v[1], v[NR] }'
}

echo
echo "medians [quartiles] and ranges:"
# The probe times a blast's end by when the X server's report reached it; the server's own stamp
# on the report (whole milliseconds) shows how late that was.
printf '  reports read %s ms after the X server stamped them\n' \
  "$(awk '$2 != "none" { print $4 }' "$work/shells" | summary)"
for name in "${names[@]}"; do
  heard=$(awk -v n="$name" '$1 == n && $2 != "none"' "$work/shells" | wc -l)
  missed=$(awk -v n="$name" '$1 == n && $2 == "none"' "$work/shells" | wc -l)
  broken=$(awk -v n="$name" '$1 == n && $2 != "none" && $3 < 0.9' "$work/shells" | wc -l)
  printf '  %-8s %3d shells heard, %d not found; latency %s ms\n' "$name" "$heard" "$missed" \
    "$(awk -v n="$name" '$1 == n && $2 != "none" { print $2 }' "$work/shells" | summary)"
  printf '  %-8s whole-cue match %s, %d below 0.9\n' "" \
    "$(awk -v n="$name" '$1 == n && $2 != "none" { print $3 }' "$work/shells" | summary 3)" "$broken"
  printf '  %-8s CPU ms per minute: all %s\n' "" \
    "$(awk -v n="$name" '$1 == n && $2 == "all" { print $3 }' "$work/cpu" | summary)"
  # The threads that took more than 1 % of the game's time, by name.
  for thread in $(awk -v n="$name" '$1 == n && $2 != "all" { t[$2] += $3 } $1 == n && $2 == "all" { a += $3 }
      END { for (k in t) if (t[k] > a / 100) print k }' "$work/cpu" | sort); do
    printf '  %-8s   %-16s %s\n' "" "$thread" \
      "$(awk -v n="$name" -v t="$thread" '$1 == n && $2 == t { print $3 }' "$work/cpu" | summary)"
  done
done
