#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The developers' quick loop: builds what changed in build/default and runs every test there that
# needs no X server, no sound server and no real time (those carry the ctest label `realtime`):
# the rules, the command line, the art, the window and its keys on Qt's offscreen platform, and
# the sound module against its stand-in for OpenAL. Installs nothing; run bash scripts/test.sh
# once first, which installs what the tests need and runs them all.
#
#   bash scripts/check.sh [CTEST_ARGUMENT...]   (e.g. -R game. to run the rules alone)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/default/CMakeCache.txt ]; then
  cmake --preset default
fi
cmake --build --preset default
ctest --preset check "$@"
