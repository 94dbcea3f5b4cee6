#!/usr/bin/env python3
"""--record in a real terminal, then --replay: the game played with a saved
game in the folder, the same game checked screen by screen, and a replay in
the terminal that ends where the recording ended without touching the
player's save."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""


def folder_digest(folder):
    digest = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not name.startswith("."):
            with open(path, "rb") as f:
                digest[name] = hashlib.sha256(f.read()).hexdigest()
    return digest


class RecordAndReplay(unittest.TestCase):
    def test_a_recorded_game_replays_and_leaves_the_save_alone(self):
        def prepare(folder):
            vorka_tmux.write_save(folder, "Matti", code="1234", **vorka_tmux.LOCK_CARD_PLAYER)
            with open(os.path.join(folder, "notes.txt"), "w") as f:
                f.write("not a recording\n")
        g = vorka_tmux.Session(BINARY, "record", prepare=prepare, args=("--mute", "--record", "game.vrec"))
        try:
            vorka_tmux.load_game(g, "Matti")
            self.assertEqual(vorka_tmux.save_and_quit(g, "Matti"), 0)
            recording = os.path.join(g.folder, "game.vrec")
            with open(recording) as f:
                lines = f.read().splitlines()
            self.assertEqual(lines[0], "VORKA-RECORDING 1")
            self.assertTrue(any(line.startswith("file Matti.VSF 64 ") for line in lines), lines[:12])
            self.assertTrue(lines[-1].startswith("end 0 "), lines[-1])

            # The player plays on: the save is no longer the recorded one.
            vorka_tmux.write_save(g.folder, "Matti", code="1234", money=10000, **vorka_tmux.LOCK_CARD_PLAYER)
            before = folder_digest(g.folder)
            check = subprocess.run([BINARY, "--replay", "game.vrec", "--check"], cwd=g.folder,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(check.returncode, 0, check.stdout)
            self.assertIn("replays as recorded", check.stdout)
            self.assertEqual(folder_digest(g.folder), before)

            # A file that is not a recording is not written over.
            refused = subprocess.run([BINARY, "--record", "notes.txt"], cwd=g.folder,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(refused.returncode, 2, refused.stdout)
            self.assertIn("not a recording", refused.stdout)
        finally:
            g.close()

        # The replay in a terminal, at full speed: the game's last screen.
        def copy_recording(folder):
            with open(os.path.join(folder, "game.vrec"), "w") as f:
                f.write("\n".join(lines) + "\n")
        r = vorka_tmux.Session(BINARY, "replay", prepare=copy_recording, args=("--mute", "--replay", "game.vrec"))
        try:
            self.assertEqual(r.wait_exit(), 0)
            self.assertEqual(os.listdir(r.folder).count("Matti.VSF"), 0)
            self.assertIn("Valintasi:3", r.screen())
        finally:
            r.close()

    def test_a_game_played_without_the_quiz_file_replays_without_it(self):
        # Recorded where VSTRA-1.TAB is missing, replayed from a folder that
        # has all three: the replay must not find the quiz file.
        game_dir = os.path.dirname(os.path.abspath(BINARY))
        played = tempfile.mkdtemp(prefix="vorka-e2e-noquiz-")
        try:
            for name in ("MAIN.DAT", "VSTRA-1.DAT"):
                shutil.copy(os.path.join(game_dir, name), played)
            recording = os.path.join(played, "game.vrec")
            run = subprocess.run([BINARY, "--plain", "--mute", "--record", recording],
                                 input="Matti\n\n\n6\n9\n\n10\n9\n3\n", cwd=played,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(run.returncode, 0, run.stdout)
            self.assertIn("VSTRA-1.TAB ei löydy", run.stdout)
            check = subprocess.run([BINARY, "--replay", recording, "--check"], cwd=game_dir,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual(check.returncode, 0, check.stdout)
            self.assertIn("replays as recorded", check.stdout)
        finally:
            shutil.rmtree(played, ignore_errors=True)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
