#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game and runs every test: once plain (game, window and
# art), once with the window-free core under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the event-sequence fuzzer for about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${TARNWICK_PACKAGES[@]}"

cmake --preset default
cmake --build --preset default
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

bash scripts/fuzz.sh 60
