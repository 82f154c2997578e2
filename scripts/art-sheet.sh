#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes docs/art-sheet.png: every picture in art/pictures at 100 % and at
# 200 % (pixels doubled), labelled with its file name, plus a sample board
# of 20 x 17 tiles for judging seams. Run scripts/make-art.sh first if the
# pictures have changed.
set -euo pipefail
cd "$(dirname "$0")/.."

generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
cmake -S art -B build/art-tools "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/art-tools >/dev/null

mkdir -p docs
QT_QPA_PLATFORM=offscreen build/art-tools/tarnwick-draw sheet art/pictures docs/art-sheet.png
echo "docs/art-sheet.png"
