#!/usr/bin/env python3
"""The game where the terminal, the locale or the folder is not the usual:
signals that end it, a terminal that cannot move the cursor or is one row
short, no locale at all, a folder named with escape sequences, a name typed
in a C locale, a window with no display."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""


def child_of(parent):
    """The process id of the one child of parent (the game under the pane's shell)."""
    end = time.monotonic() + 5
    while time.monotonic() < end:
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[1]) == parent:
                return int(entry)
        time.sleep(0.05)
    raise AssertionError(f"process {parent} has no child")


def assert_sane(test, stty):
    for flag in ("echo", "icanon", "isig", "icrnl", "opost"):
        test.assertRegex(stty, rf"(?<![-\w]){flag}\b")


class Signals(unittest.TestCase):
    def test_signals_give_the_terminal_back_and_end_the_game_as_themselves(self):
        for sig in (signal.SIGQUIT, signal.SIGUSR1, signal.SIGALRM, signal.SIGPIPE, signal.SIGTERM):
            with self.subTest(sig=sig.name):
                game = vorka_tmux.Session(BINARY, "signal")
                try:
                    game.wait_for(r"Anna etu- tai kutsumanimesi:")
                    self.assertEqual(game.tmux("display", "-p", "#{alternate_on}").strip(), "1")
                    os.kill(child_of(int(game.tmux("display", "-p", "#{pane_pid}"))), sig)
                    self.assertEqual(game.wait_exit(), 128 + sig)
                    assert_sane(self, game.stty())
                    self.assertEqual(game.tmux("display", "-p", "#{alternate_on} #{cursor_flag}").strip(), "0 1")
                finally:
                    game.close()


class OddTerminals(unittest.TestCase):
    def test_a_terminal_that_cannot_move_the_cursor_gets_a_message(self):
        game = vorka_tmux.Session(BINARY, "dumb", env={"TERM": "dumb"})
        try:
            self.assertEqual(game.wait_exit(), 70)
            shown = " ".join(game.tmux("capture-pane", "-p", "-J", "-S", "-").split())
            self.assertIn("vorka: pääte TERM=dumb ei osaa siirtää kohdistinta", shown)
            self.assertIn("(the terminal TERM=dumb cannot move the cursor", shown)
            # Each half says what to use instead.
            self.assertEqual(shown.count("TERM=xterm-256color"), 2, shown)
            self.assertNotIn("Anna etu-", shown)
            assert_sane(self, game.stty())
        finally:
            game.close()

    def test_a_terminal_message_speaks_the_players_language(self):
        cases = [
            ({"TERM": "dumb", "LANG": "en_GB.UTF-8"},
             "vorka: the terminal TERM=dumb cannot move the cursor, so the game cannot be shown on it; "
             "use for example TERM=xterm-256color"),
            ({"TERM": "no-such-terminal", "LANG": "fi_FI.UTF-8"},
             "vorka: päätetyyppiä TERM=no-such-terminal ei tunneta, tarkista TERM"),
            # No TERM at all is said as such, not as an unknown empty name.
            ({"TERM": ""},
             "vorka: TERM ei ole asetettu, joten päätettä ei tunneta; aseta esimerkiksi TERM=xterm-256color "
             "(TERM is not set, so the terminal is unknown; set it, for example TERM=xterm-256color)"),
        ]
        for env, says in cases:
            with self.subTest(env=env):
                game = vorka_tmux.Session(BINARY, "term-words", width=200, env=env)
                try:
                    self.assertEqual(game.wait_exit(), 70)
                    shown = " ".join(game.tmux("capture-pane", "-p", "-J", "-S", "-").split())
                    self.assertIn(says, shown)
                    self.assertNotIn("(" if "LANG" in env else "is unknown)", shown)
                finally:
                    game.close()

    def test_a_name_typed_in_the_c_locale_keeps_its_letters(self):
        # Latin-1 bytes and UTF-8 bytes alike; the save's name shows what arrived.
        cases = [("58 e4 69 74 69", "Xäiti"), ("c3 a4 69 74 69", "Äiti"), ("d6 ff 6c 6a 79", "Öÿljy")]
        for typed, name in cases:
            with self.subTest(name=name):
                game = vorka_tmux.Session(BINARY, "c-locale", env={"LANG": "C", "LC_ALL": "C"})
                try:
                    game.wait_for(r"Anna etu- tai kutsumanimesi:")
                    game.tmux("send-keys", "-H", *typed.split())
                    game.keys("Enter")
                    game.wait_for(r"Updated version 1\.2")
                    game.keys("Space")
                    game.wait_for(r"tule v.litt.m.sti rehtorin kansliaan")
                    game.keys("Space")
                    game.wait_for(r"Minne haluat menn.\?")
                    game.line("9")
                    game.wait_for(r"Valintasi:")
                    game.line("2")
                    game.wait_for(r"Peli tallennettu nimelle")
                    save = os.path.join(game.folder, name + ".VSF")
                    self.assertTrue(os.path.exists(save), os.listdir(game.folder))
                    self.assertEqual(vorka_tmux.read_save(save)["name"], name)
                finally:
                    game.close()


