#!/usr/bin/env python3
"""The play-through and every ending by ear: the same walks as the terminal's
runs, played through --plain on a pipe of lines as a screen-reader user
plays, asserting on what is said: each key wait cued and no line prompt cued,
a prompt's question said once, a menu's items once a wait, the messages of
each visit said again, and never a drawing character."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402
import endings_e2e  # noqa: E402
import playthrough_e2e  # noqa: E402
from vorka_player import CLASS, OFFICE, SELECTION, SHOP, Player, walk_the_route  # noqa: E402

BINARY = ""
ENGLISH = vorka_tmux.LANGUAGE == "en"
# The walks look for the Finnish texts: an English game's words are read back
# into Finnish through the message catalogue, its cue into the Finnish cue.
CUE = "[näppäin] "
SAID_CUE = "[key] " if ENGLISH else CUE
DRAWING = re.compile("[\u2500-\u259f]")  # frames and blocks
CONTROL = re.compile("[\x00-\x09\x0b-\x1f\x7f\x80-\x9f]")
MENU_ITEM = re.compile(r"^\s*\d{1,2}( =)? [A-ZÄÖÅ]")
KEY_NAMES = {"Space": "", "Enter": "", "Escape": "<esc>", "BSpace": "<askelpalautin>",
             "Up": "<ylös>", "Down": "<alas>", "Left": "<vasen>", "Right": "<oikea>"}


def money(said, title):
    """The money under a location's title; where the title was said before
    and only the money changed, the money said last."""
    m = re.search(r"(?m)^" + re.escape(title) + r"\n\s*(-?\d+\.\d\d) mk$", said)
    if not m:
        m = list(re.finditer(r"(?m)^\s*(-?\d+\.\d\d) mk$", said))[-1:] or [None]
        m = m[0]
    if not m:
        raise AssertionError(f"no money said after {title!r}:\n{said}")
    return float(m.group(1))


class PlainGame:
    """vorka --plain with a pipe for its input, as the walks' session: what
    it shows is what was said since the line the last answer was typed on."""

    def __init__(self, binary, name, prepare=None):
        self.folder = tempfile.mkdtemp(prefix=f"vorka-ear-{name}-")
        for language in ("", "en") if ENGLISH else ("",):
            os.makedirs(os.path.join(self.folder, language), exist_ok=True)
            for data in vorka_tmux.DATA_FILES:
                source = os.path.join(os.path.dirname(os.path.abspath(binary)), language, data)
                if os.path.exists(source):
                    shutil.copy(source, os.path.join(self.folder, language))
        if prepare:
            prepare(self.folder)
        language = ["--lang", "en"] if ENGLISH else []
        self.game = subprocess.Popen([os.path.abspath(binary), "--plain", *language], cwd=self.folder, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.said = ""
        self.mark = 0
        self.lock = threading.Lock()
        self.waits = []  # (what was said for the wait, "key" or "line")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while chunk := os.read(self.game.stdout.fileno(), 65536):
            with self.lock:
                self.said += chunk.decode("utf-8", "replace")

    def raw(self):
        with self.lock:
            return self.said

    @staticmethod
    def as_finnish(said):
        if not ENGLISH:
            return said
        for english, finnish in (("[key]", "[näppäin]"), ("[picture as before", "[kuva kuten ennen"),
                                 ("[picture", "[kuva"), ("[beep]", "[piippaus]"), ("[The game is over.]", "[Peli päättyi.]")):
            said = said.replace(english, finnish)
        return vorka_tmux.as_finnish(said)

    def text_now(self):
        return self.as_finnish(self.raw())

    def _send(self, line, kind):
        said = self.raw()
        self.waits.append((self.as_finnish(said[self.mark:]), kind))
        self.mark = said.rfind("\n") + 1  # the line the answer goes on
        if kind == "line":
            line = vorka_tmux.answered(line)
        try:
            self.game.stdin.write((line + "\n").encode("utf-8"))
            self.game.stdin.flush()
        except BrokenPipeError:
            pass
        time.sleep(0.05)

    def line(self, text):
        self._send(text, "line")

    def text(self, text):
        self._send(text, "key")  # keys typed without Enter: a key wait's line

    def keys(self, *keys):
        for key in keys:
            self._send(KEY_NAMES.get(key, key), "key")

    def english_screen(self):
        return re.sub(r"(?m) +$", "", self.raw()[self.mark:])

    def screen(self):
        return self.as_finnish(self.english_screen())

    def wait_for(self, pattern, timeout=10.0):
        end = time.monotonic() + timeout
        regex = re.compile(pattern)
        while True:
            shown = self.screen()
            # A data section's own words are looked for as the player hears them.
            if regex.search(shown) or (ENGLISH and regex.search(self.english_screen())):
                return shown
            if time.monotonic() > end:
                raise AssertionError(f"never heard {pattern!r}; what was said:\n{shown}")
            time.sleep(0.05)

    def wait_exit(self, timeout=10.0):
        try:
            self.game.stdin.close()
        except BrokenPipeError:
            pass
        status = self.game.wait(timeout=timeout)
        self.reader.join(timeout=5)
        return status

    def close(self):
        if self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class ByEar:
    """What is said, checked once the walk is over."""

    def make_game(self, name, prepare=None):
        return PlainGame(BINARY, name, prepare)

    def check_what_was_said(self):
        g = self.game
        said = g.text_now()
        self.assertIsNone(DRAWING.search(said), DRAWING.findall(said)[:5])
        self.assertIsNone(CONTROL.search(said))
        self.assertNotIn("[kuva]\n[kuva]", said)
        keys = lines = 0
        for text, kind in g.waits:
            if not text.strip():
                continue  # typed ahead, before the game asked
            if kind == "key":
                # A key the walk pressed where the game waits for one: cued.
                if text.endswith(CUE) or text.endswith(CUE.rstrip()):
                    keys += 1
                continue
            if text.rstrip().endswith(CUE.rstrip()):
                continue  # a line typed at a key wait (a code, a menu key)
            lines += 1
            rows = [r.strip() for r in text.split("\n")]
            prompt = rows[-1]
            # A line prompt is never cued, and its question is asked once.
            self.assertNotIn(CUE.strip(), prompt, text)
            if len(prompt) > 3:
                self.assertFalse(any(r.endswith(prompt) for r in rows[:-1]), text)
            items = [r for r in rows if MENU_ITEM.match(r)]
            self.assertEqual(len(items), len(set(items)), text)
        self.assertGreater(keys, 0)
        self.assertGreater(lines, 0)
        # Each key the walk pressed after the game asked was asked with the cue.
        for text, kind in g.waits:
            if kind == "key" and text.strip() and not text.rstrip().endswith(CUE.rstrip()):
                self.assertFalse(re.search(r"(?m)^\S.*\? ?$", text.split("\n")[-1]), "a key pressed at a line prompt:\n" + text)


class PlainEndings(ByEar, endings_e2e.Endings):
    def setUp(self):
        name = "end-" + self._testMethodName.replace("test_", "")[:16]
        self.game = self.make_game(name)
        self.player = Player(self.game)
        self.go, self.key = self.player.go, self.player.key

    def assert_ended(self, status=0):
        self.assertEqual(self.game.wait_exit(), status)
        self.check_what_was_said()

    def test_the_last_life_lost_to_candy(self):
        """The same message each time a bag is eaten, and the money that
        changed; the shop's title and menu once, where the shop opened."""
        self.player.start("Matti")
        shown = self.go("6", SHOP)
        self.assertEqual(money(shown, "Masan ostosparatiisi"), 200)
        for left in (191, 182):
            self.go("4", r"(?m:^Maistat karkkeja ja yhtäkkiä kaadut\nja ruumisi kuolee kerran!\n\[näppäin\]$)")
            shown = self.key(SHOP)
            self.assertEqual(money(shown, "Masan ostosparatiisi"), left)
            self.assertNotIn("Masan ostosparatiisi", shown)  # only what changed
        self.go("4", endings_e2e.NO_LIVES)
        self.game.keys("Space")
        self.assert_ended()
        self.assertEqual(self.saves(), [])
        said = self.game.text_now()
        # The third bag's words are cleared by the burial before any screen shows them.
        self.assertEqual(said.count("Maistat karkkeja ja yhtäkkiä kaadut\n"), 2)


