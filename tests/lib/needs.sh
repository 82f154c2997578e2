#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test only where everything it needs is here, checked as the test starts: each NEED is a
# program looked for on the PATH, or a file given by its path. When any is missing the test is
# not run: one line, "skipped: not found: ...", names each missing one and the Debian package
# that brings it, and the exit code is 77, which the test's SKIP_RETURN_CODE makes ctest count as
# skipped. With --note, that line is also added to FILE, after the test's NAME, for the list
# printed at the end of the run (tests/lib/needs.cmake registers tests this way).
#   needs.sh [--note FILE NAME] NEED... -- COMMAND [ARGUMENT...]

# package NEED: the Debian package that brings NEED (scripts/deps.sh installs them all).
package() {
  case $1 in
    Xvfb) echo xvfb ;;
    xprop) echo x11-utils ;;
    xset) echo x11-xserver-utils ;;
    import) echo imagemagick ;;
    ss) echo iproute2 ;;
    parec | pactl) echo pulseaudio-utils ;;
    libqwayland-generic.so) echo qt6-wayland ;;
    node) echo nodejs ;;
    *) echo "$1" ;;
  esac
}

note=
if [ "${1:-}" = --note ] && [ $# -ge 3 ]; then
  note=$2
  name=$3
  shift 3
fi
missing=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
    */*) [ -e "$1" ] || missing="$missing${missing:+, }$1 (Debian package $(package "${1##*/}"))" ;;
    *) command -v "$1" >/dev/null 2>&1 || missing="$missing${missing:+, }$1 (Debian package $(package "$1"))" ;;
  esac
  shift
done
if [ $# -lt 2 ]; then
  echo "usage: needs.sh [--note FILE NAME] NEED... -- COMMAND [ARGUMENT...]" >&2
  exit 2
fi
shift
if [ -n "$missing" ]; then
  echo "skipped: not found: $missing"
  [ -z "$note" ] || echo "$name: not found: $missing" >>"$note"
  exit 77
fi
exec "$@"
