#!/usr/bin/env python3
"""vorka --plain on pipes: what it costs while the player reads.

    python3 bench/plain_bench.py --binary build/game/vorka

- CPU while the game waits at the lobby prompt for 10 s (the input is a pipe
  that stays open, as a player's who is reading).
- CPU and bytes written during 10 s of the door game, whose status is written
  at most once a second.
Each line is "name: value", for bench_table.py.
"""
import argparse
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import vorka_tmux  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


class Game:
    def __init__(self, binary, folder):
        self.process = subprocess.Popen([binary, "--plain", "--mute"], cwd=folder, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.out = bytearray()

    def type(self, *lines):
        for line in lines:
            self.process.stdin.write((line + "\n").encode())
        self.process.stdin.flush()

    def read_until(self, text, timeout=120):
        end = time.monotonic() + timeout
        while text.encode() not in self.out:
            if time.monotonic() > end:
                raise SystemExit(f"never saw {text!r}")
            if select.select([self.process.stdout], [], [], 0.5)[0]:
                self.out += os.read(self.process.stdout.fileno(), 65536)

    def drain(self, seconds):
        """Reads for that long; the number of bytes read."""
        before = len(self.out)
        end = time.monotonic() + seconds
        while (left := end - time.monotonic()) > 0:
            if select.select([self.process.stdout], [], [], left)[0]:
                self.out += os.read(self.process.stdout.fileno(), 65536)
        return len(self.out) - before

    def close(self):
        self.process.kill()
        self.process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    binary = os.path.abspath(parser.parse_args().binary)
    vorka_tmux.use_build_of(binary)
    folder = tempfile.mkdtemp(prefix="vorka-plain-bench-")
    try:
        for data in vorka_tmux.DATA_FILES:
            source = os.path.join(os.path.dirname(binary), data)
            if os.path.exists(source):
                shutil.copy(source, folder)
        vorka_tmux.write_save(folder, "Bench", code="1234", **vorka_tmux.LOCK_CARD_PLAYER)

        game = Game(binary, folder)
        try:
            game.type("Bench", "", "", "")
            game.read_until("Minne haluat mennä?")
            time.sleep(0.5)
            start = cpu_seconds(game.process.pid)
            time.sleep(10)
            print(f"plain, CPU at the lobby prompt in 10 s: {(cpu_seconds(game.process.pid) - start) * 1000:.0f} ms")

            game.type("2", "1234", "1", "KT4815", "term", "3", "1")
            game.read_until("ICE v1.0")
            game.drain(1.0)
            start = cpu_seconds(game.process.pid)
            written = game.drain(10.0)
            cpu = cpu_seconds(game.process.pid) - start
            print(f"plain, door game CPU in 10 s: {cpu * 1000:.0f} ms")
            print(f"plain, door game output: {written / 10:.0f} bytes a second")
        finally:
            game.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
