#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Plays one fixed game in the real window on a private X server and saves the screen at its
# moments into docs/screenshots: headquarters, briefing, a mission with the mine warning, a
# blast, the F7 frames, victory and failure.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
ensure_packages "${TARNWICK_PACKAGES[@]}"

cd "$repo"
cmake --preset default >/dev/null
cmake --build --preset default --target tarnwick-screenshots
out="$repo/docs/screenshots"
mkdir -p "$out"
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY \
  xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -nolisten tcp" \
  "$repo/build/default/src/ui/tarnwick-screenshots" "$out"
ls "$out"
