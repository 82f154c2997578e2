# SPDX-License-Identifier: MIT
# Sourced by the benchmarks that play the installed game.

# stage_game PREFIX [TARGET...]: builds the game and TARGET... in the default preset and installs
# the game into PREFIX as a player's installation lays it out, sounds and manual page included.
stage_game() {
  local prefix=$1
  shift
  cmake --preset default >/dev/null
  # compressed_docs: the manual page and changelog that the install step copies.
  cmake --build --preset default --target tarnwick compressed_docs "$@" >/dev/null
  cmake --install build/default --prefix "$prefix" >/dev/null
}
