#!/usr/bin/env python3
"""What the game sends to the terminal when little changes: a lobby redraw
(the choice echoed and taken back) costs the same few bytes whatever colours
the terminal has, and a door-game frame sends the clock's digit and no
cursor trips beside it."""
import os
import pty
import re
import select
import shutil
import struct
import sys
import tempfile
import termios
import fcntl
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import vorka_tmux  # noqa: E402
import walks  # noqa: E402

BINARY = ""
KEYPAD_CODE = "1234"


class Pty:
    """The game in a pseudo-terminal of 80x25 with the given TERM."""

    def __init__(self, term):
        self.folder = tempfile.mkdtemp(prefix="vorka-e2e-bytes-")
        shutil.copy(os.path.join(os.path.dirname(BINARY), "MAIN.DAT"), self.folder)
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(self.folder)
            os.environ["TERM"] = term
            os.environ["LANG"] = "C.UTF-8"
            os.execv(BINARY, [BINARY, "--mute"])
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.seen = b""

    def read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return b""
        try:
            return os.read(self.fd, 65536)
        except OSError:
            return b""

    def wait_for(self, text, timeout=15.0):
        """Reads until text has come (since the last wait), and what came."""
        end = time.monotonic() + timeout
        while text.encode() not in self.seen:
            if time.monotonic() > end:
                raise AssertionError(f"{text!r} never came; the last bytes: {self.seen[-300:]!r}")
            self.seen += self.read(0.2)
        got, self.seen = self.seen, b""
        return got

    def quiet(self, seconds=0.5):
        """Reads until the game has sent nothing for the time."""
        got = b""
        while True:
            chunk = self.read(seconds)
            if not chunk:
                return got
            got += chunk

    def close(self):
        os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        shutil.rmtree(self.folder, ignore_errors=True)


class LobbyRedraw(unittest.TestCase):
    def test_a_redraw_costs_the_same_few_bytes_on_every_colour_model(self):
        # The lobby's prompt and the typed letters are grey on black: on no
        # terminal may they need a change of colour.
        for term in ("xterm", "xterm-16color", "xterm-256color", "tmux-256color", "xterm-direct"):
            with self.subTest(term=term):
                game = Pty(term)
                try:
                    game.wait_for("kutsumanimesi")
                    os.write(game.fd, b"Tavu\r")
                    game.wait_for("1.2")
                    os.write(game.fd, b" ")
                    game.wait_for("rehtorin")
                    os.write(game.fd, b" ")
                    game.wait_for("mennä")
                    game.quiet()
                    os.write(game.fd, b"x")
                    echo = game.wait_for("x")
                    os.write(game.fd, b"\r")
                    redraw = echo + game.quiet()
                    self.assertLess(len(redraw), 10, f"{redraw!r}")
                finally:
                    game.close()


class DoorFrame(unittest.TestCase):
    def test_a_frame_sends_the_clock_and_no_cursor_trip(self):
        game = vorka_tmux.Session(BINARY, "bytes-door", args=("--mute",), env={"TERM": "xterm-256color"},
                                  prepare=lambda folder: vorka_tmux.write_save(
                                      folder, "Tavu", code=KEYPAD_CODE, **vorka_tmux.LOCK_CARD_PLAYER))
        try:
            walks.name_to_lobby(game, "Tavu", lambda: game.keys("Space"), loaded=True)
            game.line("2")
            game.wait_for(r"SecPad 110-A4")
            walks.keypad_to_door_game(game, game.text, lambda: game.keys("Space"), KEYPAD_CODE)
            log = os.path.join(game.folder, ".bytes")
            before = int(re.search(r"Aika:\s+(\d+)", game.screen()).group(1))
            game.tmux("pipe-pane", "-o", f"cat > {log}")
            deadline = time.monotonic() + 30
            while True:
                after = int(re.search(r"Aika:\s+(\d+)", game.screen()).group(1))
                if before - after >= 40 or time.monotonic() > deadline:
                    break
                time.sleep(0.2)
            game.tmux("pipe-pane")
            after = int(re.search(r"Aika:\s+(\d+)", game.screen()).group(1))
            frames = before - after
            self.assertGreaterEqual(frames, 10, "the door game's clock hardly ran")
            with open(log, "rb") as f:
                sent = f.read()
            # A frame: to the clock, its colour, the digit, the cursor back
            # beside the target, and the library's colours back to grey on
            # black. A cursor moved beside the player for the millisecond it
            # stands there costs some eight bytes more.
            self.assertLessEqual(len(sent) / frames, 74, f"{frames} frames: {sent[:300]!r}")
        finally:
            game.close()


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
