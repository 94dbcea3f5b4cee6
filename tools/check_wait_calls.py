#!/usr/bin/env python3
"""Checks that the page's program makes its calls through pointers that may
wait where its build says it does.

The build names the functions whose calls through pointers are built for
waiting (VORKA_WEB_CALLS_THROUGH_POINTERS in web/CMakeLists.txt), and each of
them calls the marker vorka_page_may_wait (MayWait in screen/device.hpp).
Should the optimiser merge one into its caller, or move its call through the
pointer out of it, the build's names would no longer fit and the page would
break at that wait. So: every function that calls the marker must be one of
the named ones and must make a call through a pointer itself.

Run as: check_wait_calls.py vorka.wasm vorka.js.symbols PATTERN...
(the symbol map of emcc --emit-symbol-map; a pattern as Asyncify takes it,
with * for anything; wasm-dis of binaryen reads the program).
"""

import fnmatch
import re
import subprocess
import sys

MARKER = "vorka_page_may_wait"


def unescape(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def main(wasm, symbols, patterns):
    names = {}
    with open(symbols, encoding="utf-8") as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            if index.isdigit():
                names[int(index)] = unescape(name)
    text = subprocess.run(["wasm-dis", wasm], check=True, capture_output=True, text=True).stdout
    marker = [i for i, n in names.items() if n == MARKER]
    if len(marker) != 1:
        return "%s: the program has no marker %s" % (wasm, MARKER)
    marker_ref = "$fimport$%d" % marker[0]
    imports = len(re.findall(r"^ \(import \"[^\"]*\" \"[^\"]*\" \(func ", text, re.M))
    faults = []
    marking = 0
    for number, body in enumerate(re.split(r"^ \(func ", text, flags=re.M)[1:]):
        if not re.search(r"\(call %s\b" % re.escape(marker_ref), body):
            continue
        marking += 1
        name = names.get(imports + number, "function %d" % (imports + number))
        if not any(fnmatch.fnmatchcase(name.replace(" ", "."), p.replace(" ", ".")) for p in patterns):
            faults.append("%s calls %s but is not named to the build" % (name, MARKER))
        elif "(call_indirect " not in body:
            faults.append("%s is named to the build but makes no call through a pointer" % name)
    if marking == 0:
        faults.append("no function calls %s" % MARKER)
    return "\n".join(faults) or None


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    fault = main(sys.argv[1], sys.argv[2], sys.argv[3:])
    if fault:
        sys.exit("the page's calls through pointers that may wait are not where its build says:\n" + fault)
