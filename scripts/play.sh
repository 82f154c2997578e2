#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs only what building and playing need, builds the game without its tests, installs it
# into build/stage inside the repository and starts it from there, so it finds its sounds.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
# qt6-wayland lets the game run natively on a Wayland desktop.
ensure_packages "${TARNWICK_BUILD_PACKAGES[@]}" qt6-wayland

cd "$repo"
cmake --preset play >/dev/null
cmake --build --preset play
cmake --install build/play >/dev/null
exec "$repo/build/stage/bin/tarnwick" "$@"
