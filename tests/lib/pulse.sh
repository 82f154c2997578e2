# SPDX-License-Identifier: MIT
# Sourced by the scripts that hear the game: a private PulseAudio server with only a null sink,
# started as the C++ sound tests start theirs (tests/sound/soundrig.cpp), with the same flags.

# start_pulse DIR: starts the server with its state and socket in DIR (made if missing) and
# waits until it answers. Leaves its pid in `pulse` for the caller to end and its address in
# `pulse_server`; returns 1 if it did not start. Clients reach it with pulse_client_env.
start_pulse() {
  local dir=$1
  mkdir -p "$dir/client"
  PULSE_RUNTIME_PATH=$dir PULSE_STATE_PATH=$dir HOME=$dir pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no \
    -L "module-null-sink sink_name=nullsink rate=44100 channels=2" \
    -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    -L module-always-sink >"$dir/server.log" 2>&1 &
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
