#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sourced by the other scripts: installs the Debian packages the game needs, only those missing.

# What building and playing the game needs; python3 turns the window's design into code.
TARNWICK_BUILD_PACKAGES=(
  g++ cmake ninja-build pkgconf python3
  qt6-base-dev qt6-qpa-plugins libxcb1-dev
  libopenal-dev
  fonts-liberation
)
# What making the Debian package needs besides: dpkg-buildflags and dpkg-shlibdeps, and file,
# which CPack uses to find the binaries whose libraries become dependencies.
TARNWICK_PACKAGE_PACKAGES=(dpkg-dev file)
# Everything the tests need: the above, the test frameworks, the tools that check the window,
# the art, the package (devscripts brings hardening-check) and its desktop data, a terminal to
# start the game from, a private PulseAudio server to hear the cues on (and ss, to see
# connections wait on it when it hangs), a Wayland compositor with Qt's plugin for it, clang,
# which brings libFuzzer for the fuzzer, node, which runs the page's key table beside the
# window's, and the accessibility bus, its Python binding and Orca, which listen to the window
# as a screen reader does.
TARNWICK_PACKAGES=(
  "${TARNWICK_BUILD_PACKAGES[@]}" "${TARNWICK_PACKAGE_PACKAGES[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev
  xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick sox openbox strace xterm
  pulseaudio pulseaudio-utils iproute2
  weston qt6-wayland
  lintian devscripts desktop-file-utils appstream appstream-util
  clang libclang-rt-14-dev
  nodejs
  at-spi2-core python3-gi gir1.2-atspi-2.0 orca
)

# The packages that build and serve the browser edition, and those that test it in three engines:
# Chromium, Firefox ESR (driven by puppeteer-core, below) and WebKitGTK (its WebDriver server
# starts its MiniBrowser, whose sound goes through GStreamer), each heard on a private PulseAudio
# server; and DejaVu, the one font those browsers see when a test shows the captions in a
# stand-in for the page's own. The fonts are cut down with fontTools, which writes WOFF2 through python3-brotli.
TARNWICK_WEB_PACKAGES=(cmake ninja-build emscripten nodejs python3 fonts-liberation
  python3-fonttools python3-brotli)
TARNWICK_WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium python3-pil xvfb xauth
  firefox-esr webkit2gtk-driver gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
  pulseaudio pulseaudio-utils fonts-dejavu-core)
# The page's tests' tools from npm, at the versions they were written against, kept in
# build/test-tools: axe-core checks every screen of the page for accessibility faults, and
# puppeteer-core drives Firefox over WebDriver BiDi (Debian's Firefox: it downloads no browser);
# eslint, with the browser's names from globals, lints the page's scripts (eslint.config.cjs).
TARNWICK_WEB_TEST_NPM=(axe-core@4.10.3 puppeteer-core@24.37.2 eslint@9.39.1 globals@16.5.0)

# ensure_npm_tools dir name@version...: npm install into dir the tools, when any is not there at
# that version.
ensure_npm_tools() {
  local dir=$1 tool missing=()
  shift
  for tool in "$@"; do
    local version
    version=$(node -p "require('$dir/node_modules/${tool%@*}/package.json').version" \
      2>/dev/null) || true
    [ "$version" = "${tool##*@}" ] || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  # A node that comes with its own npm conflicts with Debian's npm package: that is asked for
  # only where no npm is at hand.
  command -v npm >/dev/null || ensure_packages npm
  echo "Installing from npm: ${missing[*]}"
  # All of them at once: an install that does not save prunes every package it was not given.
  # No tool may fetch a browser of its own: the tests use the system's.
  PUPPETEER_SKIP_DOWNLOAD=1 npm install --prefix "$dir" --no-save --no-audit --no-fund "$@"
}

# ensure_packages pkg...: apt-get install whatever of pkg... is not installed yet.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  # Another install running at the same time holds dpkg's lock: wait for it rather than fail.
  local wait=(-o DPkg::Lock::Timeout=600)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq "${missing[@]}"
}
