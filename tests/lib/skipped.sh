#!/bin/sh
# SPDX-License-Identifier: MIT
# Run by ctest after the tests (tests/lib/needs.cmake sets it up): lists the tests skipped in
# this run for want of what they need, and what each was missing, from the notes needs.sh made
# in FILE. Prints nothing when none was skipped.
#   skipped.sh FILE
[ -s "$1" ] || exit 0
echo
echo "Skipped, for want of what they need (bash scripts/test.sh installs it all):"
sed 's/^/  /' "$1"
