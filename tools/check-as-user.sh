#!/usr/bin/env bash
# The tests that root cannot make fail, run as an ordinary user: a file
# without read permission, an unreadable old save and a read-only folder
# mean nothing to root, so tools/check.sh skips them under CI's root. Here a
# user the script adds builds the in-process tests from a copy of the
# sources it owns (root's folders may be out of its reach) and runs them all;
# those three must pass, not be skipped.
#
# It adds and deletes a user, so it runs as root on a machine meant for it
# (CI runs it after tools/check.sh). VORKA_JOBS: compilers at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VORKA_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: run as root: it adds a user" >&2
  exit 1
fi
must_pass=(GameFilesTest.AFileWithoutReadPermissionIsUnreadable GameFilesTest.AnUnreadableOldFileIsNotReplaced
           Scene.AReadOnlyFolderGivesTheMessage)

user=vorkatest$$
cleanup() {
  if id "$user" >/dev/null 2>&1; then userdel -r "$user" 2>/dev/null || true; fi
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
as_user() { runuser -u "$user" -- "$@"; }

useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
as_user mkdir "$home/src"
(cd "$top" && git ls-files -z | tar --null -T - -cf -) | as_user tar -xf - -C "$home/src"
as_user cmake -S "$home/src" -B "$home/build" -DVORKA_WERROR=ON -DVORKA_REQUIRE_TESTS=ON -DVORKA_WINDOW=OFF >/dev/null
as_user cmake --build "$home/build" -j "$jobs" --target vorka_unit_tests vorka_scene_tests >/dev/null

said=""
for binary in vorka_unit_tests vorka_scene_tests; do
  path=$(find "$home/build" -type f -name "$binary" -perm -u+x | head -n 1)
  [ -n "$path" ] || fail "no $binary was built"
  out=$(cd "$home" && as_user "$path" 2>&1) || { printf '%s\n' "$out" | tail -n 40; fail "$binary failed as $user"; }
  said+="$out"$'\n'
  printf '%s\n' "$out" | grep -E '^\[  (PASSED|SKIPPED) ' || true
done
for name in "${must_pass[@]}"; do
  printf '%s\n' "$said" | grep -qE "^\[       OK \] ${name//./\\.} \(" ||
    fail "$name did not pass as an ordinary user"
  echo "passed as $user: $name"
done
echo "the permission tests passed as an ordinary user"
