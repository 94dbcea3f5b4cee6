#!/usr/bin/env python3
"""The terminal device as a real terminal shows it.

The fixture program runs inside tmux, on a private server; the test types
keys with send-keys and reads the screen, colours included, with
capture-pane -e. Usage: test_terminal.py PATH-TO-vorka_term_fixture

Exit status 77 (skipped) when tmux is not installed.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SKIPPED = 77
FIXTURE = ""
TMUX = None
WORK = None

SGR = re.compile(r"(\x1b\[[0-9;:]*m|[\x0e\x0f])")

# The xterm-256 colour nearest to each VGA colour (by DOS number), worked out
# from the cube levels 0, 95, 135, 175, 215, 255 and the grey ramp 8 + 10n.
NEAREST_256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
# The terminal's own sixteen, in ANSI order (DOS red 4 is ANSI 1).
ANSI_16 = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]


class Attr:
    """The look of one cell as tmux reports it: fg/bg are 0-255 or None (default)."""

    def __init__(self):
        self.fg = None
        self.bg = None
        self.bold = False
        self.blink = False
        self.reverse = False
        self.line_drawing = False  # shifted out (SO) to the terminal's line-drawing set

    def copy(self):
        other = Attr()
        other.__dict__.update(self.__dict__)
        return other

    def apply(self, params):
        codes = [int(p) if p else 0 for p in params.replace(":", ";").split(";")] or [0]
        i = 0
        while i < len(codes):
            code = codes[i]
            if code == 0:
                line_drawing = self.line_drawing
                self.__init__()
                self.line_drawing = line_drawing
            elif code == 1:
                self.bold = True
            elif code == 22:
                self.bold = False
            elif code == 5:
                self.blink = True
            elif code == 25:
                self.blink = False
            elif code == 7:
                self.reverse = True
            elif code == 27:
                self.reverse = False
            elif 30 <= code <= 37:
                self.fg = code - 30
            elif 40 <= code <= 47:
                self.bg = code - 40
            elif 90 <= code <= 97:
                self.fg = code - 90 + 8
            elif 100 <= code <= 107:
                self.bg = code - 100 + 8
            elif code == 39:
                self.fg = None
            elif code == 49:
                self.bg = None
            elif code in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if code == 38:
                    self.fg = codes[i + 2]
                else:
                    self.bg = codes[i + 2]
                i += 2
            elif code in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
                rgb = tuple(codes[i + 2:i + 5])
                if code == 38:
                    self.fg = rgb
                else:
                    self.bg = rgb
                i += 4
            i += 1

    def __repr__(self):
        return f"Attr(fg={self.fg}, bg={self.bg}, bold={self.bold}, blink={self.blink})"


class Screen:
    """capture-pane -p -e output as rows of (character, Attr)."""

    def __init__(self, raw):
        self.raw = raw
        self.rows = []
        attr = Attr()  # tmux carries the attributes from one line to the next
        for line in raw.split("\n"):
            cells = []
            for part in SGR.split(line):
                if part in ("\x0e", "\x0f"):
                    attr.line_drawing = part == "\x0e"
                elif SGR.fullmatch(part):
                    attr.apply(part[2:-1])
                else:
                    cells.extend((ch, attr.copy()) for ch in part)
            self.rows.append(cells)

    def text(self, row):
        return "".join(ch for ch, _ in self.rows[row]) if row < len(self.rows) else ""

    def cell(self, row, col):
        cells = self.rows[row] if row < len(self.rows) else []
        return cells[col] if col < len(cells) else (" ", Attr())

    def all_text(self):
        return "\n".join(self.text(r) for r in range(len(self.rows)))

    def __str__(self):
        return self.all_text()


class Tmux:
    def __init__(self, work):
        self.socket = f"vorka-e2e-{os.getpid()}"
        self.conf = os.path.join(work, "tmux.conf")
        with open(self.conf, "w") as f:
            f.write("set -g status off\nset -g remain-on-exit on\n")
        self.env = {k: v for k, v in os.environ.items() if k not in ("TMUX", "TMUX_PANE")}
        self.env.update(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.sessions = 0
        # tmux ends its server with the last session, and a new session asked for
        # while it is ending fails. A quiet session kept for the whole run keeps
        # the server up between the tests.
        self.run("new-session", "-d", "-s", "keeper", "sleep 86400")

    def run(self, *args, check=True):
        done = subprocess.run(
            ["tmux", "-u", "-L", self.socket, "-f", self.conf, *args],
            env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args[:1])} failed ({done.returncode}): {done.stderr.strip()}")
        return done

    def start(self, command, width=80, height=25):
        self.sessions += 1
        name = f"s{self.sessions}"
        self.run("new-session", "-d", "-s", name, "-x", str(width), "-y", str(height), command)
        return name

    def keys(self, name, *keys, literal=False):
        self.run("send-keys", "-t", name, *(["-l"] if literal else []), *keys)

    def capture(self, name, history=False):
        start = ["-S", "-"] if history else []
        return Screen(self.run("capture-pane", "-p", "-e", *start, "-t", name).stdout)

    def display(self, name, fmt):
        return self.run("display-message", "-p", "-t", name, fmt).stdout.strip()

    def kill_session(self, name):
        self.run("kill-session", "-t", name, check=False)

    def kill_server(self):
        self.run("kill-server", check=False)


def fixture_command(out, term="tmux-256color", lang="C.UTF-8", typescript=None, extra_env="", shell_setup="",
                    linger=False):
    """The fixture under sh, writing its exit status and the terminal mode after it to `out`.

    The status is the shell's ($?, 128 + N after signal N); a small Python
    parent also writes to `out`.how whether the fixture ended of a signal
    ("signal N") or exited ("exit N"). With a typescript the fixture runs
    under script(1), which keeps every byte it sends, and without TMUX in its
    environment. shell_setup runs in the shell first (a trap, say). With
    linger the shell stays a while after: tmux reports a dead pane's cursor
    as hidden.
    """
    run = f"env TERM={term} LANG={lang} LC_ALL={lang} {extra_env} {shlex.quote(FIXTURE)}"
    if typescript:
        run = f"script -q -e -f -c {shlex.quote('env -u TMUX ' + run)} {shlex.quote(typescript)}"
    else:
        run = f"{shlex.quote(sys.executable)} -c {shlex.quote(REPORTER)} {shlex.quote(out + '.how')} {run}"
    part = shlex.quote(out + ".part")
    script = (f'ulimit -c 0; {shell_setup} {run}; rc=$?; {{ echo "rc=$rc"; stty -a; }} > {part}; '
              f'mv {part} {shlex.quote(out)}' + ("; sleep 10" if linger else ""))
    return "sh -c " + shlex.quote(script)


# Runs the rest of its arguments and writes how the child ended. Signals
# the shell left ignored stay ignored for the child; SIGPIPE and SIGXFSZ,
# which Python ignores for itself, are given back their defaults.
REPORTER = """
import subprocess, sys
code = subprocess.call(sys.argv[2:])
with open(sys.argv[1], "w") as f:
    f.write(f"signal {-code}" if code < 0 else f"exit {code}")
