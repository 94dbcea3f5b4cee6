#!/usr/bin/env bash
# Makes the release VERSION from the tag vVERSION (doc/releasing.md):
#
#   tools/release.sh [--source-only] VERSION [FOLDER]
#
# into FOLDER (release-VERSION/ beside the sources when not given):
#   vorka-VERSION.tar.gz         the tagged tree (git archive), the same
#                                bytes on every run, whatever the folder,
#                                user, umask, time zone or locale
#   vorka-VERSION.tar.gz.sha256  its SHA-256 sum, as sha256sum -c reads it
#   vorka-web-VERSION.tar.gz     the web page built from that tarball
#   vorka_VERSION-N.dsc ...      the Debian source package, with the tarball
#                                as its orig tarball, and the .deb built from
#                                it (dpkg-buildpackage), checked with lintian
# --source-only makes only the tarball and its sum.
# VORKA_JOBS sets the builds' parallel jobs (else one for each processor).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
usage() { echo "usage: $0 [--source-only] VERSION [FOLDER]" >&2; exit 2; }
fail() { echo "$0: $*" >&2; exit 1; }
source_only=
if [ "${1:-}" = --source-only ]; then source_only=1; shift; fi
[ $# -ge 1 ] && [ $# -le 2 ] || usage
version=$1
case $version in
  *[!0-9.]* | "" | .* | *. | *..*) fail "a version is numbers and points (1.2.0): '$version'" ;;
esac
out=${2:-$top/release-$version}
jobs=${VORKA_JOBS:-$(nproc 2>/dev/null || echo 2)}
git=(git -C "$top" -c core.autocrlf=false -c tar.umask=0022)

# The tag, and the version the tagged tree itself says.
tag=v$version
commit=$("${git[@]}" rev-parse -q --verify "refs/tags/$tag^{commit}") || fail "no tag $tag"
said=$("${git[@]}" show "$commit:CMakeLists.txt" | sed -n 's/^project(vorka VERSION \([0-9.]*\).*/\1/p')
[ "$said" = "$version" ] || fail "$tag's CMakeLists.txt is version '$said', not $version"

# Every time stamp of the release is the tagged commit's.
SOURCE_DATE_EPOCH=$("${git[@]}" log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

mkdir -p "$out"
out=$(cd "$out" && pwd)
name=vorka-$version
tarball=$out/$name.tar.gz
# git archive writes each file's mode (tar.umask) and the commit's time;
# gzip -n leaves out its own name and time stamp.
"${git[@]}" archive --format=tar --prefix="$name/" "$commit" | gzip -9n >"$tarball.part"
mv "$tarball.part" "$tarball"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$tarball"
cat "$tarball.sha256"
[ -z "$source_only" ] || exit 0

work=$(mktemp -d "${TMPDIR:-/tmp}/vorka-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
src=$work/$name

# The web page, built from the unpacked release as the README builds it.
if ! command -v emcmake >/dev/null; then
  fail "emcmake is missing: bash tools/install-deps.sh web"
fi
emcmake cmake -S "$src" -B "$work/web" >"$work/web.log" 2>&1 &&
  cmake --build "$work/web" -j "$jobs" >>"$work/web.log" 2>&1 ||
  { tail -n 40 "$work/web.log"; fail "the web page did not build"; }
[ -f "$work/web/web/index.html" ] || fail "the web build has no web/index.html"
# The page's files in name order, owned by no one in particular, dated as the tag.
tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime \
    -C "$work/web" --transform="s,^web,vorka-web-$version," -cf - web | gzip -9n >"$out/vorka-web-$version.tar.gz"
echo "$out/vorka-web-$version.tar.gz"

# The Debian source package and the binary one, from the release tarball as
# the orig tarball.
debian_version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
case $debian_version in
  "$version"-*) ;;
  *) fail "debian/changelog's newest entry is $debian_version, not a revision of $version" ;;
esac
cp "$tarball" "$work/vorka_$version.orig.tar.gz"
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" \
  dpkg-buildpackage -us -uc) >"$work/package.log" 2>&1 ||
  { tail -n 60 "$work/package.log"; fail "dpkg-buildpackage failed (the whole log: rerun, or see above)"; }
arch=$(dpkg --print-architecture)
changes=$work/vorka_${debian_version}_$arch.changes
dsc=$work/vorka_$debian_version.dsc
[ -f "$changes" ] && [ -f "$dsc" ] || fail "dpkg-buildpackage made no $(basename "$changes") or $(basename "$dsc")"

# No error, warning or information from lintian; the pedantic notes are listed.
echo "lintian -EvIL +pedantic on the .changes and the .dsc:"
notes=$(lintian -EvIL +pedantic --fail-on error,warning,info "$changes" "$dsc" 2>&1 |
          grep -v 'running with root privileges is not recommended' | grep -v '^N: ') && clean=1 || clean=
[ -z "$notes" ] || printf '%s\n' "$notes"
[ -n "$clean" ] || fail "lintian found errors, warnings or information tags"

# What dpkg-genchanges lists is the release's package part.
for file in $(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "$changes") \
    "$(basename "$changes")"; do
  cp "$work/$file" "$out/"
  echo "$out/$file"
done
