#!/bin/sh
# Runs a test program on a virtual X display of its own. Without Xvfb there is
# no display to be had, and the window tests say so and are skipped.
for tool in xvfb-run Xvfb xauth; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is missing (Debian packages xvfb and xauth): the window tests are skipped"
    exit 77
  fi
done
# xvfb-run keeps the display's key in a folder of TMPDIR: made whole, so
# that a program that changes folder still finds it.
case "${TMPDIR:-}" in
  "" | /*) ;;
  *) TMPDIR=$(cd "$TMPDIR" && pwd) && export TMPDIR ;;
esac
# -noreset: by default the server starts over each time its last client goes,
# and a test that connects during that moment finds no display.
exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp -noreset" "$@"
