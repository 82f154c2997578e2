#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures the game's start against a bare Qt 6 window of the same size: both are started in
# turn, round after round, on a private X server; the first paint is timed from the server's
# side (XDamage) and the peak resident memory taken when the program ends. Prints every round,
# the medians and the game's two ratios. A benchmark, not a test.
#
#   bash scripts/startup-bench.sh [ROUNDS]     (default 9, at least 7)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-9}
[ "$rounds" -ge 7 ] || { echo "at least 7 rounds" >&2; exit 2; }

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
ensure_packages "${TARNWICK_PACKAGES[@]}" libxcb-damage0-dev

cd "$repo"
cmake --preset default >/dev/null
cmake --build --preset default --target tarnwick bare_window startup_probe >/dev/null
bin="$repo/build/default"
probe="$bin/bench/startup_probe"

work=$(mktemp -d)
xserver=""
cleanup() {
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xserver=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY QT_SCALE_FACTOR
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# One warm-up start each, so that neither pays for a cold disk cache.
"$probe" 300 "$bin/bench/bare_window" >/dev/null
"$probe" 300 "$bin/src/ui/tarnwick" >/dev/null

printf '%-6s %14s %12s %14s %12s\n' round "bare paint ms" "bare KiB" "game paint ms" "game KiB"
for round in $(seq "$rounds"); do
  read -r bare_ms bare_kib < <("$probe" 1000 "$bin/bench/bare_window")
  read -r game_ms game_kib < <("$probe" 1000 "$bin/src/ui/tarnwick")
  printf '%-6s %14s %12s %14s %12s\n' "$round" "$bare_ms" "$bare_kib" "$game_ms" "$game_kib"
  echo "$bare_ms $bare_kib $game_ms $game_kib" >>"$work/rounds"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare_ms=$(cut -d' ' -f1 "$work/rounds" | median)
bare_kib=$(cut -d' ' -f2 "$work/rounds" | median)
game_ms=$(cut -d' ' -f3 "$work/rounds" | median)
game_kib=$(cut -d' ' -f4 "$work/rounds" | median)
echo
echo "medians over $rounds rounds:"
awk -v bm="$bare_ms" -v bk="$bare_kib" -v gm="$game_ms" -v gk="$game_kib" 'BEGIN {
  printf "  first paint   bare %6.1f ms    game %6.1f ms    ratio %.2f\n", bm, gm, gm / bm
  printf "  peak memory   bare %6.1f MiB   game %6.1f MiB   ratio %.2f\n", bk / 1024, gk / 1024, gk / bk
}'
