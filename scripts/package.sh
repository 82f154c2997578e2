#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game's Debian package: installs what is missing, builds the game in Release, laid
# out as a Debian game (/usr/games, /usr/share/games/tarnwick) with Debian's hardening flags,
# and packs it with CPack. The last line printed is the path of the .deb.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
ensure_packages "${TARNWICK_BUILD_PACKAGES[@]}" "${TARNWICK_PACKAGE_PACKAGES[@]}"

cd "$repo"
# The flags Debian builds its own packages with, all hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset package -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build --preset package

out="$repo/build/package"
rm -f "$out"/tarnwick_*.deb
cpack --config "$out/CPackConfig.cmake" -B "$out" >/dev/null
debs=("$out"/tarnwick_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: no single .deb in $out" >&2; exit 1; }
echo "${debs[0]}"
