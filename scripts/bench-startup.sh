#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the game's start-up on a private X server: the time from exec to the first paint
# (the window's first shared-memory image, seen with strace) and the peak memory over its first
# three seconds, each a median of runs, with and without a sound server (a private PulseAudio
# server with a null sink). Give one or more builds of the program to compare them in one run:
#   bash scripts/bench-startup.sh build/default/src/ui/tarnwick [OTHER_BUILD...]
set -euo pipefail
runs=${RUNS:-9}
work=$(mktemp -d)
xserver="" pulse=""
cleanup() {
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null || true
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

PULSE_RUNTIME_PATH=$work PULSE_STATE_PATH=$work HOME=$work pulseaudio -n --daemonize=no \
  --exit-idle-time=-1 --use-pid-file=no -L "module-null-sink sink_name=nullsink" \
  -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" -L module-always-sink \
  >/dev/null 2>&1 &
pulse=$!
for _ in $(seq 100); do PULSE_SERVER=unix:$work/native pactl info >/dev/null 2>&1 && break; sleep 0.1; done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Milliseconds from exec to the first paint's shared-memory image.
first_paint() {
  strace -f -ttt -e trace=execve,shmat -o "$work/trace" timeout 3 "$@" >/dev/null 2>&1 || true
  awk '/execve\(/ && !s {s=$2} /shmat\(/ && !p {p=$2} END {printf "%.1f\n", (p-s)*1000}' "$work/trace"
}
# Peak resident memory in MiB over the first three seconds (cues loaded, device open).
peak_memory() {
  /usr/bin/time -f %M -o "$work/time" timeout 3 "$@" >/dev/null 2>&1 || true
  tail -n1 "$work/time" | awk '{printf "%.1f\n", $1/1024}'
}

printf '%-50s %-10s %12s %12s\n' program server first-paint-ms peak-MiB
for program in "$@"; do
  for server in yes no; do
    if [ $server = yes ]; then env=(PULSE_SERVER="unix:$work/native"); else
      env=(PULSE_SERVER="unix:$work/none"); fi
    paint=$(for _ in $(seq "$runs"); do first_paint env "${env[@]}" "$program"; done | median)
    memory=$(for _ in $(seq "$runs"); do peak_memory env "${env[@]}" "$program"; done | median)
    printf '%-50s %-10s %12s %12s\n' "$program" "$server" "$paint" "$memory"
  done
done
