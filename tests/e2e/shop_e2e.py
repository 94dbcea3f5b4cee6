#!/usr/bin/env python3
"""The shop in a real terminal: tickets bought, a picture, and the informant."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")
SHOP_PROMPT = r"(?m:^Mitä haluut\?$)"  # the fresh prompt, nothing typed yet


def blocks(source):
    """The blocks of a picture or quiz source: number -> (shown lines, answer)."""
    found = {}
    current = None
    with open(os.path.join(DATA, source), encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if current is None:
                m = re.match(r"@(\d)", line)
                if m:
                    current = int(m.group(1))
                    found[current] = ([], None)
            elif line.startswith("@S"):
                current = None
            elif line.startswith("@V:") and source.endswith("quiz.txt"):
                found[current] = (found[current][0], line[3:])
            else:
                found[current][0].append(line)
    return found


def money(screen):
    return float(re.search(r"(?m)^\s*(-?\d+\.\d\d) mk\s*$", screen).group(1))


class Shop(unittest.TestCase):
    def setUp(self):
        # A tmux server of its own for each test: a socket name used again at
        # once may still belong to the server the last test shut down.
        self.game = vorka_tmux.Session(BINARY, "shop-" + self._testMethodName.replace("test_", "")[:20])
        vorka_tmux.start_game(self.game)
        self.game.line("6")
        self.shop = self.game.wait_for(SHOP_PROMPT)

    def tearDown(self):
        self.game.close()

    def back_to_shop(self):
        return self.game.wait_for(r"Masan ostosparatiisi[\s\S]*" + SHOP_PROMPT)

    def test_bus_tickets_cost_fifty(self):
        g = self.game
        self.assertIn("Masan ostosparatiisi", self.shop)
        before = money(self.shop)
        self.assertEqual(before, 200.0)
        g.line("5")
        g.wait_for(r"Saat lippusi")
        g.keys("Space")
        after = money(self.back_to_shop())
        self.assertEqual(after, before - 50)
        # Out to the lobby, the money still there.
        g.line("10")
        lobby = g.wait_for(r"Minne haluat mennä\?")
        self.assertEqual(money(lobby), 150.0)

    def test_a_picture_between_the_bars(self):
        g = self.game
        g.line("8")
        shown = g.wait_for(r"(?m)^█{80}[\s\S]*^█{80}")
        rows = shown.split("\n")
        self.assertRegex(rows[0], r"^█{80}$")
        pictures = blocks("vstra-1-pictures.txt")
        self.assertEqual(sorted(pictures), [1, 2, 3, 4, 5, 6])
        # The rows between the bars are one of the six pictures, line by line.
        end = next(i for i in range(1, len(rows)) if re.match(r"^█{80}$", rows[i]))
        between = [r.rstrip() for r in rows[1:end]]
        matches = [n for n, (lines, _) in pictures.items() if [l.rstrip() for l in lines] == between]
        self.assertEqual(len(matches), 1, "\n".join(between))
        g.keys("Space")
        self.back_to_shop()

    def test_a_right_answer_opens_the_informant(self):
        g = self.game
        questions = blocks("vstra-1-quiz.txt")
        g.line("9")
        shown = g.wait_for(r"Vastaus\?")
        asked = [n for n, (lines, _) in questions.items() if all(l.strip() in shown for l in lines)]
        self.assertEqual(len(asked), 1, shown)
        answer = questions[asked[0]][1]
        self.assertNotIn(answer, shown)
        g.line(answer.upper())
        menu = g.wait_for(r"Mitä haluut tietää\?")
        self.assertIn("Pultsarin tietoja...", menu)
        g.line("1")
        told = g.wait_for(r"No se on tuota\.\.\.(\S{4})")
        code = re.search(r"No se on tuota\.\.\.(\S{4})", told).group(1)
        self.assertRegex(code, r"^[0-9#*]{4}$")
        g.keys("Space")
        self.back_to_shop()

        # Every visit asks again; a wrong answer is sorry and a key.
        g.line("9")
        g.wait_for(r"Vastaus\?")
        g.line("ei ainakaan tämä")
        g.wait_for(r"Sorry, HIK, mutta et osannut!")
        g.keys("Space")
        self.back_to_shop()


class MissingDataFile(unittest.TestCase):
    """Without the picture file or the quiz file the game still plays; the
    shop's choice that needs the file says it is missing."""

    CASES = [
        # (the file left out, the shop's choice, what the screen says)
        ("VSTRA-1.DAT", "8", r"Kuvatiedostoa VSTRA-1\.DAT ei löydy, joten kuvia ei nyt näytetä\."),
        ("VSTRA-1.TAB", "9", r"Kysymystiedostoa VSTRA-1\.TAB ei löydy, eikä pultsari puhu ilman sitä\."),
    ]

    def test_the_game_starts_and_the_shop_says_what_is_missing(self):
        for missing, choice, said in self.CASES:
            with self.subTest(missing=missing):
                def without(folder):
                    os.remove(os.path.join(folder, missing))
                g = vorka_tmux.Session(BINARY, "shop-no-" + missing[-3:].lower(), prepare=without)
                try:
                    vorka_tmux.start_game(g)
                    g.line("6")
                    g.wait_for(SHOP_PROMPT)
                    g.line(choice)
                    g.wait_for(said)
                    g.keys("Space")
                    g.wait_for(r"Masan ostosparatiisi[\s\S]*" + SHOP_PROMPT)
                finally:
                    g.close()


class DamagedPictureFile(unittest.TestCase):
    """A picture file that ends early stops the program, and says so."""

    def setUp(self):
        def empty_picture_file(folder):
            open(os.path.join(folder, "VSTRA-1.DAT"), "wb").close()
        self.game = vorka_tmux.Session(BINARY, "shop-stop", prepare=empty_picture_file)

    def tearDown(self):
        self.game.close()

    def test_the_stop_report_stays_readable(self):
        g = self.game
        vorka_tmux.start_game(g)
        g.line("6")
        g.wait_for(SHOP_PROMPT)
        g.line("8")
        self.assertEqual(g.wait_exit(), 1)
        shown = g.wait_for(r"(?m)STOP: VSTRA-1\.DAT loppui kesken kuvan [1-6] *$")
        self.assertRegex(shown, r"(?m)^█{80}$")
        stty = g.stty()
        self.assertRegex(stty, r"(?<!-)\becho\b")
        self.assertRegex(stty, r"(?<!-)\bicanon\b")


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
