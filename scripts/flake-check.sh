#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the tests that meet a real server, a real window or the wall clock (ctest's label
# `realtime`) and the page's tests in Chromium, RUNS times (default 10), while two busy loops of
# its own keep both cores loaded, as a developer's machine is while it builds. Prints how many
# runs each test failed in (a test skipped for want of a tool is not failed, and said so). A tool
# for developers, not part of the test command; it uses the builds that `bash scripts/test.sh`
# leaves (build/default and the page in build/web).
#
#   bash scripts/flake-check.sh [RUNS]
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-10}
[ "$runs" -ge 1 ] || { echo "usage: bash scripts/flake-check.sh [RUNS]" >&2; exit 2; }
cd "$repo"
[ -d build/default ] || { echo "build/default is missing: run bash scripts/test.sh first" >&2; exit 2; }
page=no
[ -f build/web/index.html ] && page=yes

work=$(mktemp -d)
hogs=()
finish() {
  local pid
  for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The page's tests one by one as "PASS name" or "FAIL name".
page_results() {
  /usr/bin/python3 - <<'EOF'
import sys, unittest
class Result(unittest.TextTestResult):
    def addSuccess(self, test):
        super().addSuccess(test); print('PASS', test.id(), flush=True)
    def addFailure(self, test, err):
        super().addFailure(test, err); print('FAIL', test.id(), flush=True)
    def addError(self, test, err):
        super().addError(test, err); print('FAIL', test.id(), flush=True)
suite = unittest.defaultTestLoader.discover('tests/web', top_level_dir='tests/web')
unittest.TextTestRunner(stream=sys.stderr, resultclass=Result, verbosity=0).run(suite)
EOF
}

for _ in 1 2; do
  bash -c 'while :; do :; done' &
  hogs+=($!)
done

for run in $(seq "$runs"); do
  echo "run $run of $runs" >&2
  ctest --test-dir build/default -L realtime --output-on-failure >"$work/ctest-$run.log" 2>&1 || true
  # "  3/7 Test #12: sound-heard ......................   Passed   40.1 sec"
  sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: ([^ ]+) (.*)$/\1 \2/p' "$work/ctest-$run.log" |
    awk '{ print ($0 ~ /[ .]Passed +[0-9]/ ? "PASS" : $0 ~ /\*\*\*Skipped/ ? "SKIP" : "FAIL"), $1 }' \
    >"$work/run"
  if [ "$page" = yes ]; then
    page_results 2>"$work/page-$run.log" >>"$work/run" || true
  fi
  if grep -q '^FAIL' "$work/run"; then
    grep '^FAIL' "$work/run" >&2
    cp "$work/ctest-$run.log" build/
    [ "$page" = no ] || cp "$work/page-$run.log" build/
  fi
  cat "$work/run" >>"$work/results"
done

echo
echo "failed runs per test, of $runs (logs of failing runs in build/ctest-N.log and build/page-N.log):"
awk '{ total[$2]++; if ($1 == "FAIL") failed[$2]++; if ($1 == "SKIP") skipped[$2]++ }
  END {
    for (t in total)
      printf "  %3d  %s%s\n", failed[t] + 0, t, skipped[t] ? " (skipped in " skipped[t] " runs)" : ""
  }' "$work/results" | sort -k2
# What the skipped tests were missing, as ctest's last run listed it.
sed -n '/^Skipped, for want of/,$p' "$work/ctest-$runs.log"
[ "$page" = yes ] || echo "  (the page's tests were not run: build it with bash scripts/web.sh build)"
! grep -q '^FAIL' "$work/results"
