#!/usr/bin/env python3
"""All the measurements a player would notice, in one table.

    python3 bench/bench_table.py [--build build] [--web build-web/web]

- CPU while the game waits at the lobby prompt (10 s), and the bytes one lobby
  redraw writes to the terminal (256 colours and eight), the start-up time to the first drawn screen
  and the peak memory: bench/lobby_bench.py in a pseudo-terminal.
- The door game's frame period and CPU at the starting speed and after five
  "+": door_game_bench (real clock, nothing shown).
- The CPU and wall time of checking each recorded game of tests/recordings
  (`vorka --replay FILE --check`): the whole play-through replayed, every
  screen compared.
- vorka --plain on pipes: CPU while it waits at the lobby prompt, and CPU and
  bytes a second in the door game: bench/plain_bench.py.
- The bytes the door game writes to a real terminal per frame, as an xterm
  of 256 colours and as one of eight: the real binary in tmux, from a prepared saved game through the keypad, the login,
  the modem and the door menu into the game; tmux's pipe-pane records every
  byte, the game's own "Aika:" counter tells the frames.
- The web page, when it is built (emcmake cmake -S . -B build-web): the bytes
  of a first visit, the time to the first screen, the browser's CPU at the
  lobby and the door game's frame period beside the native one, with their
  goals: bench/web_bench.py in a headless Chromium.
"""
import argparse
import os
import glob
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import vorka_tmux  # noqa: E402
import walks  # noqa: E402

KEYPAD_CODE = "1234"


def prepared_save(folder):
    """A player who holds the lock card, with a known keypad code."""
    vorka_tmux.write_save(folder, "Bench", code=KEYPAD_CODE, **vorka_tmux.LOCK_CARD_PLAYER)


def door_game_bytes(binary, term, seconds=5.0):
    game = vorka_tmux.Session(binary, "bench-door", prepare=prepared_save, args=("--mute",), env={"TERM": term})
    try:
        walks.name_to_lobby(game, "Bench", lambda: game.keys("Space"), loaded=True)
        game.line("2")
        game.wait_for(r"SecPad 110-A4")
        walks.keypad_to_door_game(game, game.text, lambda: game.keys("Space"), KEYPAD_CODE)
        time.sleep(1.0)
        log = os.path.join(game.folder, ".bytes")
        before = int(re.search(r"Aika:\s+(\d+)", game.screen()).group(1))
        game.tmux("pipe-pane", "-o", f"cat > {log}")
        time.sleep(seconds)
        game.tmux("pipe-pane")
        after = int(re.search(r"Aika:\s+(\d+)", game.screen()).group(1))
        time.sleep(0.3)
        frames = max(1, before - after)
        return os.path.getsize(log) / frames
    finally:
        game.close()


def replay_check_times(binary):
    """(recording, CPU seconds, wall seconds, what it says) for each recording."""
    rows = []
    for path in sorted(glob.glob(os.path.join(HERE, "..", "tests", "recordings", "*.vrec"))):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.monotonic()
        result = subprocess.run([binary, "--replay", path, "--check"], cwd=os.path.dirname(binary),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        wall = time.monotonic() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        said = result.stdout.strip().splitlines()[-1] if result.stdout.strip() else ""
        m = re.search(r"(\d+) waits, (\d+) screens", said)
        what = f"{m.group(1)} waits, {m.group(2)} screens" if m and result.returncode == 0 else f"FAILED ({said})"
        rows.append((os.path.basename(path), cpu, wall, what))
    return rows


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return result.stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--web", default=os.path.join(HERE, "..", "build-web", "web"),
                        help="the built web page; its figures are left out when it is not there")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    binary = os.path.join(build, "game", "vorka")
    rows = []

    lobby = run([sys.executable, os.path.join(HERE, "lobby_bench.py"), "--binary", binary])
    for line in lobby.splitlines():
        if ":" in line:
            name, value = line.split(":", 1)
            rows.append((name.strip(), value.strip()))

    door = run([os.path.join(build, "bench", "door_game_bench")])
    for line in door.splitlines():
        if ":" in line:
            name, value = line.split(":", 1)
            rows.append(("door game, " + name.strip(), value.strip()))

    for name, cpu, wall, what in replay_check_times(binary):
        rows.append((f"replay --check {name}", f"{cpu * 1000:.0f} ms CPU, {wall * 1000:.0f} ms wall ({what})"))

    plain = run([sys.executable, os.path.join(HERE, "plain_bench.py"), "--binary", binary])
    for line in plain.splitlines():
        if ":" in line:
            name, value = line.split(":", 1)
            rows.append((name.strip(), value.strip()))

    for term in ("xterm-256color", "xterm"):
        rows.append((f"door game, bytes to the terminal per frame, TERM={term}",
                     f"{door_game_bytes(binary, term):.0f} bytes"))

    web = os.path.abspath(args.web)
    if os.path.exists(os.path.join(web, "index.html")):
        periods = re.findall(r"([\d.]+) ms a frame", door)
        command = ["/usr/bin/python3", os.path.join(HERE, "web_bench.py"), "--web", web]
        if len(periods) == 2:
            command += ["--native-ms", periods[0], "--native-faster-ms", periods[1]]
        for line in run(command).splitlines():
            if ": " in line:
                name, value = line.split(": ", 1)
                rows.append((name.strip(), value.strip()))

    width = max(len(name) for name, _ in rows)
    print(f"{'measurement'.ljust(width)}  value")
    print(f"{'-' * width}  {'-' * 30}")
    for name, value in rows:
        print(f"{name.ljust(width)}  {value}")


if __name__ == "__main__":
    main()
