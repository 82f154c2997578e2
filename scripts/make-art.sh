#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the drawing program (art/, a CMake project of its own) into
# build/art-tools and redraws every picture into art/pictures.
# The output is the same byte for byte on every run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages g++ cmake ninja-build qt6-base-dev qt6-svg-dev libjpeg-dev imagemagick fonts-liberation

generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
cmake -S art -B build/art-tools "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/art-tools >/dev/null

QT_QPA_PLATFORM=offscreen build/art-tools/tarnwick-draw pictures art/pictures
