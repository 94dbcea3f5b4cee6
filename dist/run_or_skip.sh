#!/bin/sh
# Runs a checking tool, or skips the test (77) when the tool is not installed.
if ! command -v "$1" >/dev/null 2>&1; then
  echo "$1 is not installed (tools/install-deps.sh test): skipped"
  exit 77
fi
exec "$@"
