#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the game and runs every test: once plain (game, window and
# art), once with the window-free core under AddressSanitizer and UndefinedBehaviorSanitizer,
# the sound thread and the ways out of the program under ThreadSanitizer, then the
# event-sequence fuzzer for about a minute, then the browser edition's page in Chromium, Firefox
# ESR and WebKitGTK, then the Debian package as a player's system would see it, and last both
# built again from a fresh clone, compared byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${TARNWICK_PACKAGES[@]}"

cmake --preset default
cmake --build --preset default
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize

# The tests labelled tsan, and only what they run (the target tsan-tests); any report fails them
# (tests/tsan.supp says what may be left out, and why). The tests labelled latency, which bound
# how soon a cue is heard, are not among them: the slowed-down program cannot keep those bounds.
cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan

bash scripts/fuzz.sh 60

# The page: its scripts linted (eslint), its build checking the names its scripts give the
# game's screens and notices, its key table, touch map, layout and news under node, then the
# page itself in Chromium (its full suite, compared with the desktop window built above) and,
# with Chromium, in Firefox ESR and WebKitGTK (the behaviours they share).
ensure_packages "${TARNWICK_WEB_TEST_PACKAGES[@]}"
ensure_npm_tools "$PWD/build/test-tools" "${TARNWICK_WEB_TEST_NPM[@]}"
bash scripts/lint.sh
bash scripts/web.sh build
node --test tests/web/
# Debian's interpreter, the one python3-selenium and python3-pil are installed for.
/usr/bin/python3 -m unittest discover -s tests/web -t tests/web -v

# The Debian package, as a player's system would see it.
deb=$(bash scripts/package.sh | tail -n1)
bash tests/package/check.sh "$deb"

# The package and the page built again from a fresh clone of the commit, elsewhere and later,
# with another umask, time zone and locale: the same bytes.
bash tests/reproducible/check.sh "$deb" build/web
