#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game, its sound and the tests that drive them under ThreadSanitizer, and runs those
# that exercise the sound thread and every way out: the sound module on its own and in the real
# window, every exit with the sound server up or hung, the finished program on a private X server
# and sound server, and its X server killed under it. Any report ThreadSanitizer makes fails the
# run (tests/tsan.supp says what it may leave out, and why). The tests that bound how soon a cue
# is heard are left out: the slowed-down program cannot keep those bounds. Not part of
# scripts/test.sh: it takes a few minutes more.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${TARNWICK_PACKAGES[@]}"

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan
