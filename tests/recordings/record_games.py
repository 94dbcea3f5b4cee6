#!/usr/bin/env python3
"""Records the games that tests/recordings holds, by playing them for real.

    python3 tests/recordings/record_games.py build/game/vorka [--lang en] [NAME.vrec ...]

One game for every way the program ends, each played for real under
--record: the play-through of tests/e2e/playthrough_e2e.py (name to
explosion); the three deaths of tests/e2e/endings_e2e.py (the last life lost
to candy, the heroin used on the spot, the infection's countdown run out);
the lottery's empty answer; a door game that beats the best score; and a
short visit to the door game from a prepared save (the arrows, "+" and "-", a
caught target or two, and "q"). All carry the data files (--record-data), so
a reworded text does not make them stale; a change of the game's code that
alters what a player sees makes `vorka --replay FILE --check` report the first
screen that differs. Record again when such a change is meant.

With --lang en the same games are played in English (the walks read the
English screens back through the message catalogue) and kept as en_NAME.vrec
beside the Finnish ones, which stay as they are.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

if "--lang" in sys.argv:  # before the walks are imported: they read it once
    at = sys.argv.index("--lang")
    os.environ["VORKA_E2E_LANG"] = sys.argv[at + 1]
    del sys.argv[at:at + 2]

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, ".."))
import endings_e2e  # noqa: E402
import playthrough_e2e  # noqa: E402
import vorka_player  # noqa: E402
import vorka_tmux  # noqa: E402
import walks  # noqa: E402

KEYPAD_CODE = "1234"


def recording_session(out):
    class RecordingSession(vorka_tmux.Session):
        def __init__(self, binary, name, **kwargs):
            kwargs["args"] = tuple(kwargs.get("args", ())) + ("--mute", "--record", out, "--record-data")
            super().__init__(binary, name, **kwargs)
    return RecordingSession


def recorded_test(module, case, method):
    """A recorder that runs one test of the e2e scripts under --record."""
    def record(binary, out):
        module.BINARY = binary
        plain = vorka_tmux.Session
        vorka_tmux.Session = recording_session(out)
        try:
            suite = unittest.TestSuite([case(method)])
            if not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful():
                raise SystemExit(f"{method} failed; nothing recorded")
        finally:
            vorka_tmux.Session = plain
    return record


def record_lottery_empty_answer(binary, out):
    """An empty line for the lottery's ticket counts as 0 and ends the program."""
    game = vorka_tmux.Session(binary, "record-lottery", args=("--mute", "--record", out, "--record-data"))
    player = vorka_player.Player(game)
    try:
        player.start("Matti")
        player.board_the_bus()
        player.go("2", player.marker("VANTAAIMAGE"))
        player.key(vorka_player.VANTAA)
        player.go("1", vorka_player.MYYRMANNI)
        player.go("4", vorka_tmux.fresh_prompt("Mitä pelaat?"))
        player.go("1", vorka_tmux.fresh_prompt("Valitse lippu(0, 1-10):"))
        game.line("")
        if game.wait_exit() != 0:
            raise SystemExit("the lottery's empty answer did not end the program with status 0")
    finally:
        game.close()


def field_cells(screen):
    """Where the "@" and the "+" stand inside the door game's frame (row and
    column of the screen text), or None for one that is not drawn."""
    player = target = None
    for row, line in enumerate(screen.split("\n")[2:19], start=2):
        inside = line[16:75]
        if "@" in inside:
            player = (row, 16 + inside.index("@"))
        if "+" in inside:
            target = (row, 16 + inside.index("+"))
    return player, target


def steer_to_targets(game, wanted):
    """Drives the "@" onto the targets, first along the row and then along
    the column, until `wanted` points are on the screen or the clock runs out."""
    sent = None
    while True:
        screen = game.screen()
        points = re.search(r"Pisteet:\s+(\d+)", screen)
        if not points:
            return screen  # the game is over
        if int(points.group(1)) >= wanted:
            return screen  # the rest of the time runs out untouched
        player, target = field_cells(screen)
        if player is None or target is None:
            continue
        if player[1] != target[1]:
            way = "Right" if target[1] > player[1] else "Left"
        elif player[0] != target[0]:
            way = "Down" if target[0] > player[0] else "Up"
        else:
            continue
        if way != sent:
            game.keys(way)
            sent = way
        time.sleep(0.005)


def record_door_game_best(binary, out):
    """A whole door game that beats the best score of a new TOPONE.DAT (50)."""
    def prepare(folder):
        vorka_tmux.write_save(folder, "Paras", code=KEYPAD_CODE, **vorka_tmux.LOCK_CARD_PLAYER)
    game = vorka_tmux.Session(binary, "record-best", prepare=prepare,
                              args=("--mute", "--record", out, "--record-data"))
    try:
        walks.name_to_lobby(game, "Paras", lambda: game.keys("Space"), loaded=True)
        game.line("2")
        game.wait_for(r"SecPad 110-A4")
        walks.keypad_to_door_game(game, game.text, lambda: game.keys("Space"), KEYPAD_CODE)
        steer_to_targets(game, 60)
        shown = game.wait_for(r"PARAS PISTEMÄÄRÄ!", timeout=120)
        if not re.search(r"Entinen:\s*ICE\s+50", shown):
            raise SystemExit("the door game's new best did not replace ICE's 50:\n" + shown)
        game.keys("Space")
        game.wait_for(r"Haluatko pelata vielä<k/e>\?", timeout=20)
        game.line("e")
        game.wait_for(r"Sait\s+\d+ pistettä", timeout=20)
        game.keys("Space")
        game.wait_for(r"Selection:", timeout=20)
        game.tmux("send-keys", "C-c")
        game.wait_exit(timeout=10)
        with open(os.path.join(game.folder, "TOPONE.DAT"), encoding="cp437") as f:
            if f.readline().strip() != "Paras":
                raise SystemExit("TOPONE.DAT does not name the new best player")
    finally:
        game.close()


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
    wanted = [name.removeprefix("en_") for name in sys.argv[2:]]  # the recordings to make; all when none
    recordings = (
        ("playthrough.vrec", recorded_test(playthrough_e2e, playthrough_e2e.PlayThrough,
                                           "test_from_the_name_to_the_explosion")),
        ("death_last_life.vrec", recorded_test(endings_e2e, endings_e2e.Endings,
                                               "test_the_last_life_lost_to_candy")),
        ("death_heroin.vrec", recorded_test(endings_e2e, endings_e2e.Endings, "test_heroin_used_on_the_spot")),
        ("death_infection.vrec", recorded_test(endings_e2e, endings_e2e.Endings,
                                               "test_the_countdown_after_the_red_light_street")),
        ("lottery_empty_answer.vrec", record_lottery_empty_answer),
        ("door_game_best.vrec", record_door_game_best),
        ("door_game.vrec", record_door_game),
    )
    for name, record in recordings:
        if wanted and name not in wanted:
            continue
        out = os.path.join(tempfile.mkdtemp(prefix="vorka-record-"), name)
        record(binary, out)
        check = subprocess.run([binary, "--replay", out, "--check"], cwd=os.path.dirname(binary),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(check.stdout.strip())
        if check.returncode != 0:
            raise SystemExit(f"{name} does not replay as recorded; not kept ({out})")
        kept = name if vorka_tmux.LANGUAGE == "fi" else vorka_tmux.LANGUAGE + "_" + name
        shutil.copy(out, os.path.join(HERE, kept))
        print(f"{kept}: {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