sys.exit(128 - code if code < 0 else code)
"""


def stty_flags(text):
    return set(re.split(r"[\s;]+", text))


class TerminalTest(unittest.TestCase):
    def setUp(self):
        self.out = os.path.join(WORK, f"{self.id().rsplit('.', 1)[-1]}.out")
        if os.path.exists(self.out):
            os.remove(self.out)
        self.session = None

    def tearDown(self):
        if self.session:
            TMUX.kill_session(self.session)

    def start(self, width=80, height=25, wait=True, **kwargs):
        self.session = TMUX.start(fixture_command(self.out, **kwargs), width, height)
        if wait:
            return self.wait_for(lambda s: "pid " in s.all_text() or "liian pieni" in s.all_text(),
                                 what="the fixture to start")
        return None

    def wait_for(self, predicate, timeout=10.0, what="the screen"):
        deadline = time.monotonic() + timeout
        screen = None
        while time.monotonic() < deadline:
            screen = TMUX.capture(self.session)
            if predicate(screen):
                return screen
            time.sleep(0.05)
        self.fail(f"timed out waiting for {what}; screen was:\n{screen}")

    def wait_for_key(self, n, hexbytes, row=4):
        # The word is "nappain" where the locale shows only ASCII.
        expected = {f"näppäin {n}: {hexbytes}", f"nappain {n}: {hexbytes}"}
        return self.wait_for(lambda s: s.text(row).rstrip() in expected, what=repr(expected))

    def wait_for_exit(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.out):
                with open(self.out) as f:
                    text = f.read()
                status = int(re.search(r"rc=(\d+)", text).group(1))
                return status, stty_flags(text)
            time.sleep(0.05)
        self.fail(f"the fixture did not end; screen was:\n{TMUX.capture(self.session)}")

    def fixture_pid(self, screen):
        return int(re.search(r"pid (\d+)", screen.all_text()).group(1))

    def assert_terminal_sane(self, flags):
        for flag in ("icanon", "echo", "isig", "icrnl", "opost"):
            self.assertIn(flag, flags)
            self.assertNotIn("-" + flag, flags)

    def assert_glyph_row(self, screen, row=2, colours=NEAREST_256):
        # (column, character, fg, bg, blink) in DOS colours, shown through
        # colours: a 256-colour terminal's nearest, or the terminal's own sixteen.
        expected = [
            (0, "█", 4, 0, False), (2, "▒", 1, 6, False), (4, "ä", 14, 0, False),
            (6, "ö", 9, 0, False), (8, "å", 6, 0, False), (10, "═", 2, 0, False),
            (12, "╗", 13, 0, False), (14, "☺", 12, 1, False), (16, "B", 12, 0, True),
        ]
        for col, ch, fg, bg, blink in expected:
            got_ch, attr = screen.cell(row, col)
            with self.subTest(col=col, ch=ch):
                self.assertEqual(got_ch, ch)
                self.assertEqual(attr.fg, colours[fg], attr)
                self.assertEqual(attr.bg, colours[bg], attr)
                self.assertEqual(attr.blink, blink, attr)
                self.assertFalse(attr.bold, attr)

    # --- what is shown ---

    def test_glyphs_show_as_their_characters_in_their_colours(self):
        screen = self.start()
        self.assertEqual(screen.text(0).rstrip(), "Päätetesti")
        self.assertEqual(screen.cell(0, 0)[1].fg, 37)  # DOS cyan 3, 0,170,170 -> 0,175,175
        self.assertEqual(screen.text(2).rstrip(), "█ ▒ ä ö å ═ ╗ ☺ B")
        self.assert_glyph_row(screen)
        self.assertNotIn("\x01", screen.raw)
        # The cursor stands where the console's does: after "pid N" on row 7.
        pid = str(self.fixture_pid(screen))
        self.assertEqual(TMUX.display(self.session, "#{cursor_x},#{cursor_y}"), f"{4 + len(pid)},6")

    def test_eight_colour_terminal_shows_bright_colours_bold(self):
        screen = self.start(term="screen")
        self.assertEqual(screen.text(2).rstrip(), "█ ▒ ä ö å ═ ╗ ☺ B")
        cases = [(0, 1, False), (4, 3, True), (6, 4, True), (8, 3, False), (14, 1, True), (16, 1, True)]
        for col, fg, bold in cases:
            with self.subTest(col=col):
                attr = screen.cell(2, col)[1]
                self.assertEqual(attr.fg, fg, attr)
                self.assertEqual(attr.bold, bold, attr)
        self.assertTrue(screen.cell(2, 16)[1].blink)

    def test_brown_is_the_nearest_colour_the_terminal_has(self):
        # DOS 6 is 170,85,0: on 256 colours the cube's 175,95,0, not the
        # terminal's own olive colour 3; exact where the terminal takes any
        # colour; the terminal's colour 3 where it has only sixteen or eight.
        # xterm calls itself TERM=xterm (eight colours) but says its version:
        # then it has the 256.
        cases = [("tmux-256color", "", 130), ("xterm-256color", "", 130), ("xterm-direct", "", (170, 85, 0)),
                 ("xterm-16color", "", 3), ("screen", "", 3), ("xterm", "XTERM_VERSION=", 3),
                 ("xterm", "XTERM_VERSION='XTerm(379)'", 130)]
        for term, extra_env, brown in cases:
            with self.subTest(term=term, extra_env=extra_env):
                screen = self.start(term=term, extra_env=extra_env)
                self.assertEqual(screen.cell(2, 8), ("å", screen.cell(2, 8)[1]))
                self.assertEqual(screen.cell(2, 8)[1].fg, brown)
                self.assertEqual(screen.cell(2, 2)[1].bg, brown)  # ▒ on brown
                self.assertFalse(screen.cell(2, 8)[1].bold)
                TMUX.kill_session(self.session)

    def test_sixteen_colour_terminal_shows_its_own_colours(self):
        screen = self.start(term="xterm-16color")
        self.assert_glyph_row(screen, colours=ANSI_16)

    def test_c_locale_shows_readable_ascii(self):
        screen = self.start(lang="C")
        self.assertEqual(screen.text(0).rstrip(), "Paatetesti")
        # Lines and blocks in the terminal's line-drawing set: the block,
        # the shade, the double line and its corner.
        self.assertEqual(screen.text(2).rstrip(), "0 a a o a q k @ B")
        drawn = [col for col in range(0, 17, 2) if screen.cell(2, col)[1].line_drawing]
        self.assertEqual(drawn, [0, 2, 10, 12])
        self.assertTrue(all(ord(ch) < 128 for ch in screen.all_text()), screen.all_text())
        self.assertEqual(screen.cell(2, 0)[1].fg, NEAREST_256[4])
        TMUX.keys(self.session, "q")
        status, _ = self.wait_for_exit()
        self.assertEqual(status, 0)
        after = TMUX.capture(self.session, history=True)
        self.assertIn("# % a o a = + @ B", after.all_text())
        self.assertTrue(all(ord(ch) < 128 for ch in after.all_text()), after.all_text())

    def test_palette_change_shows_the_new_colour_and_back(self):
        # Inside tmux the colour cannot be redefined, even for a TERM that
        # says it can: the nearest of the 256 colours is used.
        for term in ("tmux-256color", "xterm-256color"):
            with self.subTest(term=term):
                self.start(term=term)
                TMUX.keys(self.session, "p")
                screen = self.wait_for_key(1, "70")
                self.assertEqual(screen.cell(2, 2)[1].fg, 124)   # ▒ in colour 1, EGA red
                self.assertEqual(screen.cell(2, 2)[1].bg, 130)
                self.assertEqual(screen.cell(2, 14)[1].bg, 124)  # ☺ on colour 1
                self.assertEqual(screen.cell(2, 6)[1].fg, 63)    # colour 9 stays as it was
                TMUX.keys(self.session, "p")
                screen = self.wait_for_key(2, "70")
                self.assertEqual(screen.cell(2, 2)[1].fg, 34)    # EGA green 0,170,0 -> 0,175,0
                TMUX.keys(self.session, "p")
                screen = self.wait_for_key(3, "70")
                self.assertEqual(screen.cell(2, 2)[1].fg, 19)    # blue 0,0,170 -> 0,0,175
                self.assertEqual(screen.cell(2, 14)[1].bg, 19)
                TMUX.kill_session(self.session)

    def test_redefinable_terminal_gets_its_colour_back(self):
        if shutil.which("script") is None:
            self.skipTest("script(1) is not installed")
        typescript = os.path.join(WORK, "redefine.typescript")
        self.start(term="xterm-256color", typescript=typescript)
        TMUX.keys(self.session, "p")
        screen = self.wait_for_key(1, "70")
        self.assertEqual(screen.cell(2, 2)[1].fg, 41)   # colour 1 drawn with entry 40 + 1
        self.assertEqual(screen.cell(2, 14)[1].bg, 41)
        self.assertEqual(screen.cell(2, 0)[1].fg, 124)  # red stays the nearest of the 256
        # A second colour changes only the terminal's entry, not the cells.
        TMUX.keys(self.session, "p")
        screen = self.wait_for_key(2, "70")
        self.assertEqual(screen.cell(2, 2)[1].fg, 41)
        with open(typescript, "rb") as f:
            sent = f.read()
        self.assertEqual(self.colour_41_settings(sent), [b"AA/00/00", b"00/AA/00"])
        self.assertEqual(sent.rsplit(b"00/AA/00", 1)[1].count("▒".encode()), 0)
        TMUX.keys(self.session, "q")
        status, flags = self.wait_for_exit()
        self.assertEqual(status, 0)
        self.assert_terminal_sane(flags)
        with open(typescript, "rb") as f:
            sent = f.read()
        self.assertEqual(self.colour_41_settings(sent)[-1], b"00/D7/5F")  # the terminal's own 41 again

    @staticmethod
    def colour_41_settings(sent):
        return [m.upper() for m in re.findall(rb"\x1b\]4;41;rgb:([0-9A-Fa-f/]+)", sent)]

    def test_graphics_screen_shows_text_and_lamps_as_discs(self):
        self.start()
        self.assertEqual(TMUX.display(self.session, "#{cursor_flag}"), "1")
        TMUX.keys(self.session, "g")
        screen = self.wait_for(lambda s: "●" in s.all_text(), what="the lamps")
        self.assertEqual(screen.text(0).rstrip(), " " * 31 + "SecPad 110-A4")
        self.assertEqual(screen.text(9).rstrip(), " " * 21 + "Error         Ready        Correct")
        self.assertEqual(screen.all_text().count("●"), 3)
        for col, fg in ((23, 124), (37, 227), (51, 34)):
            ch, attr = screen.cell(10, col)
            with self.subTest(col=col):
                self.assertEqual(ch, "●")
                self.assertEqual(attr.fg, fg, attr)
        self.assertEqual(TMUX.display(self.session, "#{cursor_flag}"), "0")
        TMUX.keys(self.session, "t")
        screen = self.wait_for_key(2, "74")
        self.assertNotIn("●", screen.all_text())
        self.assert_glyph_row(screen)
        self.assertEqual(TMUX.display(self.session, "#{cursor_flag}"), "1")

    # --- keys ---

    def test_keys_arrive_as_the_game_expects_them(self):
        self.start()
        cases = [
            (["Left"], "00 4B"), (["Right"], "00 4D"), (["Up"], "00 48"), (["Down"], "00 50"),
            (["Home"], "00 47"), (["End"], "00 4F"), (["PPage"], "00 49"), (["NPage"], "00 51"),
            (["DC"], "00 53"), (["IC"], "00 52"), (["F1"], "00 3B"), (["F10"], "00 44"),
            (["Enter"], "0D"), (["BSpace"], "08"), (["Escape"], "1B"), (["Tab"], "09"),
            (["a"], "61"), (["#"], "23"),
        ]
        literal = [("ä", "84"), ("ö", "94"), ("å", "86"), ("Ä", "8E"), ("Ö", "99"), ("Å", "8F")]
        n = 0
        for keys, hexbytes in cases:
            n += 1
            with self.subTest(keys=keys):
                TMUX.keys(self.session, *keys)
                self.wait_for_key(n, hexbytes)
        for text, hexbytes in literal:
            n += 1
            with self.subTest(text=text):
                TMUX.keys(self.session, text, literal=True)
                self.wait_for_key(n, hexbytes)
        # A character without a code page 437 form is no key: the next one is.
        TMUX.keys(self.session, "€", literal=True)
        TMUX.keys(self.session, "z")
        self.wait_for_key(n + 1, "7A")

    def test_typed_bytes_are_read_in_the_locale_character_set(self):
        # (locale, the bytes the terminal sends at once, how many keys they
        # make, the last key). In the C locale a byte above 127 starts a
        # UTF-8 character when the next bytes say so and is Latin-1 when
        # they do not; a byte that makes nothing is dropped alone.
        cases = {
            "C": [("e4", 1, "84"), ("c3 a4", 1, "84"), ("d6", 1, "99"), ("c5", 1, "8F"),
                  ("58 e4 69", 3, "69"), ("c3 84 e5", 2, "86")],
            "C.UTF-8": [("c3 b6", 1, "94"), ("ff 61", 1, "61"), ("e4 62", 1, "62"), ("c3 c3 a5", 1, "86"),
                        ("80 bf 63", 1, "63")],
        }
        for lang, sends in cases.items():
            with self.subTest(lang=lang):
                self.start(lang=lang)
                n = 0
                for hexbytes, keys, last in sends:
                    with self.subTest(bytes=hexbytes):
                        TMUX.run("send-keys", "-t", self.session, "-H", *hexbytes.split())
                        n += keys
                        self.wait_for_key(n, last)
                TMUX.kill_session(self.session)

    def test_waiting_for_a_key_uses_no_cpu(self):
        screen = self.start()
        pid = self.fixture_pid(screen)

        def cpu_ticks():
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])  # utime + stime

        before = cpu_ticks()
        time.sleep(1.5)
        used = cpu_ticks() - before
        self.assertLessEqual(used, 5, f"{used} clock ticks of CPU in 1.5 s of waiting")

    # --- size ---

    def test_small_terminal_asks_for_more_room_and_drops_the_keys_typed_meanwhile(self):
        self.start(width=70, height=20)
        screen = self.wait_for(lambda s: "liian pieni" in s.all_text(), what="the size message")
        message = " ".join(screen.all_text().split())
        self.assertIn("Pääte on liian pieni: tarvitaan vähintään 80×25 merkkiä (nyt 70×20). "
                      "Suurenna ikkunaa. (The terminal is too small: the game needs at least 80×25 characters, "
                      "now 70×20. Make the window larger.)", message)
        # Keys typed at the message answer the message: none reaches the
        # game, now or once there is room.
        TMUX.keys(self.session, "a")
        TMUX.keys(self.session, "Enter")
        time.sleep(0.3)
        self.assertNotIn("näppäin", TMUX.capture(self.session).all_text())

        TMUX.run("resize-window", "-t", self.session, "-x", "80", "-y", "25")
        screen = self.wait_for(lambda s: "pid " in s.all_text(), what="the screen with room")
        time.sleep(0.3)
        self.assertNotIn("näppäin", TMUX.capture(self.session).all_text())
        TMUX.keys(self.session, "b")
        screen = self.wait_for_key(1, "62")
        self.assert_glyph_row(screen)
        self.assertNotIn("liian pieni", screen.all_text())

        # Larger than needed: the screen stays at the top left, as it was.
        TMUX.run("resize-window", "-t", self.session, "-x", "100", "-y", "30")
        screen = self.wait_for(lambda s: len(s.rows) >= 30, what="the larger window")
        self.assert_glyph_row(screen)
        self.assertEqual(screen.text(4).rstrip(), "näppäin 1: 62")
        self.assertEqual(screen.all_text().strip().splitlines()[-1].strip(), f"pid {self.fixture_pid(screen)}")

        # Too small again: q is dropped, and the q typed with room ends it.
        TMUX.run("resize-window", "-t", self.session, "-x", "79", "-y", "30")
        self.wait_for(lambda s: "nyt 79×30" in " ".join(s.all_text().split()), what="the size message")
        TMUX.keys(self.session, "q")
        time.sleep(0.3)
        TMUX.run("resize-window", "-t", self.session, "-x", "80", "-y", "25")
        self.wait_for(lambda s: "pid " in s.all_text(), what="the screen with room")
        time.sleep(0.3)
        self.assertFalse(os.path.exists(self.out), "the key typed while the terminal was too small was delivered")
        TMUX.keys(self.session, "q")
        status, _ = self.wait_for_exit()
        self.assertEqual(status, 0)

    # --- handing the terminal back ---

    def test_ctrl_c_quits_and_restores_the_terminal(self):
        self.start()
        TMUX.keys(self.session, "C-c")
        status, flags = self.wait_for_exit()
        self.assertEqual(status, 130)
        self.assert_terminal_sane(flags)
        self.assertEqual(TMUX.display(self.session, "#{alternate_on}"), "0")

    def how_it_ended(self):
        with open(self.out + ".how") as f:
            return f.read().strip()

    def test_every_terminating_signal_restores_the_terminal_and_ends_as_itself(self):
        # Each signal whose default action ends a process: the terminal gets
        # echo, line mode, the normal screen and the cursor back, and the
        # fixture then ends of that very signal, as it would have without us.
        names = ["SIGTERM", "SIGHUP", "SIGINT", "SIGQUIT", "SIGILL", "SIGTRAP", "SIGABRT", "SIGBUS",
                 "SIGFPE", "SIGUSR1", "SIGSEGV", "SIGUSR2", "SIGPIPE", "SIGALRM", "SIGXCPU", "SIGXFSZ",
                 "SIGVTALRM", "SIGPROF", "SIGSYS", "SIGSTKFLT", "SIGIO", "SIGPWR"]
        cases = [(name, getattr(signal, name)) for name in names if hasattr(signal, name)]
        cases += [("SIGRTMIN", signal.SIGRTMIN), ("SIGRTMIN+3", signal.SIGRTMIN + 3), ("SIGRTMAX", signal.SIGRTMAX)]
        for name, sig in cases:
            with self.subTest(sig=name):
                for leftover in (self.out, self.out + ".how"):
                    if os.path.exists(leftover):
                        os.remove(leftover)
                screen = self.start(linger=True)
                self.assertEqual(TMUX.display(self.session, "#{alternate_on}"), "1")
                os.kill(self.fixture_pid(screen), sig)
                status, flags = self.wait_for_exit()
                self.assertEqual(status, 128 + sig)
                self.assertEqual(self.how_it_ended(), f"signal {int(sig)}")
                self.assert_terminal_sane(flags)
                self.assertEqual(TMUX.display(self.session, "#{alternate_on}"), "0")
                self.assertEqual(TMUX.display(self.session, "#{cursor_flag}"), "1")
                TMUX.kill_session(self.session)

    def test_a_signal_the_shell_ignores_stays_ignored(self):
        # As under nohup, or for a job started in the background.
        screen = self.start(shell_setup="trap '' USR1 QUIT;")
        pid = self.fixture_pid(screen)
        os.kill(pid, signal.SIGUSR1)
        os.kill(pid, signal.SIGQUIT)
        TMUX.keys(self.session, "a")
        self.wait_for_key(1, "61")
        TMUX.keys(self.session, "q")
        status, flags = self.wait_for_exit()
        self.assertEqual(status, 0)
        self.assert_terminal_sane(flags)

    def test_crash_restores_the_terminal(self):
        for key, sig in (("x", signal.SIGABRT), ("s", signal.SIGSEGV)):
            with self.subTest(sig=sig):
                if os.path.exists(self.out):
                    os.remove(self.out)
                # In a sanitizer build the fault must reach the device's
                # handler, not the sanitizer's report.
                self.start(extra_env="ASAN_OPTIONS=handle_segv=0")
                TMUX.keys(self.session, key)
                status, flags = self.wait_for_exit()
                self.assertEqual(status, 128 + sig)
                self.assertEqual(self.how_it_ended(), f"signal {int(sig)}")
                self.assert_terminal_sane(flags)
                self.assertEqual(TMUX.display(self.session, "#{alternate_on}"), "0")
                TMUX.kill_session(self.session)

    def test_terminal_that_cannot_move_the_cursor_is_refused(self):
        # dumb has no cursor movement at all, glasstty only relative moves,
        # tty33 prints on paper. The last two come with the larger terminfo
        # set and are tried where it is installed.
        terms = ["dumb"] + [t for t in ("glasstty", "tty33")
                            if shutil.which("infocmp") and
                            subprocess.run(["infocmp", t], capture_output=True).returncode == 0]
        for term in terms:
            with self.subTest(term=term):
                if os.path.exists(self.out):
                    os.remove(self.out)
                self.start(term=term, wait=False)
                status, flags = self.wait_for_exit()
                self.assertEqual(status, 70)
                self.assert_terminal_sane(flags)
                shown = " ".join(TMUX.run("capture-pane", "-p", "-J", "-S", "-", "-t", self.session).stdout.split())
                self.assertIn(f"pääte TERM={term} ei osaa siirtää kohdistinta", shown)
                self.assertIn(f"the terminal TERM={term} cannot move the cursor", shown)
                # Refused before anything was sent to the terminal.
                self.assertEqual(TMUX.display(self.session, "#{alternate_on}"), "0")
                self.assertNotIn("pid ", shown)
                TMUX.kill_session(self.session)

    def test_unusable_terminal_is_refused_without_harm(self):
        # No terminal at all: refused at once, not a wait spinning on a file.
        for stdin in (subprocess.DEVNULL, subprocess.PIPE):
            with self.subTest(stdin=stdin):
                run = subprocess.run([FIXTURE], stdin=stdin, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, timeout=10)
                self.assertEqual(run.returncode, 70)
                self.assertIn("päätteen", run.stderr.decode())
                self.assertEqual(run.stdout, b"")
        # A terminal type nobody knows (ncurses keeps the memory of its
        # half-made screen then, which a sanitizer build would report).
        self.start(term="no-such-terminal", wait=False, extra_env="ASAN_OPTIONS=detect_leaks=0")
        status, flags = self.wait_for_exit()
        self.assertEqual(status, 70)
        self.assert_terminal_sane(flags)

    def test_without_a_locale_a_silent_terminal_gets_ascii_and_a_hint(self):
        # A terminal that never says where its cursor is (tmux always does):
        # a pseudo-terminal of our own that answers nothing.
        import fcntl
        import select
        import struct
        import termios
        env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k not in ("LANG", "TMUX")}
        env["TERM"] = "xterm-256color"
        fd, tty = os.openpty()
        fcntl.ioctl(tty, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        game = subprocess.Popen([FIXTURE], stdin=tty, stdout=tty, stderr=tty, env=env, start_new_session=True)
        os.close(tty)
        sent = b""

        def read_until(needle, timeout=5.0):
            nonlocal sent
            deadline = time.monotonic() + timeout
            while needle not in sent and time.monotonic() < deadline:
                if select.select([fd], [], [], 0.1)[0]:
                    try:
                        sent += os.read(fd, 65536)
                    except OSError:
                        break
            return needle in sent

        try:
            self.assertTrue(read_until(b"pid "), sent)
            self.assertIn(b"\x1b[6n", sent)             # it asked
            self.assertIn(b"Paatetesti", sent)           # and, unanswered, drew in ASCII
            os.write(fd, b"q")
            self.assertTrue(read_until(b"LANG=C.UTF-8 vorka"), sent)
            self.assertEqual(game.wait(timeout=10), 0)
            hint = sent[sent.index(b"vorka: kieliasetusta"):].decode()
            self.assertIn("(no locale is set, so the pictures were shown in ASCII", hint)
        finally:
            if game.poll() is None:
                game.kill()
                game.wait()
            os.close(fd)

    def test_normal_end_leaves_the_last_screen_readable(self):
        self.start()
        TMUX.keys(self.session, "q")
        status, flags = self.wait_for_exit()
        self.assertEqual(status, 0)
        self.assert_terminal_sane(flags)
        # From the top of the history: the dead pane's notice may have
        # scrolled the first row out of sight.
        screen = TMUX.capture(self.session, history=True)
        self.assertEqual(screen.text(0).rstrip(), "Päätetesti")
        self.assertEqual(screen.cell(0, 0)[1].fg, 37)
        self.assert_glyph_row(screen)
        self.assertEqual(screen.text(4).rstrip(), "näppäin 1: 71")
        # Nothing stays coloured after the printed screen.
        last = next(r for r in range(len(screen.rows) - 1, -1, -1) if screen.text(r).strip())
        self.assertTrue(screen.raw.rstrip("\n").endswith("\x1b[0m") or screen.cell(last + 1, 0)[1].fg is None)


def main():
    global FIXTURE, TMUX, WORK
    if len(sys.argv) < 2:
        print("usage: test_terminal.py PATH-TO-vorka_term_fixture", file=sys.stderr)
        return 2
    FIXTURE = os.path.abspath(sys.argv.pop(1))
    if shutil.which("tmux") is None:
        print("tmux is not installed: skipped")
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix="vorka-e2e-") as work:
        WORK = work
        TMUX = Tmux(work)
        try:
            result = unittest.main(exit=False, verbosity=2).result
        finally:
            TMUX.kill_server()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
