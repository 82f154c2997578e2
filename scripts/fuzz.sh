#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the event-sequence fuzzer and runs it from the committed seeds for the given number
# of seconds (default 600). New inputs go to a fresh temporary directory, removed afterwards;
# an input that breaks the game is kept in build/fuzz/findings/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
source scripts/deps.sh
ensure_packages "${TARNWICK_PACKAGES[@]}"

cmake --preset fuzz
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=build/fuzz/findings
mkdir -p "$findings"
echo "Fuzzing for ${seconds} s"
build/fuzz/tests/fuzz/fuzz_events -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$work" tests/fuzz/corpus
