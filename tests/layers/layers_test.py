#!/usr/bin/env python3
"""Every #include "…" under src/ against src/layers.txt.

The build already refuses most strays (each library's include folder shows
only what it may use), but a quoted include is looked up beside the file
first, so "../devices/vga/vga_picture.hpp" would slip through; and a folder
that is missing from the list is a folder nobody has placed. Usage:
    layers_test.py [SRC_DIR]     check the tree
    layers_test.py --fixtures    check that the checker sees each kind of stray
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def read_rules(src):
    rules = {}
    for number, line in enumerate((src / "layers.txt").read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, _, allowed = line.partition(":")
        rules[folder.strip()] = allowed.split()
    return rules


def folder_of(src, path):
    """The longest folder of the list that holds path ('.' for src/ itself)."""
    rel = path.parent.relative_to(src).as_posix()
    return rel


def allowed(rules, folder, target):
    if target.startswith(folder + "/"):
        return True
    return any(target == entry or target.startswith(entry + "/") for entry in rules[folder])


def check(src):
    rules = read_rules(src)
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".hpp", ".h"):
            continue
        folder = folder_of(src, path)
        if folder not in rules:
            faults.append(f"{path.relative_to(src)}: its folder {folder}/ is not in layers.txt")
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path.relative_to(src)}:{line}"
            if ".." in pathlib.PurePosixPath(target).parts or target.startswith("/"):
                faults.append(f'{where}: "{target}" climbs out of its place; include by folder from src/')
            elif "/" not in target:
                faults.append(f'{where}: "{target}" names no folder; include it as "<folder>/{target}"')
            elif not (src / target).is_file():
                faults.append(f'{where}: "{target}" is no file under src/')
            elif not allowed(rules, folder, target):
                faults.append(f'{where}: {folder}/ may not include "{target}" (layers.txt)')
    return faults


FIXTURE_RULES = """
base:
screen: base
core: screen base
devices/vga: screen/device.hpp base
"""

# (files of a small tree, how many faults the check must find)
FIXTURES = [
    ({"core/lobby.cpp": '#include "screen/console.hpp"\n#include "base/cp437.hpp"\n'}, 0),
    # The game reaching for a device: the lobby experiment.
    ({"core/lobby.cpp": '#include "devices/vga/window_picture.hpp"\n'}, 1),
    ({"core/lobby.cpp": '#include "../devices/vga/window_picture.hpp"\n'}, 1),
    # A device sees the contract, not the console.
    ({"devices/vga/window_picture.cpp": '#include "screen/device.hpp"\n#include "screen/console.hpp"\n'}, 1),
    ({"base/cp437.cpp": '#include "screen/console.hpp"\n'}, 1),
    ({"core/lobby.cpp": '#include "console.hpp"\n'}, 1),
    ({"core/lobby.cpp": '#include "screen/nowhere.hpp"\n'}, 1),
    ({"attic/old.cpp": ""}, 1),
]


def run_fixtures():
    import tempfile
    failures = 0
    for files, expected in FIXTURES:
        with tempfile.TemporaryDirectory() as tmp:
            src = pathlib.Path(tmp)
            (src / "layers.txt").write_text(FIXTURE_RULES, encoding="utf-8")
            for name in ("screen/console.hpp", "screen/device.hpp", "base/cp437.hpp", "devices/vga/window_picture.hpp"):
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text("#pragma once\n", encoding="utf-8")
            for name, text in files.items():
                (src / name).parent.mkdir(parents=True, exist_ok=True)
                (src / name).write_text(text, encoding="utf-8")
            found = check(src)
            if len(found) != expected:
                failures += 1
                print(f"FAIL {files}: expected {expected} fault(s), found {found}")
    print("the checker sees every stray" if not failures else f"{failures} fixture(s) failed")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--fixtures"]:
        return run_fixtures()
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
    faults = check(src.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layers")
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
