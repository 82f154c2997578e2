#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game's benchmarks optimised and prints medians over five repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages g++ cmake ninja-build libbenchmark-dev
cmake --preset bench >/dev/null
cmake --build --preset bench --target game_bench
./build/bench/bench/game_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
