#!/usr/bin/env python3
"""tools/finnish_words.py: Finnish left in an English text is found, the
names and words both languages share are not, and the English data sources
have none."""
import glob
import os
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(TOP, "tools"))
import finnish_words  # noqa: E402

SCRIPT = os.path.join(TOP, "tools", "finnish_words.py")


def found(text, **kw):
    return [word for _, word in finnish_words.finnish_in(text, **kw)]


class FinnishWords(unittest.TestCase):
    def test_what_is_and_is_not_finnish(self):
        cases = [
            ("a line of the Finnish lobby", "Paina mitä tahansa näppäintä...", ["Paina", "mitä", "tahansa", "näppäintä"]),
            ("capitals are the same word", "PAINA MITÄ TAHANSA", ["PAINA", "MITÄ", "TAHANSA"]),
            ("names and money the English keeps", "Welcome to Vantaa! Myyrmanni, R-Kioski, 40 mk, Helsinki", []),
            ("a compound is taken apart", "The VORKA-jengi rules", ["jengi"]),
            ("English that happens to be Finnish too", "No, it's on the desk", []),
            ("codes and sizes are no words", "640K 1F3A-07C2 486DX2 8C", []),
            ("the English of the screens", "The principal's coffee maker is going to the moon.", []),
            ("one word left in an English line", "You grab the puukko and run", ["puukko"]),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(found(text), expected)

    def test_a_data_source_is_read_as_the_game_shows_it(self):
        source = "@LBL:KANSLIAKUVAUS\n@X0FHello@X07 there\n# ruokala\n@EOF\n"
        self.assertEqual(found(source, plain=False), [])
        # The same lines as plain text: the comment is text too.
        self.assertEqual(found(source), ["ruokala"])
        # A colour code glued to a word does not hide it.
        self.assertEqual(found("@X0Fkahvinkeitin", plain=False), ["kahvinkeitin"])

    def test_a_further_finnish_text_joins_the_list(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8", delete=False) as f:
            f.write("Vastaus?\n")
        try:
            self.assertEqual(found("Vastaus: 366"), [])
            self.assertEqual(found("Vastaus: 366", extra_sources=[f.name]), ["Vastaus"])
        finally:
            os.unlink(f.name)

    def test_the_command_line(self):
        def run(args, text=""):
            return subprocess.run([sys.executable, SCRIPT] + args, input=text, capture_output=True, text=True)

        finnish = run([], "Hei!\nKiitos pelaamisesta\n")
        self.assertEqual(finnish.returncode, 1)
        self.assertEqual(finnish.stdout.splitlines(), ["-:1: Hei", "-:2: Kiitos", "-:2: pelaamisesta"])
        self.assertEqual(run([], "Thanks for playing\n").returncode, 0)
        listed = run(["--list"]).stdout.split()
        self.assertIn("kahvinkeitin", listed)
        self.assertNotIn("vantaa", listed)

    def test_the_english_data_has_no_finnish(self):
        sources = sorted(glob.glob(os.path.join(TOP, "data", "en", "**", "*.txt"), recursive=True))
        self.assertTrue(sources, "no English sources under data/en")
        for path in sources:
            with open(path, encoding="utf-8") as f:
                left = finnish_words.finnish_in(f.read(), plain=False)
            with self.subTest(os.path.relpath(path, TOP)):
                self.assertEqual(left, [])


if __name__ == "__main__":
    unittest.main()
