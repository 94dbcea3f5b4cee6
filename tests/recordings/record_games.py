#!/usr/bin/env python3
"""Records the games that tests/recordings holds, by playing them for real.

    python3 tests/recordings/record_games.py build/game/vorka [NAME.vrec ...]

The play-through of tests/e2e/playthrough_e2e.py runs under --record (name to
explosion), and a short visit to the door game from a prepared save: the
arrows, "+" and "-", a caught target or two, and "q". Both carry the data
files (--record-data), so a reworded text does not make them stale; a change
of the game's code that alters what a player sees makes `vorka --replay FILE
--check` report the first screen that differs. Record again when such a
change is meant.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, ".."))
import playthrough_e2e  # noqa: E402
import vorka_tmux  # noqa: E402
import walks  # noqa: E402

KEYPAD_CODE = "1234"


def recording_session(out):
    class RecordingSession(vorka_tmux.Session):
        def __init__(self, binary, name, **kwargs):
            kwargs["args"] = tuple(kwargs.get("args", ())) + ("--mute", "--record", out, "--record-data")
            super().__init__(binary, name, **kwargs)
    return RecordingSession


def record_playthrough(binary, out):
    playthrough_e2e.BINARY = binary
    plain = vorka_tmux.Session
    vorka_tmux.Session = recording_session(out)
    try:
        suite = unittest.TestSuite([playthrough_e2e.PlayThrough("test_from_the_name_to_the_explosion")])
        if not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful():
            raise SystemExit("the play-through failed; nothing recorded")
    finally:
        vorka_tmux.Session = plain


def record_door_game(binary, out):
    def prepare(folder):
        vorka_tmux.write_save(folder, "Ovi", code=KEYPAD_CODE, **vorka_tmux.LOCK_CARD_PLAYER)
    game = vorka_tmux.Session(binary, "record-door", prepare=prepare,
                              args=("--mute", "--record", out, "--record-data"))
    try:
        walks.name_to_lobby(game, "Ovi", lambda: game.keys("Space"), loaded=True)
        game.line("2")
        game.wait_for(r"SecPad 110-A4")
        walks.keypad_to_door_game(game, game.text, lambda: game.keys("Space"), KEYPAD_CODE)
        for key in ("Right", "Down", "+", "Right", "Up", "-", "Left", "Down", "Right"):
            time.sleep(0.8)
            game.keys(key)
        time.sleep(0.8)
        game.keys("q")
        game.wait_for(r"Sait\s+\d+ pistettä", timeout=20)
        game.keys("Space")
        game.wait_for(r"Selection:", timeout=20)
        game.tmux("send-keys", "C-c")
        game.wait_exit(timeout=10)
    finally:
        game.close()


def main():
    binary = os.path.abspath(sys.argv[1])
    vorka_tmux.use_build_of(binary)
    wanted = sys.argv[2:]  # names of the recordings to make; all when none
    for name, record in (("playthrough.vrec", record_playthrough), ("door_game.vrec", record_door_game)):
        if wanted and name not in wanted:
            continue
        out = os.path.join(tempfile.mkdtemp(prefix="vorka-record-"), name)
        record(binary, out)
        check = subprocess.run([binary, "--replay", out, "--check"], cwd=os.path.dirname(binary),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(check.stdout.strip())
        if check.returncode != 0:
            raise SystemExit(f"{name} does not replay as recorded; not kept ({out})")
        shutil.copy(out, os.path.join(HERE, name))
        print(f"{name}: {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
