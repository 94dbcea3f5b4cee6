"""The real game in a real terminal: build/game/vorka inside a private tmux.

Each Session starts the binary in a fresh folder that holds copies of the
built data files, so saves and TOPONE.DAT land there. The test types with
keys()/line() and reads the screen with screen() (text) or cells() (text and
colours as tmux reports them).
"""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

SKIPPED = 77
DATA_FILES = ("MAIN.DAT", "VSTRA-1.DAT", "VSTRA-1.TAB")


class Session:
    def __init__(self, binary, name, width=80, height=25, prepare=None, args=()):
        if shutil.which("tmux") is None:
            raise SystemExit(SKIPPED)
        self.binary = os.path.abspath(binary)
        self.folder = tempfile.mkdtemp(prefix=f"vorka-e2e-{name}-")
        game_dir = os.path.dirname(self.binary)
        for data in DATA_FILES:
            source = os.path.join(game_dir, data)
            if os.path.exists(source):
                shutil.copy(source, self.folder)
        if prepare:
            prepare(self.folder)
        self.socket = f"vorka-e2e-{name}-{os.getpid()}"
        self.status_file = os.path.join(self.folder, ".status")
        command = (f"cd {shlex.quote(self.folder)} && {shlex.quote(self.binary)} {' '.join(map(shlex.quote, args))};"
                   f" echo $? > {shlex.quote(self.status_file)}; stty -a > {shlex.quote(self.folder)}/.stty;"
                   f" sleep 600")
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height),
                  "-e", "LANG=C.UTF-8", "-e", "TERM=tmux-256color", "sh", "-c", command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True).stdout

    def keys(self, *keys):
        """Keys in tmux's send-keys names ("Enter", "Left", "Space") or literal text with -l."""
        for key in keys:
            self.tmux("send-keys", key)
            time.sleep(0.05)

    def text(self, text):
        self.tmux("send-keys", "-l", text)
        time.sleep(0.05)

    def line(self, text):
        self.text(text)
        self.keys("Enter")

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def screen_with_colours(self):
        return self.tmux("capture-pane", "-p", "-e")

    def wait_for(self, pattern, timeout=10.0):
        """Waits until the screen matches (a regular expression); returns the screen."""
        end = time.monotonic() + timeout
        regex = re.compile(pattern)
        while True:
            shown = self.screen()
            if regex.search(shown):
                return shown
            if time.monotonic() > end:
                raise AssertionError(f"never saw {pattern!r}; the screen was:\n{shown}")
            time.sleep(0.1)

    def wait_exit(self, timeout=10.0):
        """The program's exit status, once it has ended."""
        end = time.monotonic() + timeout
        while not os.path.exists(self.status_file) or not open(self.status_file).read().strip():
            if time.monotonic() > end:
                raise AssertionError("the program did not end; the screen was:\n" + self.screen())
            time.sleep(0.1)
        time.sleep(0.2)
        return int(open(self.status_file).read().strip())

    def stty(self):
        path = os.path.join(self.folder, ".stty")
        end = time.monotonic() + 5
        while not os.path.exists(path) and time.monotonic() < end:
            time.sleep(0.1)
        return open(path).read()

    def close(self):
        try:
            self.tmux("kill-server")
        except subprocess.CalledProcessError:
            pass
        shutil.rmtree(self.folder, ignore_errors=True)


def start_game(session, name="Testaaja"):
    """From the name prompt to the lobby."""
    session.wait_for(r"Anna etu- tai kutsumanimesi:")
    session.line(name)
    session.wait_for(r"Updated version 1\.2")
    session.keys("Space")
    session.wait_for(name + r", tule välittömästi rehtorin kansliaan, loppu\.")
    session.keys("Space")
    return session.wait_for(r"Minne haluat mennä\?")
