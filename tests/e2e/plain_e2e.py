#!/usr/bin/env python3
"""vorka --plain: the game as lines of text, played from files and pipes of
lines, and --transcript, the same text kept in a file with any frontend."""
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import finnish_words  # noqa: E402
import vorka_tmux  # noqa: E402

BINARY = ""
TO_LOBBY = ["Matti", "", ""]  # the name, the title's key, the summons' key
BLOCKS = re.compile("[\u2580-\u259f\u2500-\u257f]")  # block and box-drawing characters
CONTROL = re.compile("[\x00-\x09\x0b-\x1f\x7f\x80-\x9f]")  # anything but the line break


def game_folder(name):
    folder = tempfile.mkdtemp(prefix=f"vorka-plain-{name}-")
    os.mkdir(os.path.join(folder, "en"))
    for language in ("", "en"):
        for data in vorka_tmux.DATA_FILES:
            source = os.path.join(os.path.dirname(os.path.abspath(BINARY)), language, data)
            if os.path.exists(source):
                shutil.copy(source, os.path.join(folder, language))
    return folder


def play(folder, lines, *args, timeout=120):
    """The game with a file of lines as its input; its output and exit status."""
    with open(os.path.join(folder, ".input"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in lines))
    with open(os.path.join(folder, ".input"), "rb") as stdin:
        done = subprocess.run([os.path.abspath(BINARY), "--plain", *args], cwd=folder, stdin=stdin,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
    return done.stdout.decode("utf-8"), done.returncode


class PlainLines(unittest.TestCase):
    def setUp(self):
        self.folder = game_folder(self.id().rsplit(".", 1)[-1])

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_to_the_lobby_save_and_load(self):
        out, status = play(self.folder, TO_LOBBY + ["9", "2", "", "9", "3"])
        self.assertEqual(status, 0)
        # Each answer follows its prompt, as a terminal would have shown it.
        self.assertIn("Anna etu- tai kutsumanimesi:Matti\n", out)
        self.assertIn("Minne haluat mennä? 9\n", out)
        # A key wait with no words of its own is cued.
        self.assertIn("Peli tallennettu nimelle Matti\n[näppäin] \n", out)
        # The framed menu reads as its items, one a line, without the frame.
        self.assertRegex(out, r"(?m)^1 Bussipysäkki\n2 ATK-luokka\n3 Rehtorin kanslia\n")
        self.assertRegex(out, r"(?m)^1 = Avaa\n2 = Talleta\n3 = Lopeta\n")
        self.assertRegex(out, r"(?m)^ 200\.00 mk$")
        # The title picture and the lobby's notice board are a mark, not blocks.
        self.assertIn("[kuva]", out)
        self.assertIsNone(BLOCKS.search(out), BLOCKS.search(out))
        # The end of the program is said.
        self.assertTrue(out.endswith("Valintasi:3\n[Peli päättyi.]\n"), out[-200:])
        self.assertTrue(os.path.exists(os.path.join(self.folder, "Matti.VSF")))

        out, status = play(self.folder, ["Matti", "", "", "", "9", "3"])
        self.assertEqual(status, 0)
        self.assertIn("Anna etu- tai kutsumanimesi:Matti\nPeli avattu\n", out)
        # The lobby's question is asked once, by its prompt.
        self.assertIn("Olet aulassa.\n", out)
        self.assertNotIn("Olet aulassa. Minne", out)

    def test_the_end_of_the_input_ends_the_game_and_saves_nothing(self):
        out, status = play(self.folder, TO_LOBBY)
        self.assertEqual(status, 0)
        # The last prompt stands at the end, its line closed, and the end is said.
        self.assertTrue(out.endswith("Minne haluat mennä? \n[Peli päättyi.]\n"), out[-100:])
        self.assertEqual(sorted(f for f in os.listdir(self.folder) if f.endswith(".VSF")), [])
        self.assertIsNone(CONTROL.search(out))

    def test_a_pipe_of_lines_steers_the_door_game(self):
        vorka_tmux.write_save(self.folder, "Kortti", code="1234", **vorka_tmux.LOCK_CARD_PLAYER)
        game = subprocess.Popen([os.path.abspath(BINARY), "--plain"], cwd=self.folder, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out = bytearray()

        def typed(line, wait):
            game.stdin.write((line + "\n").encode("utf-8"))
            game.stdin.flush()
            time.sleep(wait)

        # The keypad's code and the login's password each on one line.
        for line in ["Kortti", "", "", "", "2", "1234", "1", "kt4815", "term", "3", "1"]:
            typed(line, 0.05)
        deadline = time.time() + 120
        while b"ICE v1.0" not in out and time.time() < deadline:
            if select.select([game.stdout], [], [], 1.0)[0]:
                out += os.read(game.stdout.fileno(), 65536)
        self.assertIn(b"ICE v1.0", out)
        typed("<oikea>", 1.5)
        typed("+", 1.5)  # faster: the pace count goes down
        typed("<alas>", 1.5)
        typed("q", 1.0)
        game.stdin.close()  # and the end of the input ends the game
        while chunk := os.read(game.stdout.fileno(), 65536):
            out += chunk
        game.wait(timeout=60)
        game.stdout.close()
        game.stderr.close()
        text = bytes(out).decode("utf-8")
        self.assertEqual(game.returncode, 0)
        door = text[text.index("Loading..."):]
        # The clock moves in its place: in these five seconds it is heard
        # only where it goes, not once a second.
        times = [int(t) for t in re.findall(r"(?m)^Aika: +(\d+)$", door)]
        self.assertGreaterEqual(len(times), 1, door)
        self.assertLessEqual(len(times), 2, door)
        self.assertEqual(times, sorted(times, reverse=True))
        # The field by ear: where the plus is and the walls, at the start and
        # at each turn, after the key's own line.
        self.assertRegex(door, r"(?m)^ICE v1\.0 [^\[]*\n\[ICE: plussa [^\]]*seinään: vasemmalle 2, oikealle 56, ylös 0, alas 16\]$")
        self.assertRegex(door, r"(?m)^<oikea>\n\[ICE: (menossa oikealle; )?plussa [^\]]*\]$")
        self.assertRegex(door, r"(?m)^<alas>\n\[ICE: menossa oikealle; plussa [^\]]*\]$")
        paces = [int(p) for p in re.findall(r"(?m)^Nopeus: +(-?\d+)$", door)]
        self.assertGreaterEqual(len(paces), 2, door)
        self.assertEqual(paces[-1], paces[0] - 1000, door)
        self.assertIn("Sait  0 pistettä!", door)
        # Each line typed stands on its own line; the field is not read out.
        for typed_line in ("<oikea>", "+", "<alas>", "q"):
            self.assertRegex(door, "(?m)^" + re.escape(typed_line) + "$")
        self.assertNotIn("@", door)
        self.assertIsNone(BLOCKS.search(door))

    def test_a_transcript_keeps_the_screens_and_the_typed_lines(self):
        path = os.path.join(self.folder, "peli.txt")
        out, status = play(self.folder, TO_LOBBY + ["9", "4", "", "9", "3"], "--transcript", path)
        self.assertEqual(status, 0)
        with open(path, "rb") as f:
            kept = f.read().decode("utf-8")
        self.assertRegex(kept, r"^=== VORKA \S+, \d{4}-\d\d-\d\d \d\d:\d\d ===\n")
        # The same text the player read, the answers included.
        self.assertEqual(kept.split("\n", 1)[1], out)
        self.assertIsNone(CONTROL.search(kept))
        # A second game is appended after the first.
        play(self.folder, ["Maija", ""], "--transcript", path)
        with open(path, encoding="utf-8") as f:
            self.assertEqual(f.read().count("=== VORKA"), 2)

    def test_an_english_game_says_its_own_marks_in_english(self):
        path = os.path.join(self.folder, "game.txt")
        # The first key wait of "your stuff" answered with the arrow's Finnish name.
        out, status = play(self.folder, TO_LOBBY + ["9", "4", "<oikea>", "", "5"], "--lang", "en",
                           "--transcript", path)
        self.assertEqual(status, 0)
        self.assertIn("Your first name or nickname:Matti\n", out)
        self.assertIn("\n[picture: VORKA]\n", out)
        self.assertIn("\n[picture]\n", out)
        self.assertIn("VORKA logo        no\n[key] <oikea>\n", out)  # the player's line as typed
        with open(path, encoding="utf-8") as f:
            kept = f.read().split("\n", 1)[1]
        # The transcript names the key itself, in the game's language.
        self.assertEqual(kept, out.replace("[key] <oikea>", "[key] <right>"))
        pairs = finnish_words.reader_words()
        english = {w.lower() for _, en in pairs for w in finnish_words.words(en)}
        finnish = {w.lower() for fi, _ in pairs for w in finnish_words.words(fi)} - english
        self.assertEqual([w for w in finnish_words.words(kept) if w.lower() in finnish], [])


class TerminalTranscript(unittest.TestCase):
    def test_a_transcript_of_a_game_in_the_terminal(self):
        game = vorka_tmux.Session(BINARY, "transcript", args=("--transcript", "peli.txt"))
        try:
            vorka_tmux.start_game(game, "Matti")
            game.line("9")
            game.wait_for(r"Valintasi:")
            game.text("x")
            game.keys("BSpace")
            game.line("3")
            self.assertEqual(game.wait_exit(), 0)
            with open(os.path.join(game.folder, "peli.txt"), "rb") as f:
                kept = f.read().decode("utf-8")
        finally:
            game.close()
        self.assertIn("Anna etu- tai kutsumanimesi:Matti\n", kept)
        self.assertIn("Minne haluat mennä? 9\n", kept)
        self.assertIn("Valintasi:3\n", kept)  # the line as it was entered, the mistake rubbed out
        self.assertRegex(kept, r"(?m)^1 Bussipysäkki$")
        self.assertIsNone(CONTROL.search(kept))
        self.assertIsNone(BLOCKS.search(kept))


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    vorka_tmux.use_build_of(BINARY)
    unittest.main()
