#!/usr/bin/env bash
# Builds the game and runs every test: once as it ships, once with the
# address and undefined-behaviour sanitizers, the fuzz targets, and the web
# page in a browser. Warnings are errors here.
#
#   tools/check.sh          everything (what CI runs)
#   tools/check.sh quick    one build, and only the tests that need no
#                           terminal, display or browser: the unit tables, the
#                           scenes and the recorded games (ctest -L unit|scene|replay)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VORKA_JOBS:-$(nproc 2>/dev/null || echo 2)}
labels=""  # ctest -L: every test unless quick
case "${1:-}" in
  "") quick=0 ;;
  quick) quick=1; labels='^(unit|scene|replay)$' ;;
  *) echo "usage: $0 [quick]" >&2; exit 2 ;;
esac
run() {
  local dir=$1; shift
  cmake -S "$top" -B "$dir" -DVORKA_WERROR=ON -DVORKA_REQUIRE_TESTS=ON "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" ${labels:+-L "$labels"}
}
if [ "$quick" = 1 ]; then
  run "$top/build-check" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  echo "quick tests passed (tools/check.sh runs them all)"
  exit 0
fi
run "$top/build-check" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The Finnish of the game's texts, against Voikko (Debian's Python has it).
/usr/bin/python3 "$top/tools/spellcheck.py"
run "$top/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVORKA_SANITIZE=ON
# The fuzz targets, each for a bounded time (clang and its libFuzzer runtime).
CXX=clang++ run "$top/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORKA_FUZZ=ON -DVORKA_WINDOW=OFF
# The web page: built with emscripten (its data made by a native step) and
# played in a headless Chromium.
emcmake cmake -S "$top" -B "$top/build-web-check" -DVORKA_WERROR=ON -DVORKA_REQUIRE_BROWSER=ON
cmake --build "$top/build-web-check" -j "$jobs"
# A browser test that fails is run once more, alone, in a fresh browser: one
# look at a new version of the page's worker now and then comes to nothing
# in Chromium under load (web_offline, the update's last step; not yet
# understood), where a fault fails both times.
if ! ctest --test-dir "$top/build-web-check" --output-on-failure -j "$jobs"; then
  echo "a web test failed: once more, alone"
  ctest --test-dir "$top/build-web-check" --output-on-failure --rerun-failed
fi
echo "all tests passed"
