#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that anyone who builds the game from the same commit gets the same Debian package, byte
# for byte, and the same browser edition, file for file: it builds both again from a fresh clone
# of the last commit at another path, later, from files checked out at another time, and with
# another umask, time zone and locale, and compares. That clone is built as a distribution's
# packager builds: through a symbolic link to it, with a later commit of the packager's own on
# top and SOURCE_DATE_EPOCH set to the time the first build took. On a difference it shows what
# differs: diffoscope's report where diffoscope is installed, else the archives' members and the
# files that differ.
#
#   check.sh [DEB WEBDIR]
#
# DEB and WEBDIR are this checkout's own builds (scripts/package.sh, scripts/web.sh build). They
# stand for the first build when the checkout is the last commit, without changes: then only one
# more build of each is made. Without them, or when the checkout has changes of its own, both
# builds are made in clones.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd -P)
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git=(git -c safe.directory='*')
head=$("${git[@]}" -C "$repo" rev-parse HEAD)
# What scripts/package.sh dates the package by, from a checkout of the last commit.
head_time=$("${git[@]}" -C "$repo" log -1 --format=%ct "$head")

# clone_and_build DIR UMASK TZ LOCALE [packager]: clones the last commit into $work/DIR, its files
# dated $checkout_time, and builds the package and the page there, at most two jobs at once and
# without a compiler cache, with that umask, time zone and locale. Sets built_deb and built_web.
# As a packager, it commits on top a day later, and builds through a symbolic link with
# SOURCE_DATE_EPOCH set to the last commit's time here.
clone_and_build() {
  local dir="$work/$1" log="$work/${1##*/}" start=$SECONDS
  "${git[@]}" clone -q --no-hardlinks --no-checkout "$repo" "$dir"
  "${git[@]}" -C "$dir" checkout -q --detach "$head"
  "${git[@]}" -C "$dir" ls-files -z | (cd "$dir" && xargs -0 touch -h -d "$checkout_time")
  local build_in=$dir
  if [ "${5:-}" = packager ]; then
    GIT_COMMITTER_DATE="@$((head_time + 86400)) +0000" "${git[@]}" -C "$dir" \
      -c user.name=Packager -c user.email=packager@example.org \
      commit -q --allow-empty -m "Package the game"
    build_in="$work/link-to-${1##*/}"
    ln -s "$dir" "$build_in"
  fi
  if ! (
    cd "$build_in"
    [ "${5:-}" != packager ] || export SOURCE_DATE_EPOCH=$head_time
    umask "$2"
    export TZ=$3 LC_ALL=$4 CCACHE_DISABLE=1 CMAKE_BUILD_PARALLEL_LEVEL=2
    nice bash scripts/package.sh >"$log-package.log" 2>&1
    nice bash scripts/web.sh build >"$log-web.log" 2>&1
  ); then
    tail -n 30 "$log"-*.log >&2
    fail "the build in $dir failed"
  fi
  built_deb=$(tail -n1 "$log-package.log")
  built_web="$dir/build/web"
  echo "built in $build_in in $((SECONDS - start)) s (umask $2, TZ=$3, LC_ALL=$4${5:+, as a $5})"
}

