#!/usr/bin/env python3
"""The built game in a real terminal emulator, on a display of the test's
own: an X server (Xvfb) with no window manager for the X terminals, a
headless Wayland compositor (sway) for the Wayland one. A player types a
name (with a slip taken back by Backspace), reaches the lobby, answers it
an ä, walks to the door game, steers it with an arrow key, leaves it and
quits from the game menu.

What the emulator shows is read from screenshots: the lobby's green menu
frame, its brown doors drawn with the line characters, and the menu's
digits and words in their colours. What the game made of the keys is read
from its transcript (the game's own record of each screen and each key) and
its exit status.

Usage: emulator_walk.py EMULATOR VORKA [SHOTS_DIR]
  EMULATOR: xterm, vte, kitty, alacritty or foot.
The game's data files are next to VORKA; VORKA_DATA_TOOL names the build's
vorka-data, which writes the prepared save. Without the emulator, its
display server or its tools the test is skipped (77), unless
VORKA_REQUIRE_EMULATORS=1, when that is a failure.
"""
import array
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import vorka_tmux  # noqa: E402  (the prepared save)
import walks  # noqa: E402

SKIP = 77
KEY_CUE = r"(.*\n)*?\[näppäin\]"  # the transcript's line for a wait for one key
SCREEN = (1280, 1024)
KEYPAD_CODE = "1234"
NAME = "Emu"
FONT = "DejaVu Sans Mono"  # Debian's fonts-dejavu-core
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"

# The colours the lobby's checks look for, as the terminal shows them: the
# nearest of the xterm cube (brown is 130). Every one of these emulators has
# the 256 colours (xterm too, though it calls itself TERM=xterm).
XTERM_256 = {"green": (0x00, 0xAF, 0x00), "brown": (0xAF, 0x5F, 0x00), "cyan": (0x00, 0xAF, 0xAF),
             "white": (0xFF, 0xFF, 0xFF), "grey": (0xA8, 0xA8, 0xA8)}


def shell_quote(s):
    return "'" + s.replace("'", "'\\''") + "'"


def game_command(vorka, folder):
    """The shell line each emulator runs: the game, then its status kept."""
    q = shell_quote
    return (f"cd {q(folder)} && {q(vorka)} --mute --transcript {q(os.path.join(folder, 'transcript.txt'))};"
            f" echo $? > {q(os.path.join(folder, 'status'))}")


EMULATORS = {
    # name: (display, programs it needs, the command line for a shell line, the colours)
    "xterm": ("x", ["xterm"], lambda line: ["xterm", "-fa", FONT, "-fs", "11", "-geometry", "80x25+0+0",
                                            "-e", "sh", "-c", line], XTERM_256),
    "vte": ("x", ["sakura"], lambda line: ["sakura", "--columns", "80", "--rows", "25",
                                           "--font", FONT + " 11", "-x", "sh -c " + shell_quote(line)], XTERM_256),
    "kitty": ("x", ["kitty"], lambda line: ["kitty", "--config", "NONE", "-o", "font_family=" + FONT,
                                            "-o", "font_size=11", "-o", "remember_window_size=no",
                                            "-o", "initial_window_width=80c", "-o", "initial_window_height=25c",
                                            "sh", "-c", line], XTERM_256),
    "alacritty": ("x", ["alacritty"], lambda line: ["alacritty", "--config-file", "/dev/null",
                                                    "-o", "window.dimensions.columns=80",
                                                    "-o", "window.dimensions.lines=25",
                                                    "-o", "font.normal.family=" + FONT, "-o", "font.size=11",
                                                    "-e", "sh", "-c", line], XTERM_256),
    "foot": ("wayland", ["foot"], lambda line: ["foot", "--config", "/dev/null", "-f", FONT + ":size=11",
                                                "-W", "80x25", "sh", "-c", line], XTERM_256),
}


class Missing(Exception):
    """What the machine lacks for this test."""


def need(*programs):
    for program in programs:
        if shutil.which(program) is None:
            raise Missing(f"{program} is missing")


# --- pictures ---

