#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the game's Debian package as a player's system would see it: lintian finds no error,
# every file the game needs is in it, the program has Debian's hardening, its launcher and
# AppStream data validate, and the program unpacked into a private root answers --version, opens
# its window on a private X server and, once a mission starts, opens its sounds from next to
# itself, and every library the game and OpenAL load themselves as it plays (OpenAL, ALSA, and
# libpulse, by which it reaches the desktop's sound server) comes with a package that the
# package's dependencies bring.
set -euo pipefail
# shellcheck source=../lib/xserver.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/xserver.sh"
deb=$1
begin_test game xserver

# Lintian: warnings are shown, errors fail.
lintian --fail-on error --display-level '>=warning' "$deb" 2>&1 | grep -v '^running with root' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

# The control data: a game, its libraries from the binary, the fonts of its captions, and the
# sound's libraries, which the game loads itself.
[ "$(dpkg-deb -f "$deb" Package)" = tarnwick ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in fonts-liberation libqt6gui6 libc6 libopenal1 libpulse0; do
  grep -q "\b$dependency\b" <<<"$depends" || fail "no dependency on $dependency: $depends"
done

# The file list.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
expected=(
  /usr/games/tarnwick
  /usr/share/games/tarnwick/sound1.wav
  /usr/share/games/tarnwick/sound2.wav
  /usr/share/games/tarnwick/sound3.wav
  /usr/share/applications/tarnwick.desktop
  /usr/share/metainfo/tarnwick.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/tarnwick.svg
  /usr/share/man/man6/tarnwick.6.gz
  /usr/share/doc/tarnwick/copyright
  /usr/share/doc/tarnwick/changelog.Debian.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/tarnwick.png")
done
for file in "${expected[@]}"; do
  grep -qx "$file" "$work/files" || fail "$file is not in the package"
done
! grep -q '^/usr/bin/' "$work/files" || fail "a program in /usr/bin instead of /usr/games"

root="$work/root"
dpkg -x "$deb" "$root"
program="$root/usr/games/tarnwick"
file "$program" | grep -q ', stripped' || fail "the program is not stripped"
# Built with Debian's hardening: position-independent, stack protector, fortified functions,
# read-only relocations bound at start. Debian 12's flags bring no control-flow protection.
hardening-check --nocfprotection "$program" || fail "the program lacks Debian's hardening"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/tarnwick/copyright" || fail "the copyright file is not machine-readable"
grep -q '^Files: art/pictures/\* art/sounds/\*' "$root/usr/share/doc/tarnwick/copyright" ||
  fail "the copyright file does not cover the pictures and sounds"

# The launcher and the AppStream data. The id is not reverse-DNS while the project owns no domain.
desktop-file-validate "$root/usr/share/applications/tarnwick.desktop" || fail "desktop file"
metainfo="$root/usr/share/metainfo/tarnwick.metainfo.xml"
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" ||
  fail "appstreamcli validate"
appstream-util validate-relax --nonet "$metainfo" || fail "appstream-util validate-relax"

# The unpacked program answers without any display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) || fail "--version failed"
[ "$version" = "tarnwick $(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ] ||
  fail "--version printed '$version'"

# Its window on a private X server, with every file it touches traced, and every library loaded
# by name noted by the dynamic loader. No sound server listens where it is sent.
start_xserver "$work" || fail "Xvfb did not start"
export PULSE_SERVER="unix:$work/no-sound-server"
# The shell writes its pid and becomes the game, so the game's own pid is known for the end.
strace -f -qq -e trace=%file -o "$work/trace" \
  bash -c 'echo $$ >"$1"; LD_DEBUG=files LD_DEBUG_OUTPUT="$3" exec "$2"' - "$work/game.pid" "$program" \
  "$work/loaded" 2>"$work/stderr" &
tracer=$!
await test -s "$work/game.pid" || fail "the game did not start"
game=$(cat "$work/game.pid")
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" | head -n1) ||
  fail "no window appeared; the game said: $(cat "$work/stderr")"
geometry=$(xwininfo -id "$window")
grep -q "Width: 800" <<<"$geometry" && grep -q "Height: 600" <<<"$geometry" ||
  fail "the window is not 800 x 600: $geometry"

# Its sounds, opened from the unpacked root next to it, not from the system, when "Start
# Mission" is clicked: the sound waits for the first mission.
sounds_opened() {
  for n in 1 2 3; do
    # Not grep -q: it would stop reading early, and sed's broken pipe would fail the pipeline.
    sed 's|/usr/games/\.\./share/|/usr/share/|' "$work/trace" |
      grep -E "open(at)?\(.*\"$root/usr/share/games/tarnwick/sound$n\.wav\".*= [0-9]+$" >/dev/null ||
      return 1
  done
}
xdotool mousemove --window "$window" "${start_mission_at[@]}" click 1
await sounds_opened || fail "the sounds next to the program were not opened; sound files touched: $(
  grep -o '"[^"]*sound[0-9]\.wav"[^=]*= .*' "$work/trace" | sort -u)"

# What the game and OpenAL load by name once the sound starts: libpulse among them.
loaded_by_name() {
  cat "$work"/loaded.* 2>/dev/null | grep -E "dynamically loaded by ($root/usr/games/tarnwick|\S*/libopenal\.so\S*) " |
    sed -E 's/^.*file=([^ ]+) .*$/\1/' | sort -u
}
await eval 'loaded_by_name | grep -x libpulse.so.0 >/dev/null' ||
  fail "OpenAL never loaded libpulse, which reaches the desktop's sound server; loaded: $(loaded_by_name)"
kill "$game"
wait "$tracer" 2>/dev/null || true
game=""

# Each of them belongs to a package among those the game's dependencies bring, followed through
# the Depends of the packages installed here.
declare -A brought=()
queue=$(dpkg-deb -f "$deb" Depends)
while [ -n "$queue" ]; do
  next=""
  for name in $(tr ',|' '\n\n' <<<"$queue" | sed -E 's/\(.*\)//; s/:any//; s/ //g' | grep -v '^$'); do
    [ -n "${brought[$name]:-}" ] && continue
    brought[$name]=1
    next+=", $(dpkg-query -W -f '${Depends}, ${Pre-Depends}' "$name" 2>/dev/null || true)"
  done
  queue=${next#, }
  [ -z "$(tr -d ', ' <<<"$queue")" ] && queue=""
done
known=$(ldconfig -p)
for library in $(loaded_by_name); do
  path=$(awk -v lib="$library" '$1 == lib && /x86-64|64bit/ { print $NF; exit }' <<<"$known")
  [ -n "$path" ] || path=$(awk -v lib="$library" '$1 == lib { print $NF; exit }' <<<"$known")
  [ -n "$path" ] || fail "$library, loaded by the game, is not known to ldconfig"
  owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -n1 | cut -d: -f1)
  [ -n "$owner" ] || fail "no package owns $path"
  [ -n "${brought[$owner]:-}" ] ||
    fail "$library (package $owner) is loaded by the game but no dependency brings it: $(dpkg-deb -f "$deb" Depends)"
done
echo "package checked: $(basename "$deb")"
