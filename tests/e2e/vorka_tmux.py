"""The real game in a real terminal: build/game/vorka inside a private tmux.

Each Session starts the binary in a fresh folder that holds copies of the
built data files, so saves and TOPONE.DAT land there. The test types with
keys()/line() and reads the screen with screen() (text) or cells() (text and
colours as tmux reports them).
"""

import functools
import itertools
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

SKIPPED = 77
DATA_FILES = ("MAIN.DAT", "VSTRA-1.DAT", "VSTRA-1.TAB")
_sessions = itertools.count()  # each session its own tmux server, even in one script
# A relative TMPDIR names a folder of the folder the tests start in: the
# games they start elsewhere get it whole.
if os.environ.get("TMPDIR") and not os.path.isabs(os.environ["TMPDIR"]):
    os.environ["TMPDIR"] = os.path.abspath(os.environ["TMPDIR"])

# The language the sessions play in: VORKA_E2E_LANG=en plays the same walks
# in English. The scripts wait for and look at the Finnish screens; an English
# screen is read back into Finnish through the message catalogue, and the
# waits for data sections read the English data, so one script serves both.
LANGUAGE = os.environ.get("VORKA_E2E_LANG", "fi")
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "base",
                         "message_catalogue.hpp")


@functools.cache
def catalogue():
    """(Finnish, English) of every screen text of the game's message
    catalogue (the first two columns), read once; the command line's words
    are in a file of their own."""
    with open(CATALOGUE, encoding="utf-8") as f:
        text = f.read()
    unquote = lambda s: s.replace('\\"', '"').replace("\\\\", "\\")
    return tuple((unquote(fi), unquote(en))
                 for fi, en in re.findall(r'^\s*\{"((?:[^"\\]|\\.)*)", "((?:[^"\\]|\\.)*)"(?:, "(?:[^"\\]|\\.)*")*\},$',
                                             text, re.M))


@functools.cache
def _back_to_finnish():
    """A whole English line to its Finnish, and the English texts to put back
    inside a line, the longest first."""
    whole = {en: fi for fi, en in reversed(catalogue())}
    pairs = [(en, fi) for fi, en in catalogue() if len(en.strip()) >= 4 and en != fi]
    pairs.sort(key=lambda p: -len(p[0]))
    return whole, pairs


def as_finnish(screen):
    """An English screen with the game's own texts put back into Finnish."""
    whole, pairs = _back_to_finnish()
    screen = "\n".join(whole.get(line.rstrip(), line) for line in screen.split("\n"))
    for en, fi in pairs:
        screen = screen.replace(en, fi)
    screen = re.sub(r"(?m) yes$", " on", screen)
    screen = re.sub(r"(?m) no$", " ei ole", screen)
    return re.sub(r"(\d),(\d{3}),(\d{3}) bytes free", r"\1 \2 \3 tavua vapaana", screen)


def answered(text):
    """What a player types, in the session's language: yes and no letters."""
    if LANGUAGE == "en":
        return {"k": "y", "K": "Y", "e": "n", "E": "N"}.get(text, text)
    return text


def data_folder(folder):
    """Where a session's game reads its data files."""
    return os.path.join(folder, "en") if LANGUAGE == "en" else folder


