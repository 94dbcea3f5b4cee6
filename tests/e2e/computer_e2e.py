#!/usr/bin/env python3
"""The computer class on a real terminal: the keypad, the login, DIR, TERM,
and the mailbox's title bar that stays on row 1 while the rest scrolls."""
import os
import random
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""
SYMBOLS = "123456789#0*"


def prepared_save(folder):
    """A player with the lock card and a keypad code of the game's own kind."""
    code = "".join(random.choice(SYMBOLS) for _ in range(4))
    vorka_tmux.write_save(folder, "Kortti", code=code, **vorka_tmux.LOCK_CARD_PLAYER)


class ComputerClass(unittest.TestCase):
    def setUp(self):
        self.game = vorka_tmux.Session(BINARY, "computer", prepare=prepared_save)

    def tearDown(self):
        self.game.close()

    def test_keypad_login_dir_and_term(self):
        g = self.game
        vorka_tmux.load_game(g, "Kortti")
        g.line("2")
        pad = g.wait_for(r"SecPad 110-A4")
        self.assertRegex(pad, r"Error\s+Ready\s+Correct")
        # The Ready lamp: a yellow disc (255,255,85: the 256 colours' 227) under its label.
        self.assertRegex(g.screen_with_colours(), r"\x1b\[38;5;227m●")
        time.sleep(0.5)  # keys typed before the pad is ready do not count
        g.text(vorka_tmux.read_save(os.path.join(g.folder, "Kortti.VSF"))["code"])
        g.wait_for(r"Mitä teet\?", timeout=15)
        g.line("1")
        g.wait_for(r"Password:")
        g.text("kt4815")  # small letters are accepted
        g.wait_for(r"C:\\>", timeout=10)
        g.line("dir")
        listing = g.wait_for(r"TERM\s+BAT")
        self.assertRegex(listing, r"SYSTEM")
        self.assertRegex(listing, r"STERM")
        g.line("term")
        shown = g.wait_for(r"Selection:", timeout=60)
        self.assertIn("SuperTerminal v1.20", shown.splitlines()[0])
        # The file list and the help in the window below the bar.
        g.line("1")
        g.wait_for(r"KILLER")
        g.text("x")  # any key but M goes back
        g.wait_for(r"Selection:")
        g.line("5")
        g.wait_for(r"Selection:5")
        rows = g.screen().splitlines()
        self.assertIn("SuperTerminal v1.20", rows[0])
        self.assertNotIn("SuperTerminal", "\n".join(rows[1:]))
        g.wait_for(r"(?m)^Selection:\s*$", timeout=10)
        rows = g.screen().splitlines()
        self.assertIn("SuperTerminal v1.20", rows[0])
        self.assertNotIn("SuperTerminal", "\n".join(rows[1:]))
        g.line("6")
        g.wait_for(r"ATH0", timeout=15)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