class FirstTerminal(unittest.TestCase):
    """The terminal a new player opens: 80x24, and a login without a locale."""

    def test_keys_typed_at_the_size_message_do_not_answer_the_name_prompt(self):
        game = vorka_tmux.Session(BINARY, "small", height=24)
        try:
            shown = " ".join(game.wait_for(r"liian pieni").split())
            self.assertIn("(nyt 80×24)", shown)
            self.assertIn("The terminal is too small", shown)
            # What a player does at the message: Enter, a letter, Enter.
            game.keys("Enter")
            game.text("x")
            game.keys("Enter")
            time.sleep(0.3)
            game.tmux("resize-window", "-x", "80", "-y", "25")
            game.wait_for(vorka_tmux.fresh_prompt("Anna etu- tai kutsumanimesi:"))
            time.sleep(0.5)
            # Still there and still empty: nothing typed at the message arrived.
            game.wait_for(vorka_tmux.fresh_prompt("Anna etu- tai kutsumanimesi:"), timeout=0)
            self.assertEqual(game._read(game.status_file), "")
            game.line("Matti")
            game.wait_for(r"Updated version 1\.2")
        finally:
            game.close()

    def test_a_login_without_a_locale_gets_the_real_picture(self):
        game = vorka_tmux.Session(BINARY, "no-locale", env={"LANG": "", "LC_ALL": "", "LC_CTYPE": ""})
        try:
            shown = vorka_tmux.start_game(game)
            self.assertIn("████████", shown)
            self.assertIn("Bussipysäkki", shown)
        finally:
            game.close()


class OutsideText(unittest.TestCase):
    EVIL = "\x1b]2;pwned\x07\x1b[31m"

    def test_a_folder_named_with_escapes_is_shown_not_obeyed(self):
        # A copy of the game with no data anywhere near it, started in a
        # folder whose name sets the terminal's title and colour.
        lonely = tempfile.mkdtemp(prefix="vorka-e2e-lonely-")
        try:
            binary = os.path.join(lonely, "vorka")
            shutil.copy(BINARY, binary)
            game = vorka_tmux.Session(binary, "evil", run_in=self.EVIL,
                                      prepare=lambda folder: os.mkdir(os.path.join(folder, self.EVIL)))
            try:
                # The data may be missed at once or only when first drawn.
                if vorka_tmux.wait_any(game, [r"Anna etu- tai kutsumanimesi:", r"MAIN\.DAT"])[0] == 0:
                    game.line("Matti")
                status = game.wait_exit()
                shown = game.tmux("capture-pane", "-p", "-J", "-S", "-")
                if status == 0 or "Updated version" in shown:
                    self.skipTest("the game found installed data files")
                self.assertEqual(status, 2)
                self.assertIn("MAIN.DAT", shown)
                self.assertIn(r"\x1B]2;pwned\x07\x1B[31m", shown)
                self.assertNotIn("pwned", game.tmux("display", "-p", "#{pane_title}"))
                self.assertNotRegex(game.tmux("capture-pane", "-p", "-e", "-S", "-"), r"\x1b\[31m")
            finally:
                game.close()
        finally:
            shutil.rmtree(lonely, ignore_errors=True)

    def test_an_unknown_option_is_shown_not_obeyed(self):
        run = subprocess.run([BINARY, "--x" + self.EVIL], stdin=subprocess.DEVNULL, capture_output=True, timeout=10)
        self.assertEqual(run.returncode, 2)
        self.assertIn(rb"unknown option: --x\x1B]2;pwned\x07\x1B[31m", run.stderr)
        self.assertNotIn(b"\x1b", run.stderr)
        self.assertNotIn(b"\x07", run.stderr)

    def test_a_window_without_a_display_says_which_one_it_tried(self):
        # The X and Wayland libraries keep memory a sanitizer build would report.
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER")}
        base["ASAN_OPTIONS"] = "detect_leaks=0"
        cases = [({}, "näyttöä ei ole, DISPLAY ja WAYLAND_DISPLAY puuttuvat",
                  "there is no display, DISPLAY and WAYLAND_DISPLAY are not set"),
                 ({"DISPLAY": ":4093"}, "näyttöön DISPLAY=:4093 ei saatu yhteyttä",
                  "the display DISPLAY=:4093 could not be opened")]
        for extra, finnish, english in cases:
            with self.subTest(env=extra):
                run = subprocess.run([BINARY, "--window", "--mute"], env={**base, **extra}, stdin=subprocess.DEVNULL,
                                     capture_output=True, timeout=30)
                text = run.stderr.decode()
                if "without SDL2" in text:
                    self.skipTest("built without the window")
                self.assertEqual(run.returncode, 70)
                # One line, the game's own: nothing from the libraries below.
                self.assertEqual(len(text.splitlines()), 1, text)
                self.assertTrue(text.startswith("vorka: ikkunaa ei voi avata: "), text)
                self.assertIn(finnish, text)
                self.assertIn(english, text)
                self.assertEqual(run.stdout, b"")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