class Session:
    def __init__(self, binary, name, width=80, height=25, prepare=None, args=(), env=None, run_in=None):
        """env: variables set for the game alone (LANG, TERM, HOME ...; a value
        may name the session's folder as {folder}); run_in: a folder inside
        the session's folder (made by prepare) to start in."""
        if shutil.which("tmux") is None:
            raise SystemExit(SKIPPED)
        self.binary = os.path.abspath(binary)
        use_build_of(self.binary)
        self.folder = tempfile.mkdtemp(prefix=f"vorka-e2e-{name}-")
        game_dir = os.path.dirname(self.binary)
        for data in DATA_FILES:
            source = os.path.join(game_dir, data)
            if os.path.exists(source):
                shutil.copy(source, self.folder)
        if LANGUAGE == "en":
            os.mkdir(data_folder(self.folder))
            for data in DATA_FILES:
                source = os.path.join(game_dir, "en", data)
                if os.path.exists(source):
                    shutil.copy(source, data_folder(self.folder))
            args = ("--lang", "en") + tuple(args)
        if prepare:
            prepare(self.folder)
        self.socket = f"vorka-e2e-{name}-{os.getpid()}-{next(_sessions)}"
        self.status_file = os.path.join(self.folder, ".status")
        start_in = os.path.join(self.folder, run_in) if run_in else self.folder
        setting = ("env " + " ".join(shlex.quote(f"{k}={v.replace('{folder}', self.folder)}") for k, v in env.items())
                   + " " if env else "")
        command = (f"cd {shlex.quote(start_in)} && {setting}{shlex.quote(self.binary)} {' '.join(map(shlex.quote, args))};"
                   f" echo $? > {shlex.quote(self.status_file)}; stty -a > {shlex.quote(self.folder)}/.stty;"
                   f" sleep 600")
        # The sound library's runtime folder in a hidden folder of the
        # session's, not in TMPDIR, where nothing would remove it.
        runtime = os.path.join(self.folder, ".runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.tmux("new-session", "-d", "-x", str(width), "-y", str(height),
                  "-e", "LANG=C.UTF-8", "-e", "TERM=tmux-256color", "-e", f"XDG_RUNTIME_DIR={runtime}",
                  "sh", "-c", command)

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
        self.text(answered(text))
        self.keys("Enter")

    def screen(self):
        shown = self.tmux("capture-pane", "-p")
        return as_finnish(shown) if LANGUAGE == "en" else shown

    def english_screen(self):
        """The screen as the player sees it, whatever the language."""
        return self.tmux("capture-pane", "-p")

    def screen_with_colours(self):
        return self.tmux("capture-pane", "-p", "-e")

    def wait_for(self, pattern, timeout=10.0):
        """Waits until the screen matches (a regular expression); returns the screen."""
        end = time.monotonic() + timeout
        regex = re.compile(pattern)
        while True:
            shown = self.screen()
            # A data section's own words are looked for as the player sees them.
            if regex.search(shown) or (LANGUAGE == "en" and regex.search(self.english_screen())):
                return shown
            if time.monotonic() > end:
                raise AssertionError(f"never saw {pattern!r}; the screen was:\n{shown}")
            time.sleep(0.1)

    def wait_exit(self, timeout=10.0):
        """The program's exit status, once it has ended."""
        end = time.monotonic() + timeout
        while not self._read(self.status_file).strip():
            if time.monotonic() > end:
                raise AssertionError("the program did not end; the screen was:\n" + self.screen())
            time.sleep(0.1)
        time.sleep(0.2)
        return int(self._read(self.status_file).strip())

    @staticmethod
    def _read(path):
        if not os.path.exists(path):
            return ""
        with open(path) as f:
            return f.read()

    def stty(self):
        path = os.path.join(self.folder, ".stty")
        end = time.monotonic() + 5
        while not os.path.exists(path) and time.monotonic() < end:
            time.sleep(0.1)
        time.sleep(0.1)
        return self._read(path)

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


def load_game(session, name):
    """From the name prompt to the lobby, with the saved game of that name."""
    session.wait_for(r"Anna etu- tai kutsumanimesi:")
    session.line(name)
    session.wait_for(r"Peli avattu")
    session.keys("Space")
    session.wait_for(r"Updated version 1\.2")
    session.keys("Space")
    session.wait_for(r"tule välittömästi rehtorin kansliaan")
    session.keys("Space")
    return session.wait_for(r"Minne haluat mennä\?")


def save_and_quit(session, name=""):
    """From the lobby: the game menu's save, then its quit. The exit status."""
    session.line("9")
    session.wait_for(r"Valintasi:")
    session.line("2")
    session.wait_for(r"Peli tallennettu nimelle " + name)
    session.keys("Space")
    session.wait_for(r"Minne haluat mennä\?")
    session.line("9")
    session.wait_for(r"Valintasi:")
    session.line("3")
    return session.wait_exit()


# --- Shared by the play-through and the ending runs -------------------------

def fresh_prompt(prompt):
    """A regular expression for a prompt that waits with nothing typed after it
    (the answer typed to the same prompt on the screen before does not match)."""
    return r"(?m:^" + re.escape(prompt) + r"$)"


def wait_any(session, patterns, timeout=10.0):
    """Waits until one of several regular expressions matches the screen;
    returns (index of the first that matches, the screen)."""
    end = time.monotonic() + timeout
    regexes = [re.compile(p) for p in patterns]
    while True:
        shown = session.screen()
        seen = session.english_screen() if LANGUAGE == "en" and hasattr(session, "english_screen") else shown
        for index, regex in enumerate(regexes):
            if regex.search(shown) or regex.search(seen):
                return index, shown
        if time.monotonic() > end:
            raise AssertionError(f"never saw any of {patterns!r}; the screen was:\n{shown}")
        time.sleep(0.1)


def main_dat_sections(path):
    """The sections of a built MAIN.DAT: label -> body lines, colour codes
    taken out. Only the first section of a label counts, as in the game."""
    with open(path, "rb") as f:
        data = f.read().split(b"\x1a", 1)[0]
    sections = {}
    body = None
    for raw in data.split(b"\r\n"):
        line = raw.decode("cp437")
        if line.startswith("@LBL:"):
            label = line[5:]
            body = [] if label not in sections else None
            if body is not None:
                sections[label] = body
        elif line == "@EOF":
            body = None
        elif body is not None:
            body.append(re.sub(r"@X[0-9A-Fa-f]{0,2}", "", line))
    return sections


