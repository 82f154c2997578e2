#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A private PulseAudio server with only a null sink, for the tests that hear the game. Sourced by
# the scripts; run by the C++ sound tests (tests/sound/soundrig.cpp), as
#   bash pulse.sh DIR [anyone|cookie]
# it becomes the server itself (pulse_serve), so they hold its pid.

# pulse_serve DIR [anyone|cookie]: becomes the server, its state and socket in DIR (which must
# exist). It lets in any client, as a desktop's own server lets its user in, or only one that
# shows the cookie it makes as DIR/cookie; a client of the server's own user is let in without
# one, so that server runs as nobody, which needs root.
pulse_serve() {
  local dir=$1 access=${2:-anyone}
  local protocol="module-native-protocol-unix socket=$dir/native" as=()
  mkdir -p "$dir/client"
  if [ "$access" = cookie ]; then
    chown 65534:65534 "$dir"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    protocol+=" auth-anonymous=0 auth-cookie-enabled=1 auth-cookie=$dir/cookie"
  else
    protocol+=" auth-anonymous=1"
  fi
  PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir HOME=$dir exec "${as[@]}" pulseaudio -n \
    --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=nullsink rate=44100 channels=2" \
    -L "$protocol" -L module-always-sink
}

# start_pulse DIR: starts the server with its state and socket in DIR (made if missing) and
# waits until it answers. Leaves its pid in `pulse` for the caller to end and its address in
# `pulse_server`; returns 1 if it did not start. Clients reach it with pulse_client_env.
start_pulse() {
  local dir=$1
  mkdir -p "$dir"
  (pulse_serve "$dir") >"$dir/server.log" 2>&1 &
  pulse=$!
  pulse_server=unix:$dir/native
  local _
  for _ in $(seq 200); do
    PULSE_SERVER=$pulse_server pactl info >/dev/null 2>&1 && return 0
    kill -0 "$pulse" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# pulse_client_env DIR: exports what a client needs to use the server in DIR and no other.
pulse_client_env() {
  export PULSE_SERVER=unix:$1/native PULSE_RUNTIME_PATH=$1/client HOME=$1/client
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  pulse_serve "$@"
fi
