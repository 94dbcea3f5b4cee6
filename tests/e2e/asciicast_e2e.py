#!/usr/bin/env python3
"""--replay FILE --asciicast CAST: the replay as an asciicast (version 2).
The header gives the 80x25 screen; the events come at the replay's own
clock, the times a check of the same recording names for its screens; and
Debian's `asciinema cat`, in a terminal of 80x25, leaves the screen the
replay leaves in the terminal."""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""
RECORDINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "recordings")


def fnv(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def without_screens(text):
    """The recording with no screen digests, sealed again: its check then
    names the game clock of every screen instead of comparing them."""
    lines = []
    for line in text.splitlines():
        if line and line[0] in "nkq":
            line = re.sub(r" =[0-9a-f]{16}$", "", line)
        lines.append(line)
    head = "".join(line + "\n" for line in lines[:-1])
    end = lines[-1].split(" ")
    return head + " ".join(end[:3]) + " %016x\n" % fnv(head.encode())


def shown_rows(capture):
    """The rows of a captured pane without their blank ends and the blank rows below."""
    rows = [row.rstrip() for row in capture.split("\n")]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def coloured_cells(capture):
    """The cells of a pane captured with its colours (tmux's SGR), as
    (row, column, character, foreground, background, bold, blink); a blank
    counts only by its background, and black counts as the terminal's own."""
    cells = []
    fg, bg, bold, blink = None, None, False, False  # tmux carries them from row to row
    for r, row in enumerate(capture.split("\n")):
        c = 0
        for sgr, ch in re.findall(r"\x1b\[([0-9;]*)m|(.)", row):
            if not ch:
                codes = [int(x) if x else 0 for x in sgr.split(";")]
                i = 0
                while i < len(codes):
                    code = codes[i]
                    if code == 0:
                        fg, bg, bold, blink = None, None, False, False
                    elif code == 1:
                        bold = True
                    elif code == 22:
                        bold = False
                    elif code == 5:
                        blink = True
                    elif code == 25:
                        blink = False
                    elif code in (38, 48) and codes[i + 1] == 5:
                        if code == 38:
                            fg = codes[i + 2]
                        else:
                            bg = codes[i + 2]
                        i += 2
                    elif code in (38, 48) and codes[i + 1] == 2:
                        if code == 38:
                            fg = tuple(codes[i + 2:i + 5])
                        else:
                            bg = tuple(codes[i + 2:i + 5])
                        i += 4
                    elif 30 <= code <= 37 or 90 <= code <= 97:
                        fg = code - 30 if code < 90 else code - 82
                    elif 40 <= code <= 47 or 100 <= code <= 107:
                        bg = code - 40 if code < 100 else code - 92
                    elif code == 39:
                        fg = None
                    elif code == 49:
                        bg = None
                    i += 1
                continue
            shown_bg = None if bg in (0, 16) else bg
            if ch != " ":
                cells.append((r, c, ch, fg, shown_bg, bold, blink))
            elif shown_bg is not None:
                cells.append((r, c, ch, shown_bg))
            c += 1
    return cells


class Asciicast(unittest.TestCase):
    def setUp(self):
        if shutil.which("tmux") is None or shutil.which("asciinema") is None:
            print("tmux and asciinema are needed (tools/install-deps.sh test)")
            raise SystemExit(vorka_tmux.SKIPPED)
        self.folder = tempfile.mkdtemp(prefix="vorka-e2e-asciicast-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def cast(self, recording):
        path = os.path.join(self.folder, os.path.basename(recording) + ".cast")
        run = subprocess.run([BINARY, "--replay", recording, "--asciicast", path], cwd=self.folder,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                             timeout=120)
        with open(recording) as f:
            ended = int(f.read().splitlines()[-1].split(" ")[1])
        self.assertEqual(run.returncode, ended, run.stderr)  # the recorded game's own end
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        return path, json.loads(lines[0]), [json.loads(line) for line in lines[1:]]

    def screen_times(self, recording):
        """The game clock (ms since midnight) of every screen a check names."""
        with open(recording) as f:
            text = f.read()
        stripped = os.path.join(self.folder, "stripped.vrec")
        with open(stripped, "w") as f:
            f.write(without_screens(text))
        check = subprocess.run([BINARY, "--replay", stripped, "--check"], stdout=subprocess.PIPE, text=True,
                               timeout=120)
        self.assertEqual(check.returncode, 0, check.stdout[-2000:])
        times = set()
        for h, m, s, ms in re.findall(r"clock (\d\d):(\d\d):(\d\d)\.(\d{3}) screen", check.stdout):
            times.add(((int(h) * 60 + int(m)) * 60 + int(s)) * 1000 + int(ms))
        self.assertTrue(times)
        return times

    def terminal(self, name, command):
        """What a terminal of 80x25 shows once the command has ended."""
        socket = f"vorka-e2e-asciicast-{name}-{os.getpid()}"
        status = os.path.join(self.folder, name + ".status")
        if os.path.exists(status):
            os.remove(status)  # an earlier command's
        subprocess.run(["tmux", "-L", socket, "new-session", "-d", "-x", "80", "-y", "25", "-e", "LANG=C.UTF-8",
                        "-e", "TERM=tmux-256color", "sh", "-c",
                        f"cd {shlex.quote(self.folder)} && {command}; echo $? > {shlex.quote(status)}; sleep 600"],
                       check=True)
        try:
            end = time.monotonic() + 60
            def ended():
                if not os.path.exists(status):
                    return ""
                with open(status) as f:
                    return f.read().strip()
            while not ended():
                self.assertLess(time.monotonic(), end, command + " did not end")
                time.sleep(0.1)
            time.sleep(0.3)
            self.assertEqual(ended(), "0", command)
            capture = lambda *how: subprocess.run(["tmux", "-L", socket, "capture-pane", "-p", *how], check=True,
                                                  stdout=subprocess.PIPE, text=True).stdout
            return capture(), capture("-e")
        finally:
            subprocess.run(["tmux", "-L", socket, "kill-server"], stderr=subprocess.DEVNULL)

    def test_a_replay_becomes_an_asciicast_at_the_recorded_times(self):
        # The door game (its brown door, its frames) ends by Ctrl-C: nothing of
        # it stays on the terminal to compare with.
        for name in ("death_heroin.vrec", "en_lottery_empty_answer.vrec", "en_playthrough.vrec", "door_game.vrec"):
            with self.subTest(recording=name):
                recording = os.path.abspath(os.path.join(RECORDINGS, name))
                path, header, events = self.cast(recording)
                self.assertEqual(header["version"], 2)
                self.assertEqual((header["width"], header["height"]), (80, 25))
                self.assertTrue(events)
                self.assertTrue(all(len(e) == 3 and e[1] == "o" and isinstance(e[2], str) for e in events))
                times = [e[0] for e in events]
                self.assertEqual(times[0], 0)
                self.assertEqual(times, sorted(times), "the times rise")
                self.assertEqual(len(set(times)), len(times), "one event for each moment")
                # Each event at a moment the replay's check names a screen (on
                # the game clock, which starts at the recording's clock line),
                # but the last, which sends what the game drew after its last
                # wait; at most a few screens go in one event.
                with open(recording) as f:
                    start = int(re.search(r"^clock (\d+)$", f.read(), re.M).group(1))
                screens = self.screen_times(recording)
                at = [(start + round(t * 1e6)) // 1000 for t in times]
                self.assertEqual([ms for ms in at[:-1] if ms not in screens], [])
                self.assertGreaterEqual(at[-1], max(screens))
                self.assertGreaterEqual(len(times), len(screens) * 3 // 4)

                # The last screen, as a terminal shows it: the text and its colours.
                if name.startswith("door_game"):
                    self.assertIn("38;5;130", "".join(e[2] for e in events))  # the brown door
                    continue
                shutil.copy(recording, os.path.join(self.folder, name))
                replayed = self.terminal("replay", f"{shlex.quote(os.path.abspath(BINARY))} --mute --replay {name}")
                played = self.terminal("cat", f"asciinema cat {shlex.quote(path)}")
                self.assertEqual(shown_rows(played[0]), shown_rows(replayed[0]))
                self.assertTrue(any(shown_rows(played[0])))
                self.assertEqual(coloured_cells(played[1]), coloured_cells(replayed[1]))

    def test_a_cast_that_cannot_be_written_leaves_nothing(self):
        recording = os.path.abspath(os.path.join(RECORDINGS, "death_heroin.vrec"))
        for args, status, says in (
                (["--asciicast", "/dev/full"], 2, "/dev/full"),
                (["--asciicast", recording], 2, "name the same file"),
                (["--asciicast", "x.cast", "--check"], 2, "--asciicast and --check cannot be used together"),
                (["--asciicast", "x.cast", "--plain"], 2, "cannot be used together")):
            with self.subTest(args=args):
                run = subprocess.run([BINARY, "--replay", recording] + args, cwd=self.folder,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, timeout=60)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertIn(says, run.stderr)
        self.assertEqual(os.listdir(self.folder), [])


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