class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def where(self, colour):
        """The pixels of exactly that colour, as a set of (x, y)."""
        pattern = bytes(colour)
        found = set()
        rgb = self.rgb
        i = rgb.find(pattern)
        while i >= 0:
            if i % 3 == 0:
                p = i // 3
                found.add((p % self.width, p // self.width))
                i = rgb.find(pattern, i + 3)
            else:
                i = rgb.find(pattern, i + 1)
        return found

    def near(self, pixels, colour, tolerance=16):
        """Whether one of the pixels is the colour, give or take."""
        for x, y in pixels:
            if 0 <= x < self.width and 0 <= y < self.height:
                got = self.at(x, y)
                if all(abs(a - b) <= tolerance for a, b in zip(got, colour)):
                    return True
        return False

    def write_png(self, path):
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        stride = 3 * self.width
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n"
                    + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def from_xwd(data):
    f = struct.unpack(">25I", data[:100])
    header, width, height, order, bpp, line = f[0], f[4], f[5], f[7], f[11], f[12]
    masks, colours = f[14:17], f[19]
    if bpp not in (24, 32) or masks != (0xFF0000, 0xFF00, 0xFF):
        raise RuntimeError(f"unexpected X pixel format: {bpp} bits, masks {masks}")
    start = header + 12 * colours
    if bpp == 24:
        # Three bytes a pixel, in the server's byte order.
        rgb = bytearray(3 * width * height)
        for y in range(height):
            row = data[start + y * line:start + y * line + 3 * width]
            if order == 0:  # least significant first: blue, green, red
                rgb[3 * width * y:3 * width * (y + 1):3] = row[2::3]
                rgb[3 * width * y + 1:3 * width * (y + 1):3] = row[1::3]
                rgb[3 * width * y + 2:3 * width * (y + 1):3] = row[0::3]
            else:
                rgb[3 * width * y:3 * width * (y + 1)] = row
        return Picture(width, height, bytes(rgb))
    pixels = array.array("I", data[start:start + height * line])
    if (order == 0) != (sys.byteorder == "little"):
        pixels.byteswap()
    words = line // 4
    if words != width:
        pixels = array.array("I", b"".join(pixels[y * words:y * words + width].tobytes() for y in range(height)))
    raw = pixels.tobytes()
    red, green, blue = (2, 1, 0) if sys.byteorder == "little" else (1, 2, 3)
    rgb = bytearray(3 * width * height)
    rgb[0::3], rgb[1::3], rgb[2::3] = raw[red::4], raw[green::4], raw[blue::4]
    return Picture(width, height, bytes(rgb))


def from_ppm(data):
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    if not m or m.group(3) != b"255":
        raise RuntimeError("unexpected screenshot: not a PPM of 8-bit colours")
    width, height = int(m.group(1)), int(m.group(2))
    return Picture(width, height, data[m.end():m.end() + 3 * width * height])


# --- what the lobby must show ---

def lobby_problems(picture, colours):
    """What is wrong with the lobby as the picture shows it; empty when all
    of it is there. The cells are found from the green menu frame: 28
    columns and 11 rows from row 11 of the screen (counting from 1)."""
    green = picture.where(colours["green"])
    if len(green) < 200:
        return ["no green menu frame"]
    xs = [x for x, _ in green]
    ys = [y for _, y in green]
    left, right, top, bottom = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    cell_w, cell_h = (right - left) / 28, (bottom - top) / 11
    if not (4 <= cell_w <= 40 and 1.2 <= cell_h / cell_w <= 3.2):
        return [f"the green frame is no menu frame: {right - left}x{bottom - top} pixels"]
    problems = []
    # The frame's bars are whole rows of blocks: each of their cells green.
    for row in (0, 10):
        bare = [c for c in range(28) if not any((x, y) in green for x, y in cell_pixels(left, top, cell_w, cell_h, row, c))]
        if bare:
            problems.append(f"the frame's bar {'top' if row == 0 else 'bottom'} lacks blocks at columns {bare}")
    x0, y0 = left, top - 10 * cell_h  # the screen's first cell
    # The office door: its top a run of double lines (columns 4-14 of row 1)
    # and its sides (column 3, rows 2-7) one line from cell to cell.
    brown = picture.where(colours["brown"])
    if not brown:
        problems.append("no brown at all: the doors are missing or in another colour")
    else:
        span = [(x, y) for x, y in brown if x0 + 3 * cell_w <= x < x0 + 14 * cell_w and y0 <= y < y0 + cell_h]
        rows = {}
        for x, y in span:
            rows.setdefault(y, set()).add(x)
        widest = max((len(v) for v in rows.values()), default=0)
        if widest < 0.9 * 11 * cell_w:
            problems.append(f"the door's top is no line: at most {widest} of {11 * cell_w:.0f} pixels on one row")
        side = [(x, y) for x, y in brown if x0 + 2 * cell_w <= x < x0 + 3 * cell_w and y0 + cell_h <= y < y0 + 7 * cell_h]
        columns = {}
        for x, y in side:
            columns.setdefault(x, set()).add(y)
        tallest = max((len(v) for v in columns.values()), default=0)
        if tallest < 0.85 * 6 * cell_h:
            problems.append(f"the door's side is no line: at most {tallest} of {6 * cell_h:.0f} pixels in one column")
    # The menu: its digits in white (column 3, rows 12-20), its words in
    # grey. Letters are smoothed at their edges: a letter's colour is in
    # its strongest pixels, near enough.
    for n in range(9):
        if not picture.near(cell_pixels(x0, y0, cell_w, cell_h, 11 + n, 2), colours["white"]):
            problems.append(f"the menu's digit {n + 1} is not drawn in white")
        if not picture.near([p for c in range(4, 10) for p in cell_pixels(x0, y0, cell_w, cell_h, 11 + n, c)],
                            colours["grey"]):
            problems.append(f"the menu's line {n + 1} has no grey words")
    return problems


def cell_pixels(x0, y0, cell_w, cell_h, row, column):
    left, top = int(round(x0 + column * cell_w)), int(round(y0 + row * cell_h))
    right, bottom = int(round(x0 + (column + 1) * cell_w)), int(round(y0 + (row + 1) * cell_h))
    return [(x, y) for y in range(top, bottom) for x in range(left, right)]


# --- the displays ---

class XDisplay:
    """An Xvfb of the test's own, with no window manager; keys by XTEST."""

    def __init__(self, scratch, screen=SCREEN):
        need("Xvfb", "xdotool", "xwd")
        self.screen = screen
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{screen[0]}x{screen[1]}x24",
                                        "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise RuntimeError("Xvfb did not start")
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env = {"DISPLAY": ":" + number.decode().strip()}

    def run(self, *command):
        return subprocess.run(command, env={**os.environ, **self.env}, check=True, capture_output=True,
                              timeout=30).stdout

    def take_keyboard(self):
        """With no window manager nobody gives the terminal the keyboard:
        the test does, to the largest window shown, pointer and all."""
        found = self.run("xdotool", "search", "--onlyvisible", "--maxdepth", "1", "--name", "").split()
        sizes = []
        for window in found:
            shape = self.run("xdotool", "getwindowgeometry", "--shell", window).decode()
            values = dict(line.split("=", 1) for line in shape.split() if "=" in line)
            if (int(values["WIDTH"]), int(values["HEIGHT"])) != self.screen:  # not one that covers the screen
                sizes.append((int(values["WIDTH"]) * int(values["HEIGHT"]), window, values))
        if not sizes:
            raise AssertionError("the terminal's window is not shown")
        _, window, values = max(sizes)
        self.run("xdotool", "mousemove", str(int(values["X"]) + 10), str(int(values["Y"]) + 10))
        self.run("xdotool", "windowfocus", "--sync", window)
        self.window, self.size = window, (values["WIDTH"], values["HEIGHT"])

    def shrink(self):
        """The terminal's window made too small for the game, and back."""
        self.run("xdotool", "windowsize", self.window, str(int(self.size[0]) // 2), str(int(self.size[1]) // 2))

    def unshrink(self):
        self.run("xdotool", "windowsize", self.window, *self.size)

    def type(self, text):
        self.run("xdotool", "type", "--delay", "40", text)

    def key(self, name):
        self.run("xdotool", "key", name)

    def screenshot(self):
        return from_xwd(self.run("xwd", "-root", "-silent"))

    def close(self):
        stop(self.server)


class WaylandDisplay:
    """A headless sway (software rendering, no input devices of its own);
    keys through the virtual keyboard (wtype), screenshots by grim."""

    def __init__(self, scratch, scale=1, config="", screen=SCREEN):
        need("sway", "wtype", "grim")
        outer, scratch = scratch, tempfile.mkdtemp(prefix="sway-", dir=scratch)
        # The compositor's socket is named by a path, and a path of a socket
        # has room for some hundred bytes: under a long TMPDIR it goes to /tmp.
        short = len(os.path.join(scratch, "runtime", "wayland-1")) < 100
        runtime = os.path.join(scratch, "runtime") if short else tempfile.mkdtemp(prefix="vorka-wl-", dir="/tmp")
        self.own_runtime = None if short else runtime
        if short:
            os.mkdir(runtime, 0o700)
        settings = os.path.join(scratch, "sway.config")
        with open(settings, "w") as f:
            f.write(f"output HEADLESS-1 resolution {screen[0]}x{screen[1]} scale {scale}\n{config}")
        command = ["sway", "-c", settings]
        if os.geteuid() == 0:
            # sway will not run as root: the compositor runs as nobody, the
            # terminal and the game as ourselves (the socket lets us in).
            for folder in (outer, scratch):
                os.chmod(folder, 0o755)
            os.chown(runtime, 65534, 65534)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", *command]
        self.env = {"XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": "wayland-vorka"}
        server_env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": scratch, "XDG_RUNTIME_DIR": runtime,
                      "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1",
                      "WAYLAND_DISPLAY": "wayland-vorka"}
        self.log = open(os.path.join(scratch, "sway.log"), "wb")
        self.server = subprocess.Popen(command, env=server_env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while not any(n.startswith("wayland-") and not n.endswith(".lock") for n in os.listdir(runtime)):
            if time.monotonic() > deadline or self.server.poll() is not None:
                raise RuntimeError("sway did not start: " + open(os.path.join(scratch, "sway.log")).read()[-600:])
            time.sleep(0.1)
        name = sorted(n for n in os.listdir(runtime) if n.startswith("wayland-") and not n.endswith(".lock"))[0]
        self.env["WAYLAND_DISPLAY"] = name

    def run(self, *command):
        return subprocess.run(command, env={**os.environ, **self.env}, check=True, capture_output=True,
                              timeout=30).stdout

    def take_keyboard(self):
        """sway gives the keyboard to the window it shows: waits until it has."""
        sockets = [n for n in os.listdir(self.env["XDG_RUNTIME_DIR"]) if n.startswith("sway-ipc.")]
        if not sockets:
            raise AssertionError("sway has no IPC socket")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], sockets[0])
        deadline = time.monotonic() + 20 * load_factor()
        while True:
            tree = json.loads(self.run("swaymsg", "-s", socket, "-t", "get_tree", "-r"))
            if any(node.get("focused") and node.get("pid") for node in nodes(tree)):
                self.socket = socket
                return
            if time.monotonic() > deadline:
                raise AssertionError("sway never gave the terminal the keyboard")
            time.sleep(0.1)

    # Each wtype is a new keyboard with a keymap of its own: keys sent
    # before the terminal has taken the keymap, or as the keyboard goes
    # away, are lost, so it waits a little on either side.
    def shrink(self):
        """The terminal's window made too small for the game, and back."""
        self.run("swaymsg", "-s", self.socket, "[app_id=foot] floating enable, resize set width 320 px height 240 px")

    def unshrink(self):
        self.run("swaymsg", "-s", self.socket, "[app_id=foot] floating disable")

    def type(self, text):
        self.run("wtype", "-s", "150", "-d", "40", text, "-s", "150")

    def key(self, name):
        self.run("wtype", "-s", "150", "-k", name, "-s", "150")

    def screenshot(self):
        return from_ppm(self.run("grim", "-t", "ppm", "-"))

    def close(self):
        stop(self.server)
        self.log.close()
        if self.own_runtime:
            shutil.rmtree(self.own_runtime, ignore_errors=True)


def nodes(tree):
    yield tree
    for child in tree.get("nodes", []) + tree.get("floating_nodes", []):
        yield from nodes(child)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


# --- the player ---

class Player:
    """Types into the emulator and reads the game's transcript: each wait
    looks at what the game showed since the last one."""

    def __init__(self, display, folder):
        self.display = display
        self.path = os.path.join(folder, "transcript.txt")
        self.read_to = 0

    def transcript(self):
        try:
            with open(self.path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def wait_for(self, pattern, timeout=20.0):
        deadline = time.monotonic() + timeout * load_factor()
        while True:
            text = self.transcript()
            m = re.compile(pattern).search(text, self.read_to)
            if m:
                self.read_to = m.end()
                return text[m.start():]
            if time.monotonic() > deadline:
                raise AssertionError(f"the game never showed {pattern!r}; it showed last:\n{text[-800:]}")
            time.sleep(0.1)

    def text(self, text):
        self.display.type(text)

    def line(self, text):
        self.display.type(text)
        self.display.key("Return")

    def press(self):
        self.display.key("space")


def load_factor():
    """Waits stretch on a busy machine (CI runs these beside other tests)."""
    try:
        return max(1.0, min(4.0, os.getloadavg()[0] / (os.cpu_count() or 1) * 2))
    except OSError:
        return 1.0


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in EMULATORS:
        sys.exit(f"usage: {sys.argv[0]} {'|'.join(EMULATORS)} VORKA [SHOTS_DIR]")
    emulator, vorka = sys.argv[1], os.path.abspath(sys.argv[2])
    shots = sys.argv[3] if len(sys.argv) > 3 else None
    required = os.environ.get("VORKA_REQUIRE_EMULATORS") == "1"
    kind, programs, command_for, colours = EMULATORS[emulator]
    scratch = os.path.abspath(tempfile.mkdtemp(prefix=f"vorka-emulator-{emulator}-"))
    display = terminal = None
    try:
        try:
            need(*programs)
            if not os.path.exists(FONT_FILE):
                raise Missing(f"{FONT_FILE} is missing (Debian package fonts-dejavu-core)")
            display = (XDisplay if kind == "x" else WaylandDisplay)(scratch)
        except Missing as missing:
            if required:
                sys.exit(f"FAIL: {missing}, and the emulator tests are required here")
            print(f"{missing}: the {emulator} test is skipped")
            return SKIP
        folder = os.path.join(scratch, "game")
        os.mkdir(folder)
        for name in os.listdir(os.path.dirname(vorka)):
            if name.endswith((".DAT", ".TAB")):
                shutil.copy(os.path.join(os.path.dirname(vorka), name), folder)
        vorka_tmux.write_save(folder, NAME, code=KEYPAD_CODE, **vorka_tmux.LOCK_CARD_PLAYER)
        home = os.path.join(scratch, "home")
        os.mkdir(home)
        env = {k: v for k, v in os.environ.items() if k not in ("TERM", "COLORTERM", "TMUX", "DISPLAY",
                                                                "WAYLAND_DISPLAY", "LC_ALL", "LANGUAGE")}
        # The emulator's own TERM, a home of the test's own (no one's
        # settings), a UTF-8 locale.
        env.update(display.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), LANG="C.UTF-8",
                   NO_AT_BRIDGE="1", LIBGL_ALWAYS_SOFTWARE="1")
        log = open(os.path.join(scratch, "emulator.log"), "wb")
        terminal = subprocess.Popen(command_for(game_command(vorka, folder)), env=env, cwd=home,
                                    stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        player = Player(display, folder)
        try:
            player.wait_for(r"Anna etu- tai kutsumanimesi:", timeout=30)
        except AssertionError:
            said = open(os.path.join(scratch, "emulator.log"), "rb").read().decode("utf-8", "replace")
            sys.exit(f"FAIL: the game never started in {emulator}: {said[-1500:]}")
        display.take_keyboard()
        # A slip taken back: only a Backspace that arrives as one leaves
        # the name of the save.
        player.text(NAME[:-1] + "x")
        display.key("BackSpace")
        player.line(NAME[-1])
        # Each of these screens waits for a key pressed after it is shown:
        # the transcript's cue says the wait has begun.
        player.wait_for(r"Peli avattu" + KEY_CUE)
        player.press()
        player.wait_for(r"Updated version 1\.2" + KEY_CUE)
        player.press()
        player.wait_for(r"tule välittömästi rehtorin kansliaan" + KEY_CUE)
        player.press()
        player.wait_for(r"Minne haluat mennä\?")

        deadline = time.monotonic() + 20 * load_factor()
        while True:
            picture = display.screenshot()
            problems = lobby_problems(picture, colours)
            if not problems:
                break
            if time.monotonic() > deadline:
                if shots:
                    picture.write_png(os.path.join(shots, f"emulator-{emulator}-lobby.png"))
                sys.exit(f"FAIL: {emulator} does not show the lobby as it is: " + "; ".join(problems))
            time.sleep(0.3)
        if shots:
            picture.write_png(os.path.join(shots, f"emulator-{emulator}-lobby.png"))
        # Too small a window: the game asks for room, and shows the lobby
        # again once it has it.
        try:
            display.shrink()
            wait_for_picture(display, lambda picture: not picture.where(colours["green"]),
                             "the lobby gone from a window too small for it")
            display.unshrink()
            wait_for_picture(display, lambda picture: not lobby_problems(picture, colours),
                             "the lobby again in a window of its size")
        except AssertionError as failure:
            if shots:
                display.screenshot().write_png(os.path.join(shots, f"emulator-{emulator}-resized.png"))
            sys.exit(f"FAIL: in {emulator}: {failure}")

        try:
            walk_on(display, player, emulator, colours, shots)
        except AssertionError as failure:
            if shots:
                display.screenshot().write_png(os.path.join(shots, f"emulator-{emulator}-failed.png"))
            sys.exit(f"FAIL: in {emulator}: {failure}")
        status_file = os.path.join(folder, "status")
        deadline = time.monotonic() + 20 * load_factor()
        while not os.path.exists(status_file) or not open(status_file).read().strip():
            if time.monotonic() > deadline:
                sys.exit("FAIL: quitting from the game menu did not end the game")
            time.sleep(0.1)
        status = int(open(status_file).read())
        if status != 0:
            sys.exit(f"FAIL: the game ended with {status}")
        print(f"{emulator}: the lobby drawn (frame, brown doors, menu), the door game steered, quit with 0")
        return 0
    finally:
        if terminal is not None:
            try:
                os.killpg(terminal.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                terminal.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(terminal.pid, signal.SIGKILL)
                terminal.wait()
        if display is not None:
            display.close()
        shutil.rmtree(scratch, ignore_errors=True)


def wait_for_picture(display, looks_right, what, timeout=20.0):
    deadline = time.monotonic() + timeout * load_factor()
    while not looks_right(display.screenshot()):
        if time.monotonic() > deadline:
            raise AssertionError(f"the emulator never showed {what}")
        time.sleep(0.2)


def walk_on(display, player, emulator, colours, shots):
    """From the lobby to the door game, one arrow there, and the way back
    to the game menu's quit."""
    # A letter of the game's own, typed in UTF-8: no place of the lobby,
    # which asks again.
    player.line("ä")
    player.wait_for(r" ?ä\nMinne haluat mennä\?")  # the line it answered, and the question again
    player.line("2")
    player.wait_for(r"SecPad 110-A4" + KEY_CUE)
    # The keypad, the login and the modem as every walk goes; the door
    # game's key help is a sleep the transcript tells of only once it is
    # over, so the help is looked for on the screen.
    player.text(KEYPAD_CODE)  # the pad throws away what is typed before it asks
    player.wait_for(r"Mitä teet\?")
    player.line("1")
    player.wait_for(r"Password:" + KEY_CUE)
    player.text(walks.LOGIN)
    player.wait_for(r"C:\\>")
    player.line("term")
    player.wait_for(r"Selection:", timeout=60)
    player.line("3")
    player.wait_for(r"Enter DOOR number")
    player.line("1")
    player.wait_for(r"Loading\.\.\.")
    wait_for_picture(display, lambda picture: len(picture.where(colours["cyan"])) >= 300, "the door game's key help")
    player.press()
    player.wait_for(r"Aika:\s+\d+")
    display.key("Right")
    player.wait_for(r"<oikea>")  # the arrow came as the game's right arrow
    if shots:
        time.sleep(0.5)
        display.screenshot().write_png(os.path.join(shots, f"emulator-{emulator}-door-game.png"))
    player.text("q")
    player.wait_for(r"Sait\s+0 pistettä!" + KEY_CUE)
    player.press()
    player.wait_for(r"Selection:")
    player.line("6")
    player.wait_for(r"ATH0(.*\n)*?C:\\>")  # the modem hangs up and leaves the player at DOS
    player.line("exit")
    player.wait_for(r"Mitä teet\?")
    player.line("5")
    player.wait_for(r"Minne haluat mennä\?")
    player.line("9")
    player.wait_for(r"Valintasi:")
    player.line("3")


if __name__ == "__main__":
    sys.exit(main())
