#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game, installs it into build/stage inside the
# repository and starts it from there, so it finds its sounds.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
stage="$repo/build/stage"

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
# qt6-wayland lets the game run natively on a Wayland desktop.
ensure_packages "${TARNWICK_PACKAGES[@]}" qt6-wayland

cd "$repo"
# The program finds its sounds in the prefix it is installed in, beside itself.
cmake --preset default -DCMAKE_INSTALL_PREFIX="$stage" >/dev/null
cmake --build --preset default --target tarnwick
cmake --install build/default >/dev/null
exec "$stage/bin/tarnwick"