class PlainPlayThrough(ByEar, playthrough_e2e.PlayThrough):
    def setUp(self):
        self.game = self.make_game("play")
        self.player = Player(self.game)
        self.go, self.key, self.marker = self.player.go, self.player.key, self.player.marker
        self.answers = playthrough_e2e.quiz_answers()

    def start(self):
        g = self.game
        g.wait_for(r"Anna etu- tai kutsumanimesi:")
        g.line("vorka")
        g.wait_for(r"(?m)^Lisää kamaa annettu!\nAnna etu- tai kutsumanimesi:$")
        shown = self.player.start(playthrough_e2e.NAME)
        # The lobby's title without the question its prompt asks.
        self.assertEqual(money(shown, "Olet aulassa."), 300.0)

    def informant(self, choice, told):
        """The question is read as its lines, without the frame around it."""
        g = self.game
        shown = self.go("9", vorka_tmux.fresh_prompt("Vastaus?"))
        heard = g.english_screen() if ENGLISH else shown  # the quiz's own words, as the player hears them
        asked = [q for q in self.answers if all(re.search(r"(?m)^" + re.escape(line.strip()) + r"$", heard)
                                                for line in q if line.strip())]
        self.assertEqual(len(asked), 1, shown)
        answer = self.answers[asked[0]]
        shown = self.go(answer.lower(), vorka_tmux.fresh_prompt("Mitä haluut tietää?"))
        self.assertIn("Pultsarin tietoja...", shown)
        shown = self.go(choice, told)
        secret = re.search(told, shown).group(1)
        self.key(SHOP)
        return secret

    def keypad(self, code):
        """The pad is a picture with its labels; the code goes on one line,
        and the lamps say nothing."""
        g = self.game
        g.line("2")
        shown = g.wait_for(r"SecPad 110-A4[\s\S]*Correct[\s\S]*" + re.escape(CUE.rstrip()))
        self.assertIn("[kuva]", shown)
        time.sleep(0.5)  # keys typed before the pad is ready are thrown away
        g.text(code)
        return g.wait_for(CLASS, timeout=15)

    def computer(self, password):
        """The school computer as the terminal's run plays it; the listing of
        drive A: is read as its words, the disk's noise left out."""
        self.player.start_download(password)
        self.game.wait_for(SELECTION, timeout=60)
        shown = self.player.list_drive_a(timeout=30)
        self.assertRegex(shown, r"(?m)^KILLER   EXE        11[ ,]111  !")  # 11,111 in English
        self.assertRegex(shown, r"(?m)^ +0 hakemisto\(a\) +1 446 553 tavua vapaana$")
        self.player.run_killer()

    def bomb(self):
        g = self.game
        self.go("3", OFFICE)
        shown = self.go("3", vorka_tmux.fresh_prompt("Syötä oikea työjärjestys, esim.12345678:"))
        self.assertIn("6 Avaat ruuvimeisselillä kahvinkeittimen", shown)
        self.go("68174523", self.marker("EXPLOSION"))
        self.assertIsNone(re.search(self.marker("NOEXPLOSION"), g.screen()))
        g.keys("Space")
        g.wait_for(self.marker("OUTRO"), timeout=20)
        g.wait_for(re.escape(CUE.rstrip()) + r"$", timeout=30)  # the colours run, then the last key
        g.keys("Space")
        self.assertEqual(g.wait_exit(), 0)

    def test_from_the_name_to_the_explosion(self):
        walk_the_route(self)
        self.check_what_was_said()
        said = self.game.text_now()
        # The rooms' menus, each once where the room was entered.
        self.assertIn("1 Bus stop\n" if ENGLISH else "1 Bussipysäkki\n2 ATK-luokka\n", said)
        self.assertIn("[kuva: VORKA]", said)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    endings_e2e.BINARY = playthrough_e2e.BINARY = BINARY
    endings_e2e.money = playthrough_e2e.money = money
    unittest.main()
