#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the browser edition into build/web/ and serves it on http://127.0.0.1:8080/, reachable
# from this machine only. "bash scripts/web.sh build" only builds.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=${1:-serve}
case $mode in
  build|serve) ;;
  *) echo "usage: bash scripts/web.sh [build]" >&2; exit 2 ;;
esac

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
ensure_packages "${TARNWICK_WEB_PACKAGES[@]}"

cd "$repo"
# Debian's emscripten finds its node modules here and needs no network.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
cmake --preset web >/dev/null
cmake --build --preset web
[ "$mode" = build ] && exit 0

echo "Tarnwick is served on http://127.0.0.1:8080/ (Ctrl+C stops it)"
exec python3 -m http.server 8080 --bind 127.0.0.1 --protocol HTTP/1.1 --directory build/web