# The first build: this checkout's own when given and the checkout is the last commit itself.
if [ $# -eq 2 ] && [ -z "$("${git[@]}" -C "$repo" status --porcelain)" ]; then
  first_deb=$(realpath "$1")
  first_web=$(realpath "$2")
  fresh_first=0
else
  [ $# -eq 2 ] && echo "the checkout has changes of its own: building the last commit twice"
  checkout_time="2001-02-03 04:05:06 UTC"
  clone_and_build first-clone "$(umask)" Etc/GMT+12 C.UTF-8
  first_deb=$built_deb first_web=$built_web
  fresh_first=1
fi
[ -f "$first_deb" ] || fail "no package at $first_deb"
[ -f "$first_web/index.html" ] || fail "no page in $first_web"

# The second build: a longer path reached through a symbolic link, a umask that is not this one,
# a time zone fourteen hours ahead of UTC (always another date than the first clone's, twelve
# hours behind) and another locale; its files look checked out at another time again, and the
# packager's own commit is later than the last one here.
[ "$(umask)" = 0077 ] && second_umask=0022 || second_umask=0077
checkout_time="1999-12-31 23:59:59 UTC"
clone_and_build "a/longer/path/to/the/second/clone" "$second_umask" Etc/GMT-14 POSIX packager
second_deb=$built_deb second_web=$built_web

# diffoscope_report A B: diffoscope's report on A and B, when it is installed, and returns 0.
diffoscope_report() {
  command -v diffoscope >/dev/null || return 1
  echo "--- diffoscope:"
  # Cut short: the first differences say enough; a broken pipe is no failure of the check.
  timeout 600 diffoscope --text - "$1" "$2" 2>&1 | head -n 300 || true
}

# The package.
if ! cmp -s "$first_deb" "$second_deb"; then
  echo "the packages differ: $first_deb $second_deb" >&2
  if ! diffoscope_report "$first_deb" "$second_deb" >&2; then
    # The archives' members with their modes and times, the control data, and the program's
    # build id, sections and text.
    list() {
      local program="$work/$2"
      echo "members:"; ar tv "$1"
      echo "control:"; dpkg-deb --ctrl-tarfile "$1" | tar -tv --full-time
      echo "files:"; dpkg-deb --fsys-tarfile "$1" | tar -tv --full-time
      echo "control file:"; dpkg-deb -f "$1"
      echo "md5sums:"; dpkg-deb -I "$1" md5sums
      dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/games/tarnwick >"$program"
      echo "program:"; readelf -n "$program" | grep 'Build ID' || true
      readelf -SW "$program" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]\+\) .*/\1/p' | while read -r section; do
        rm -f "$program.section"
        # Sections without contents (.bss) leave no file.
        objcopy --dump-section "$section=$program.section" "$program" "$program.copy" 2>/dev/null || true
        if [ -f "$program.section" ]; then
          echo "section $section: $(sha256sum <"$program.section" | cut -c1-16)"
        fi
      done
      echo "text in the program:"; strings -n 8 "$program"
    }
    diff -U 2 <(list "$first_deb" first-program) <(list "$second_deb" second-program) |
      head -n 200 >&2 || true
  fi
  fail "the package is not the same when built again"
fi
echo "the package is the same: $(sha256sum <"$second_deb" | cut -d' ' -f1)"

# The page: the same files with the same contents. Files only in this checkout's own build may
# be left over from an earlier build of another commit there, and are only noted.
files() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }
files "$first_web" >"$work/first-files"
files "$second_web" >"$work/second-files"
only_first=$(LC_ALL=C comm -23 "$work/first-files" "$work/second-files")
only_second=$(LC_ALL=C comm -13 "$work/first-files" "$work/second-files")
differ=()
while IFS= read -r file; do
  cmp -s "$first_web/$file" "$second_web/$file" || differ+=("$file")
done < <(LC_ALL=C comm -12 "$work/first-files" "$work/second-files")
if [ -n "$only_first" ] && [ "$fresh_first" = 0 ]; then
  echo "note: in $first_web only, not made by a fresh build (left by an earlier one?):" \
    "$(tr '\n' ' ' <<<"$only_first")"
  only_first=""
fi
if [ ${#differ[@]} -gt 0 ] || [ -n "$only_first$only_second" ]; then
  {
    echo "the pages differ: $first_web $second_web"
    [ -n "$only_first" ] && echo "only in the first build: $(tr '\n' ' ' <<<"$only_first")"
    [ -n "$only_second" ] && echo "only in the second build: $(tr '\n' ' ' <<<"$only_second")"
    if [ ${#differ[@]} -gt 0 ]; then
      echo "files that differ: ${differ[*]}"
      for file in "${differ[@]}"; do
        if diffoscope_report "$first_web/$file" "$second_web/$file"; then
          continue
        elif grep -qI . "$first_web/$file" && grep -qI . "$second_web/$file"; then
          diff -u --label "first/$file" --label "second/$file" "$first_web/$file" \
            "$second_web/$file" | head -n 40 || true
        else
          echo "$file: $(stat -c %s "$first_web/$file") and $(stat -c %s "$second_web/$file") bytes;" \
            "the first bytes that differ (offset, octal values):"
          cmp -l "$first_web/$file" "$second_web/$file" 2>&1 | head -n 10 || true
        fi
      done
    fi
  } >&2
  fail "the page is not the same when built again"
fi
echo "the page is the same: $(wc -l <"$work/second-files") files"
