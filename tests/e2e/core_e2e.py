#!/usr/bin/env python3
"""A player's first minutes: name, title, summons, lobby, menu, save, quit."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""


class FirstMinutes(unittest.TestCase):
    def setUp(self):
        self.game = vorka_tmux.Session(BINARY, "core")

    def tearDown(self):
        self.game.close()

    def test_name_title_lobby_save_and_quit(self):
        g = self.game
        lobby = vorka_tmux.start_game(g, "Matti")
        self.assertIn("Olet aulassa. Minne haluat mennä?", lobby)
        self.assertRegex(lobby, r"(?m)^ 200\.00 mk\s*$")
        # The money line is cyan and the frame green: on a 256-colour terminal
        # the nearest of its colours to 0,170,170 and 0,170,0.
        coloured = g.screen_with_colours()
        self.assertRegex(coloured, r"\x1b\[38;5;37m 200\.00 mk")
        self.assertRegex(coloured, r"\x1b\[38;5;34m█{28}")
        self.assertEqual(vorka_tmux.save_and_quit(g, "Matti"), 0)
        save = os.path.join(g.folder, "Matti.VSF")
        self.assertEqual(os.path.getsize(save), 64)
        saved = vorka_tmux.read_save(save)
        self.assertEqual((saved["name"], saved["money"]), ("Matti", 200))
        stty = g.stty()
        self.assertRegex(stty, r"(?<!-)\becho\b")
        self.assertRegex(stty, r"(?<!-)\bicanon\b")

    def test_the_office_is_locked_and_the_marker_is_found(self):
        g = self.game
        vorka_tmux.start_game(g)
        g.line("3")
        g.wait_for(r"Etsi oven avain!")
        g.keys("Space")
        g.wait_for(r"Minne haluat mennä\?")
        g.line("7")
        g.wait_for(r"Mitä otat\?")
        g.line("3")
        g.wait_for(r"POMMINOSA:Permanenttitussi")
        self.assertIn("Tutkit pöytää ja löydät permanenttitussin", g.screen())
        g.keys("Space")
        g.wait_for(r"Minne haluat mennä\?")
        g.line("9")
        g.wait_for(r"Valintasi:")
        g.line("4")
        shown = g.wait_for(r"Permanenttitussi  on")
        self.assertIn("Ruuvimeisseli     ei ole", shown)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