_PLAIN_RUN = re.compile(r"[\w.,:;!?'\"()%/+-][\w .,:;!?'\"()%/+-]*[\w.,:;!?'\"()%/+-]")


def section_marker(folder, label):
    """A regular expression for a section on the screen: its longest run of
    plain text (pictures and frames are left out, so the look-up does not
    depend on how the terminal shows block characters). The texts may be
    reworded at any time; reading them from the data file keeps the waits
    right."""
    runs = [run for line in main_dat_sections(os.path.join(data_folder(folder), "MAIN.DAT"))[label]
            for run in _PLAIN_RUN.findall(line)]
    if not runs:
        raise AssertionError(f"section {label} has no plain text to look for")
    return re.escape(max(runs, key=len))


def cut_section(folder, label):
    """Removes one section (its label line and body) from the MAIN.DAT the
    session's game reads, so that the game meets a missing label."""
    path = os.path.join(data_folder(folder), "MAIN.DAT")
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    start = lines.index(b"@LBL:" + label.encode("ascii"))
    end = start + 1
    while end < len(lines) and not lines[end].startswith(b"@LBL:"):
        end += 1
    with open(path, "wb") as f:
        f.write(b"\r\n".join(lines[:start] + lines[end:]))


def foreground_at(coloured_screen, text):
    """The foreground colour where text first appears on a screen captured
    with colours (screen_with_colours), as its SGR parameters: "34" (blue),
    "94" (bright blue), "38;5;67" (one of the 256), or "" for the default."""
    for line in coloured_screen.split("\n"):
        plain = re.sub(r"\x1b\[[0-9;]*m", "", line)
        if text not in plain:
            continue
        cut = plain.index(text)
        foreground = ""
        shown = 0
        for part in re.split(r"(\x1b\[[0-9;]*m)", line):
            if part.startswith("\x1b["):
                params = part[2:-1].split(";") if part[2:-1] else ["0"]
                k = 0
                while k < len(params):
                    p = params[k]
                    if p in ("0", "39"):
                        foreground = ""
                    elif p in ("38", "48") and k + 2 < len(params) and params[k + 1] == "5":
                        if p == "38":
                            foreground = ";".join(params[k:k + 3])
                        k += 2
                    elif p.isdigit() and (30 <= int(p) <= 37 or 90 <= int(p) <= 97):
                        foreground = p
                    k += 1
                continue
            if shown + len(part) > cut:
                return foreground
            shown += len(part)
        return foreground
    raise AssertionError(f"{text!r} is not on the screen")


def use_build_of(game):
    """Saves are made and read by the vorka-data of the build the game comes
    from (build/game/vorka, or build-web/web beside build-web/host), unless
    VORKA_DATA_TOOL names one (ctest does)."""
    build = os.path.dirname(os.path.dirname(os.path.abspath(game)))
    for tool in (os.path.join(build, "tools", "vorka-data"), os.path.join(build, "host", "tools", "vorka-data")):
        if os.path.exists(tool):
            os.environ.setdefault("VORKA_DATA_TOOL", tool)
            return


def data_tool(*args):
    """Runs the build's vorka-data; its standard output, or an error that
    says what it printed."""
    tool = os.environ.get("VORKA_DATA_TOOL")
    if not tool:
        raise RuntimeError("no vorka-data: set VORKA_DATA_TOOL or call use_build_of(the game)")
    run = subprocess.run([tool, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"vorka-data {' '.join(args)}: {run.stderr.strip()}")
    return run.stdout


def write_save(folder, name, **fields):
    """The saved game of the player `name` in the folder, as the game writes
    one: a new game's values, then the fields given by their names (code=
    the keypad code, deciphered). Returns its path."""
    return data_tool("save", "make", "--dir", folder, name,
                     *(f"{field}={value}" for field, value in fields.items())).strip()


def save_record(name, **fields):
    """The bytes of write_save's file (for a page to upload)."""
    folder = tempfile.mkdtemp(prefix="vorka-save-")
    try:
        with open(write_save(folder, name, **fields), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, True)


def read_save(path):
    """A saved game's fields by name: numbers as int, name and code as text."""
    fields = {}
    for line in data_tool("save", "show", path).splitlines():
        field, value = line.split("=", 1)
        fields[field] = value if field in ("name", "code") else int(value)
    return fields


# A player who holds the lock card (and a new game's ticket, 3 lives, 200 mk).
LOCK_CARD_PLAYER = {"card": 1}
