#!/usr/bin/env python3
"""A ride to Vantaa for the toy rat, and the rat in the inventory."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""


def board_the_bus(g):
    """Takes the bus; an inspector who catches the player fines them and
    sends them back to the lobby, so try again. Gives how often that was."""
    for caught in range(20):
        g.line("1")
        shown = g.wait_for(r"Minnepäin olet sitten menossa\?|rysän päältä kiinni")
        if "Minnepäin olet sitten menossa?" in shown:
            return caught
        g.keys("Space")
        g.wait_for(r"Minne haluat mennä\?")
    raise AssertionError("caught twenty times in a row")


class RatFromVantaa(unittest.TestCase):
    def setUp(self):
        self.game = vorka_tmux.Session(BINARY, "city")

    def tearDown(self):
        self.game.close()

    def test_buy_the_rat_and_see_it(self):
        g = self.game
        vorka_tmux.start_game(g)
        caught = board_the_bus(g)
        g.line("2")
        g.wait_for(r"\S")
        g.keys("Space")  # the arrival picture
        g.wait_for(r"Mitä tehdään\?")
        g.line("1")
        g.wait_for(r"Mihin menet\?")
        g.line("1")
        shown = g.wait_for(r"Lemmikkieläinkauppa Faunatar")
        self.assertIn("1 Osta lelu               40 mk", shown)
        g.line("1")
        g.wait_for(r"Saat rotan")
        g.keys("Space")
        g.wait_for(r"Mihin menet\?")
        g.line("0")  # back to the city menu
        g.wait_for(r"Mitä tehdään\?")
        g.line("4")
        shown = g.wait_for(r"elämää jäljellä")
        # 200, a fine of 20 for each time the inspector caught us, the fare
        # (unless a ticket), the rat
        left = [200 - 20 * caught - fare - 40 for fare in (0, 5)]
        self.assertRegex(shown, r"(?m)^ (%d|%d)\.00 mk" % tuple(left))
        g.keys("Space")
        shown = g.wait_for(r"Sinulla on myös:")
        self.assertIn("Lelurotta", shown)
        self.assertNotIn("Lelurotta,", shown)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
