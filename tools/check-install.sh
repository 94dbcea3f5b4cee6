#!/usr/bin/env bash
# A new player's first hour, checked on this machine: the README's play
# command exactly as written, in a clean clone, with the game asked only for
# its version, and the binary it built (optimised, stripped); then the
# README's install command, which builds the Debian package from debian/
# (running its tests) and installs it: the package's files, lintian (no
# error, warning or information tag), hardening-check, the autopkgtest on the
# installed package (its null runner), an ordinary user who plays from the
# home folder to the lobby in a real terminal (tmux) and saves, and apt-get
# remove. Then a release as a packager makes one (tools/release.sh): the
# tarball twice with the same bytes, and the source package built from it.
# The package also builds with DEB_BUILD_OPTIONS="nocheck noopt".
#
# It installs and removes a package and adds and deletes a user, so it runs
# as root on a machine meant for it (CI runs it after tools/check.sh).
# VORKA_JOBS, when set, is what nproc says to the README's build, and the
# package build's parallel jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: run as root: it installs the package and adds a user" >&2
  exit 1
fi

work=$(mktemp -d /tmp/vorka-install.XXXXXX)
player=vorkaplayer$$
tmux_player() { runuser -u "$player" -- tmux -L vorka "$@"; }
cleanup() {
  tmux_player kill-server 2>/dev/null || true
  if id "$player" >/dev/null 2>&1; then userdel -r "$player" 2>/dev/null || true; fi
  if dpkg -s vorka >/dev/null 2>&1 && [ -n "${installed_here:-}" ]; then
    apt-get remove -y -qq vorka >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
step() { echo; echo "== $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

step "the README's play command in a clean clone"
git clone -q "$top" "$work/clone"
# The command is the one line of the first sh block after "## Play".
# The one line of the first sh block after a README heading.
readme_command() {
  awk -v heading="$1" '$0 == heading { found = 1 } found && /^```sh$/ { inside = 1; next }
                       inside && /^```$/ { exit } inside { print }' "$work/clone/README.md"
}
command=$(readme_command "## Play")
[ "$(printf '%s\n' "$command" | wc -l)" -eq 1 ] || fail "the Play section has no one-line command: $command"
case $command in
  *" ./vorka") ;;
  *) fail "the play command does not end by starting ./vorka: $command" ;;
esac
echo "$command --version"
if [ -n "${VORKA_JOBS:-}" ]; then
  mkdir -p "$work/bin"
  printf '#!/bin/sh\necho %s\n' "$VORKA_JOBS" >"$work/bin/nproc"
  chmod +x "$work/bin/nproc"
  export PATH="$work/bin:$PATH"
  export DEB_BUILD_OPTIONS="parallel=$VORKA_JOBS${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
fi
version=$(sed -n 's/^project(vorka VERSION \([0-9.]*\).*/\1/p' "$work/clone/CMakeLists.txt")
said=$(cd "$work/clone" && bash -c "$command --version" | tail -n 1)
[ "$said" = "vorka $version" ] || fail "the game said '$said', not 'vorka $version'"
echo "$said"
# What a player gets is optimised and has no debug information or symbols.
built=$work/clone/build/game/vorka
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/clone/build/CMakeCache.txt" || fail "the play command's build is no Release build"
sections=$(readelf -S "$built")
! printf '%s\n' "$sections" | grep -qE '\.debug_|\.symtab' || fail "$built has debug information or symbols"
echo "build/game/vorka: a Release build, stripped, $(stat -c %s "$built") bytes"

step "the README's install command in the clean clone"
install_command=$(readme_command "## Install")
[ "$(printf '%s\n' "$install_command" | wc -l)" -eq 1 ] ||
  fail "the Install section has no one-line command: $install_command"
case $install_command in
  *"dpkg-buildpackage -b -us -uc"*"apt-get install ../vorka_"*) ;;
  *) fail "the install command does not build with dpkg-buildpackage and install with apt-get: $install_command" ;;
esac
echo "$install_command"
[ ! -e /usr/games/vorka ] || fail "/usr/games/vorka is there before installing"
# As root the README's sudo is left out, as it says; a fresh machine may not have sudo at all.
if ! command -v sudo >/dev/null; then
  mkdir -p "$work/bin"
  printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
  chmod +x "$work/bin/sudo"
  export PATH="$work/bin:$PATH"
fi
installed_here=1
(cd "$work/clone" && DEBIAN_FRONTEND=noninteractive bash -c "$install_command" >"$work/install.log" 2>&1) ||
  { tail -n 40 "$work/install.log"; fail "the install command failed"; }
debian_version=$(dpkg-parsechangelog -l "$work/clone/debian/changelog" -S Version)
deb="$work/vorka_${debian_version}_$(dpkg --print-architecture).deb"
changes="$work/vorka_${debian_version}_$(dpkg --print-architecture).changes"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work"/*.deb 2>/dev/null)"
[ -f "$work/vorka-dbgsym_${debian_version}_$(dpkg --print-architecture).deb" ] || fail "no debug symbols package"
grep -q "tests passed, 0 tests failed" "$work/install.log" || fail "the package build ran no tests"
grep -o '[0-9]*% tests passed, 0 tests failed out of [0-9]*' "$work/install.log" | sed 's/^/the package build: /'

dpkg-deb --info "$deb" | sed -n 's/^ \(Depends\|Section\|Version\):/ \1:/p'
for wanted in ./usr/games/vorka ./usr/share/games/vorka/MAIN.DAT ./usr/share/games/vorka/VSTRA-1.DAT \
    ./usr/share/games/vorka/VSTRA-1.TAB ./usr/share/games/vorka/en/MAIN.DAT \
    ./usr/share/games/vorka/en/VSTRA-1.DAT ./usr/share/games/vorka/en/VSTRA-1.TAB ./usr/share/man/man6/vorka.6.gz \
    ./usr/share/applications/fi.vorka.Vorka.desktop ./usr/share/metainfo/fi.vorka.Vorka.metainfo.xml \
    ./usr/share/icons/hicolor/16x16/apps/vorka.png ./usr/share/icons/hicolor/256x256/apps/vorka.png \
    ./usr/share/doc/vorka/copyright ./usr/share/doc/vorka/changelog.gz ./usr/share/doc/vorka/changelog.Debian.gz \
    ./usr/share/doc/vorka/README.md ./usr/share/doc/vorka/files.md \
    ./usr/share/doc/vorka/recording-and-plain.md ./usr/share/doc/vorka/recording-format.md; do
  dpkg-deb --contents "$deb" | awk '{ print $6 }' | grep -qxF "$wanted" || fail "the package lacks $wanted"
done
dpkg-deb --field "$deb" Depends | grep -qw fonts-pc || fail "the package does not depend on fonts-pc"
zcat /usr/share/man/man6/vorka.6.gz | grep -qF /usr/share/doc/vorka/recording-format.md ||
  fail "the manual page does not name /usr/share/doc/vorka/recording-format.md"

step "lintian -EvIL +pedantic"
said=$(lintian -EvIL +pedantic --fail-on error,warning,info "$changes" 2>&1) && clean=1 || clean=
said=$(printf '%s\n' "$said" | grep -v 'running with root privileges is not recommended' | grep -v '^N: ' || true)
[ -z "$said" ] || printf '%s\n' "$said"
[ -n "$clean" ] || fail "lintian found errors, warnings or information tags"
! printf '%s\n' "$said" | grep -q 'hardening-' || fail "lintian found the build without a hardening flag"
echo "no errors, no warnings, no information tags, no hardening tags"

step "the installed game"
dpkg -s vorka >/dev/null 2>&1 || fail "vorka is not installed"
said=$(/usr/games/vorka --version)
[ "$said" = "vorka $version" ] || fail "/usr/games/vorka --version said '$said'"
echo "$said"

step "hardening-check /usr/games/vorka"
hardening-check /usr/games/vorka || fail "hardening-check found a protection missing"

step "the autopkgtest on the installed package"
autopkgtest "$deb" "$work/clone" -- null >"$work/autopkgtest.log" 2>&1 ||
  { tail -n 40 "$work/autopkgtest.log"; fail "the autopkgtest failed"; }
sed -n '/@@@@ summary/,$p' "$work/autopkgtest.log" | grep -E '^[a-z0-9-]+ +(PASS|FAIL|SKIP)' 

step "an ordinary user plays from the home folder to the lobby and saves"
useradd --create-home --shell /bin/bash "$player"
home=$(getent passwd "$player" | cut -d: -f6)
before=$(ls -A "$home")
screen() { tmux_player capture-pane -p -t play; }
wait_for() {
  local i
  for i in $(seq 100); do
    if screen | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  screen
  fail "the screen never showed: $1"
}
# A login shell, as a player's terminal has: /usr/games on the PATH, home the
# current folder. The shell shows the exit status when the game has ended.
tmux_player new-session -d -s play -x 80 -y 25 -c "$home" -e LANG=C.UTF-8 \
  "exec bash -lc 'cd && vorka --mute; echo \"vorka ended: \$?\"; exec sleep 600'"
# Types a line at the game's prompt and waits for what it answers.
answer() {
  tmux_player send-keys -t play -l "$1"
  tmux_player send-keys -t play Enter
  wait_for "$2"
}
wait_for "Anna etu- tai kutsumanimesi:"
answer Pelaaja "Updated version"
tmux_player send-keys -t play Space
wait_for "tule välittömästi rehtorin kansliaan"
tmux_player send-keys -t play Space
wait_for "Minne haluat mennä?"
answer 9 "Valintasi:"
answer 2 "Peli tallennettu nimelle Pelaaja"
tmux_player send-keys -t play Space
wait_for "Minne haluat mennä?"
answer 9 "Valintasi:"
answer 3 "vorka ended: "
status=$(screen | sed -n 's/^vorka ended: //p')
[ "$status" = 0 ] || { screen; fail "the game ended with status '$status'"; }
tmux_player kill-server

saves="$home/.local/share/vorka"
new=$(comm -13 <(printf '%s\n' "$before" | sort) <(ls -A "$home" | sort) | grep -v '^\.' || true)
if [ -f "$saves/Pelaaja.VSF" ] && [ -z "$new" ]; then
  echo "the save is $saves/Pelaaja.VSF, $(stat -c %s "$saves/Pelaaja.VSF") bytes; nothing new in $home itself"
  [ "$(stat -c %a "$saves")" = 700 ] || fail "$saves has mode $(stat -c %a "$saves"), not 700"
else
  ls -la "$home" "$saves" 2>&1 || true
  fail "the save is not in $saves, or the game left files in $home: ${new:-none}"
fi

step "apt-get remove vorka"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq vorka >/dev/null
installed_here=
! dpkg -s vorka >/dev/null 2>&1 || fail "vorka is still installed"
for gone in /usr/games/vorka /usr/share/games/vorka /usr/share/doc/vorka /usr/share/man/man6/vorka.6.gz \
    /usr/share/applications/fi.vorka.Vorka.desktop /usr/share/metainfo/fi.vorka.Vorka.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/vorka.png; do
  [ ! -e "$gone" ] || fail "$gone is left after removing the package"
done
echo "removed; nothing of it is left"

step "the package built with DEB_BUILD_OPTIONS=\"nocheck noopt\""
(cd "$work/clone" && DEB_BUILD_OPTIONS="nocheck noopt${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
  dpkg-buildpackage -b -us -uc >"$work/noopt.log" 2>&1) || { tail -n 40 "$work/noopt.log"; fail "it did not build"; }
! grep -q "tests passed" "$work/noopt.log" || fail "nocheck ran the tests"
grep -q -- ' -O0 ' "$work/noopt.log" || fail "noopt did not build without optimisation"
echo "built, without tests and without optimisation"

step "a release: tools/release.sh from a tag, twice"
git -C "$work/clone" tag -f "v$version" >/dev/null
(cd "$work/clone" && bash tools/release.sh --source-only "$version" "$work/release-a") >/dev/null
# Another umask, time zone, locale and folder: the same bytes.
(cd "$work/clone" && umask 077 && TZ=Pacific/Kiritimati LC_ALL=fi_FI.UTF-8 \
  bash tools/release.sh --source-only "$version" "$work/release-b") >/dev/null
cmp "$work/release-a/vorka-$version.tar.gz" "$work/release-b/vorka-$version.tar.gz" ||
  fail "two runs of tools/release.sh gave different tarballs"
echo "the same tarball twice: $(cut -d' ' -f1 "$work/release-a/vorka-$version.tar.gz.sha256")"
(cd "$work/clone" && bash tools/release.sh "$version" "$work/release") >"$work/release.log" 2>&1 ||
  { tail -n 40 "$work/release.log"; fail "tools/release.sh failed"; }
sed -n '/^lintian/,/^\//p' "$work/release.log" | grep -v '^/'
for made in "vorka-$version.tar.gz" "vorka-$version.tar.gz.sha256" "vorka-web-$version.tar.gz" \
    "vorka_$version.orig.tar.gz" "vorka_$debian_version.dsc" "vorka_$debian_version.debian.tar.xz" \
    "vorka_${debian_version}_$(dpkg --print-architecture).deb"; do
  [ -s "$work/release/$made" ] || fail "the release has no $made"
done
cmp "$work/release/vorka-$version.tar.gz" "$work/release/vorka_$version.orig.tar.gz" ||
  fail "the orig tarball is not the release tarball"
(cd "$work/release" && sha256sum -c "vorka-$version.tar.gz.sha256")
page=$(tar -tzf "$work/release/vorka-web-$version.tar.gz")
printf '%s\n' "$page" | grep -qx "vorka-web-$version/index.html" || fail "the web page's archive has no index.html"
echo "the release: tarball, sum, web page, source and binary packages"
echo
echo "install check passed"
