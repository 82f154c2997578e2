#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lints the page's scripts (not the service worker, a template until the build fills it in) and
# the page's tests with eslint (eslint.config.cjs), installed with the page's other test tools
# into build/test-tools.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
tools="$repo/build/test-tools"
ensure_npm_tools "$tools" "${TARNWICK_WEB_TEST_NPM[@]}"
cd "$repo"
# The config finds eslint's rules and the browser's names among the tools.
NODE_PATH="$tools/node_modules" "$tools/node_modules/.bin/eslint" --max-warnings 0 \
  eslint.config.cjs src/web tests/web
