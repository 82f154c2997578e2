#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays one fixed game in the real window on a private X server and saves the screen at its
# moments into docs/screenshots: headquarters, briefing, a mission with the mine warning, a
# blast, the F7 frames, victory and failure; then the same game on a screen of twice the density
# into docs/screenshots/2x.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
ensure_packages "${TARNWICK_PACKAGES[@]}"

cd "$repo"
cmake --preset default >/dev/null
cmake --build --preset default --target tarnwick-screenshots
shoot() {  # scale, screen size, directory
  mkdir -p "$3"
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY QT_SCALE_FACTOR="$1" \
    xvfb-run --auto-servernum --server-args="-screen 0 $2x24 -nolisten tcp" \
    "$repo/build/default/tests/ui/tarnwick-screenshots" "$3"
  ls "$3"
}
shoot 1 1024x768 "$repo/docs/screenshots"
shoot 2 2048x1536 "$repo/docs/screenshots/2x"
