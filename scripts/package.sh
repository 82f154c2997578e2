#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the game's Debian package: installs what is missing, builds the game in Release, laid
# out as a Debian game (/usr/games, /usr/share/games/tarnwick) with Debian's hardening flags,
# and packs it with CPack. The last line printed is the path of the .deb.
#
# The package is the same, byte for byte, whoever builds it, where and when: the one time in it (of
# the archive, of every file in it and of the pictures compiled into the program) is
# SOURCE_DATE_EPOCH, the last commit's time unless already set; the build path is mapped away by
# Debian's flags (-ffile-prefix-map); and the modes of what is made do not follow the builder's
# umask. tests/reproducible/check.sh rebuilds it elsewhere and compares.
set -euo pipefail
# The physical path: the one the compiler sees, which Debian's flags map away.
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)

# shellcheck source=deps.sh
source "$repo/scripts/deps.sh"
ensure_packages "${TARNWICK_BUILD_PACKAGES[@]}" "${TARNWICK_PACKAGE_PACKAGES[@]}"

cd "$repo"
# A source tree that is not a git checkout of its own (a tarball) takes the time of the latest
# Debian changelog entry instead, as Debian's own package builds do. The checkout may belong to
# another user (a CI checkout built as root): reading its last commit's time is safe all the same.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  git=(git -c safe.directory="$repo" -C "$repo")
  if [ "$("${git[@]}" rev-parse --show-toplevel 2>/dev/null)" = "$repo" ]; then
    SOURCE_DATE_EPOCH=$("${git[@]}" log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l data/debian/changelog -S Timestamp)
  fi
fi
export SOURCE_DATE_EPOCH
# CPack takes the modes of the archive's members and of the package's folders from the files
# it makes, so from the umask; 022 is what Debian's packages have.
umask 022
# The flags Debian builds its own packages with, all hardening included, and all of its
# reproducibility features: among them, the build path mapped to "." in the program and its
# debugging data (whose bytes also make the program's build id).
export DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=+all"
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
