# SPDX-License-Identifier: MIT
# Sourced after xserver.sh by the scripts that listen to the game as a screen reader does: a
# session bus of the script's own, the accessibility bus and its registry, and Orca.

# start_a11y_session WORK: starts a session bus, the accessibility bus and its registry, and
# waits until each answers. Exports DBUS_SESSION_BUS_ADDRESS and leaves the pids in `bus`,
# `launcher` and `registry` for the caller to end; returns 1 if one did not start.
start_a11y_session() {
  local work=$1
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus-address" >"$work/bus.log" 2>&1 &
  bus=$!
  await test -s "$work/bus-address" || return 1
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus-address")
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
  launcher=$!
  await a11y_bus || return 1
  /usr/libexec/at-spi2-registryd >"$work/registry.log" 2>&1 &
  registry=$!
}
# Each ask has a deadline of its own: a bus that does not answer is asked again.
a11y_bus() {
  dbus-send --session --reply-timeout=2000 --print-reply=literal --dest=org.a11y.Bus \
    /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix
}
