#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game and runs every test: once plain (game, window and
# art), then the Debian package as a player's system would see it, then the window-free core
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${TARNWICK_PACKAGES[@]}"

cmake --preset default
cmake --build --preset default
ctest --preset default

deb=$(bash scripts/package.sh | tail -n1)
bash tests/package/check.sh "$deb"

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
