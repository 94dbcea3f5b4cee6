#!/usr/bin/env python3
"""The game's files as a player meets them: an installed game saving where
Linux keeps a user's data, data files that are missing or no files at all,
and a MAIN.DAT that goes away in the middle of a game."""
import os
import shutil
import stat
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""


class Installed(unittest.TestCase):
    """The binary in <prefix>/games, its data in <prefix>/share/games/vorka,
    started from the home folder as a menu entry would start it."""

    def setUp(self):
        self.prefix = tempfile.mkdtemp(prefix="vorka-e2e-prefix-")
        games = os.path.join(self.prefix, "games")
        self.data = os.path.join(self.prefix, "share", "games", "vorka")
        os.makedirs(games)
        os.makedirs(self.data)
        self.binary = os.path.join(games, "vorka")
        shutil.copy(BINARY, self.binary)
        for name in vorka_tmux.DATA_FILES:
            shutil.copy(os.path.join(os.path.dirname(BINARY), name), self.data)
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.close()
        shutil.rmtree(self.prefix, ignore_errors=True)

    def start(self, prepare=None, xdg=""):
        # The session's folder is the home folder and the current folder.
        self.game = vorka_tmux.Session(self.binary, "installed", prepare=prepare,
                                       env={"HOME": "{folder}", "XDG_DATA_HOME": xdg})
        return self.game

    def save_and_quit(self, g):
        self.assertEqual(vorka_tmux.save_and_quit(g), 0)

    def test_saves_go_to_the_users_data_folder_and_old_ones_are_still_found(self):
        def old_save(folder):
            vorka_tmux.write_save(folder, "Pekka", code="1234", money=4444)

        g = self.start(old_save)
        home = g.folder
        with open(os.path.join(home, "Pekka.VSF"), "rb") as f:
            before = f.read()
        self.assertRegex(vorka_tmux.load_game(g, "Pekka"), r"4444\.00 mk")
        self.save_and_quit(g)
        folder = os.path.join(home, ".local", "share", "vorka")
        self.assertEqual(stat.S_IMODE(os.stat(folder).st_mode), 0o700)
        self.assertEqual(vorka_tmux.read_save(os.path.join(folder, "Pekka.VSF"))["money"], 4444)
        # The save in the current folder is neither moved nor changed.
        with open(os.path.join(home, "Pekka.VSF"), "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertEqual(sorted(f for f in os.listdir(home) if not f.startswith(".")), ["Pekka.VSF"])

    def test_xdg_data_home_holds_the_saves_when_set(self):
        xdg = os.path.join(self.prefix, "xdg")
        g = self.start(xdg=xdg)
        vorka_tmux.start_game(g, "Matti")
        self.save_and_quit(g)
        self.assertEqual(os.path.getsize(os.path.join(xdg, "vorka", "Matti.VSF")), 64)
        self.assertFalse(os.path.exists(os.path.join(g.folder, ".local")))

    def test_a_missing_screen_script_is_told_at_once_with_every_path_tried(self):
        os.remove(os.path.join(self.data, "MAIN.DAT"))
        g = self.start()
        self.assertEqual(g.wait_exit(), 2)
        shown = g.screen().replace("\n", "")  # long paths wrap
        self.assertNotIn("Anna etu-", shown)
        for folder in (g.folder, os.path.join(self.prefix, "games"), self.data):
            self.assertIn(os.path.join(folder, "MAIN.DAT") + ": puuttuu / missing", shown)
        self.assertNotIn("VSTRA", shown)  # they are there, and not what is missing

    def test_a_named_pipe_for_data_is_passed_by_and_never_waited_on(self):
        def pipe(folder):
            os.mkfifo(os.path.join(folder, "MAIN.DAT"))
            for name in ("VSTRA-1.DAT", "VSTRA-1.TAB"):
                shutil.copy(os.path.join(self.data, name), folder)

        g = self.start(pipe)
        g.wait_for(r"Anna etu- tai kutsumanimesi:")  # from the installed data
        g.line("")
        self.assertEqual(g.wait_exit(), 0)


class LostDataFile(unittest.TestCase):
    """MAIN.DAT removed while the game runs: the data file's fatal error."""

    def setUp(self):
        self.game = vorka_tmux.Session(BINARY, "lost")

    def tearDown(self):
        self.game.close()

    def test_the_game_is_saved_and_ends_with_its_status(self):
        g = self.game
        vorka_tmux.start_game(g, "Matti")
        os.remove(os.path.join(g.folder, "MAIN.DAT"))
        g.line("5")
        shown = g.wait_for(r"Peli tallennettu nimelle Matti")
        lines = [line.rstrip() for line in shown.split("\n")]
        start = lines.index("Vakava virhe tiedostossa, ohjelman suoritus lopetetaan")
        self.assertEqual(lines[start + 1], "Pelisi on tallennettu")
        # The third line names the file and the label of the gym it was to
        # draw, the line after it says the same in English.
        named = "".join(lines[start + 2:])
        path = os.path.join(os.path.realpath(g.folder), "MAIN.DAT")
        self.assertTrue(named.startswith(f"Tiedostoa {path} ei voi lukea (nimiö GYMINTRO)"
                                         f"(The file {path} cannot be read (label GYMINTRO))Peli tallennettu"), named)
        g.keys("Space")
        self.assertEqual(g.wait_exit(), 3)
        self.assertEqual(os.path.getsize(os.path.join(g.folder, "Matti.VSF")), 64)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    vorka_tmux.use_build_of(BINARY)  # the copies installed under a prefix have no build beside them
    unittest.main()
