#!/usr/bin/env bash
# Installs the Debian packages VORKA needs, on Debian 12.
#   tools/install-deps.sh play     what building and playing the game needs
#   tools/install-deps.sh web      that, and emscripten (with brotli and esbuild) for the web page
#   tools/install-deps.sh package  play's, and what builds and checks the Debian package
#   tools/install-deps.sh test     all of it, and what every test needs
# Runs apt-get update first (a fresh machine knows no packages until then).
# test also puts the browser tests' npm packages, the accessibility checker
# axe-core and puppeteer-core (which drives Firefox), at the exact versions
# tests/web/package-lock.json names into tests/web/node_modules (npm ci:
# checked against the lock's digests).
# Uses sudo only when not already root.
set -euo pipefail
what=${1:-}
play=(build-essential cmake pkg-config libncurses-dev libsdl2-dev libfreetype-dev zlib1g-dev fonts-pc)
# The package build runs the tests that need no terminal (GoogleTest, Python,
# the locales they play under); its checks (tools/check-install.sh,
# tools/release.sh) need hardening-check, autopkgtest, git and the
# freedesktop and AppStream validators besides what the tests use; the
# spelling of the texts is checked with Voikko. The terminal emulators' tests
# need the emulators, sway (with grim and wtype) for foot, and a font they
# all have.
package=(dpkg-dev debhelper lintian devscripts autopkgtest libgtest-dev locales python3)
# asciinema plays the replays written as asciicasts back in a terminal.
test=(libgtest-dev tmux asciinema python3 locales ncurses-term clang libclang-rt-14-dev
      xvfb xauth xdotool x11-apps
      xterm sakura kitty alacritty foot sway grim wtype fonts-dejavu-core
      git desktop-file-utils appstream python3-libvoikko voikko-fi
      chromium chromium-driver python3-selenium
      firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0)
# npm from Debian only where the machine has none: a Node.js installed from
# elsewhere brings its own npm and its package conflicts with Debian's.
command -v npm >/dev/null || test+=(npm)
web=(emscripten brotli esbuild)  # esbuild minifies the page's scripts and style sheet
case $what in
  play) packages=("${play[@]}") ;;
  web) packages=("${play[@]}" "${web[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  test) packages=("${play[@]}" "${web[@]}" "${package[@]}" "${test[@]}") ;;
  *) echo "usage: $0 play|web|package|test" >&2; exit 2 ;;
esac
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "$0: needs root or sudo to install packages" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update
# Waits for another apt or dpkg to finish instead of failing at once.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "${packages[@]}"

# The locales the tests play under: the game must look and answer the same in
# each (numbers, case, sorting), whatever the machine is set to.
if [ "$what" = test ]; then
  test_locales=(fi_FI.UTF-8 de_DE.UTF-8 sv_FI.UTF-8 tr_TR.UTF-8 en_GB.UTF-8)
  for name in "${test_locales[@]}"; do
    "${as_root[@]}" sed -i "s/^# *\(${name//./\\.} UTF-8\)\$/\1/" /etc/locale.gen
    grep -qx "$name UTF-8" /etc/locale.gen || echo "$name UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  done
  "${as_root[@]}" locale-gen
fi
# The browser tests' npm packages, at the versions of their lock file.
if [ "$what" = test ]; then
  top=$(cd "$(dirname "$0")/.." && pwd)
  npm ci --prefix "$top/tests/web" --no-audit --no-fund --ignore-scripts
fi
