#!/usr/bin/env python3
"""The real binary's window where players have it other than on a desktop
with a window manager:

- an X server with no window manager (a kiosk, a bare Xvfb): Alt-Enter
  covers the screen with the picture at a whole scale, and a second
  Alt-Enter gives the window back as it was, the picture in it unchanged;
- a Wayland compositor (a headless sway, SDL's Wayland driver), at scale 1
  and at scale 2 (HiDPI): the picture is there whole, at a whole factor of
  the screen's own pixels, and the keys reach the game.

The picture to look for is the title as the window first shows it at
scale 1 on the bare X server. Each game is quit from the game menu and
must end with 0.

Usage: test_window_displays.py VORKA
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "emulators"))
import emulator_walk as ew  # noqa: E402  (the displays, the pictures, the transcript player)

SKIP = 77
BARE_SCREEN = (1300, 1000)  # the window opens at scale 1, full screen is scale 2
WIDTH, HEIGHT = 640, 480


def scaled_rows(model, k):
    """The model's rows as the screen holds them at k times its size."""
    rows = []
    for y in range(model.height):
        row = model.rgb[3 * model.width * y:3 * model.width * (y + 1)]
        rows.append(b"".join(row[3 * x:3 * x + 3] * k for x in range(model.width)))
    return rows


def shows_at(picture, rows, x0, y0, k):
    if x0 < 0 or y0 < 0 or x0 + len(rows[0]) // 3 > picture.width or y0 + k * len(rows) > picture.height:
        return False
    for y, row in enumerate(rows):
        for dy in range(k):
            at = 3 * ((y0 + k * y + dy) * picture.width + x0)
            if picture.rgb[at:at + len(row)] != row:
                return False
    return True


def shows_near(picture, rows, x0, y0, k, slack=3):
    return any(shows_at(picture, rows, x0 + dx, y0 + dy, k)
               for dy in range(-slack, slack + 1) for dx in range(-slack, slack + 1))


def wait_until(check, what, timeout=15.0):
    deadline = time.monotonic() + timeout * ew.load_factor()
    while not check():
        if time.monotonic() > deadline:
            raise AssertionError(f"never: {what}")
        time.sleep(0.2)


class Game:
    """vorka --window in a folder of its own, its transcript read by the player."""

    def __init__(self, vorka, scratch, display, env):
        self.folder = tempfile.mkdtemp(prefix="game-", dir=scratch)
        for name in os.listdir(os.path.dirname(vorka)):
            if name.endswith((".DAT", ".TAB")):
                shutil.copy(os.path.join(os.path.dirname(vorka), name), self.folder)
        self.log = open(os.path.join(self.folder, "vorka.log"), "wb")
        self.process = subprocess.Popen([vorka, "--window", "--mute", "--transcript",
                                         os.path.join(self.folder, "transcript.txt")],
                                        cwd=self.folder, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.player = ew.Player(display, self.folder)

    def said(self):
        with open(os.path.join(self.folder, "vorka.log"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def to_title(self, display):
        self.player.wait_for(r"Anna etu- tai kutsumanimesi:", timeout=30)
        display.take_keyboard()
        self.player.line("Testi")
        self.player.wait_for(r"Updated version 1\.2" + ew.KEY_CUE)

    def quit(self):
        """From the title past the summons to the lobby, and out by the game menu."""
        p = self.player
        p.press()
        p.wait_for(r"tule välittömästi rehtorin kansliaan" + ew.KEY_CUE)
        p.press()
        p.wait_for(r"Minne haluat mennä\?")
        p.line("9")
        p.wait_for(r"Valintasi:")
        p.line("3")
        try:
            status = self.process.wait(timeout=20 * ew.load_factor())
        except subprocess.TimeoutExpired:
            raise AssertionError("quitting from the game menu did not end the game")
        if status != 0:
            raise AssertionError(f"the game ended with {status}: {self.said()[-500:]}")

    def close(self):
        ew.stop(self.process)
        self.log.close()


def window_geometry(display, window):
    shape = display.run("xdotool", "getwindowgeometry", "--shell", window).decode()
    values = dict(line.split("=", 1) for line in shape.split() if "=" in line)
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def bare_x(vorka, scratch, shots):
    """Returns the title as the window showed it at scale 1."""
    display = ew.XDisplay(scratch, screen=BARE_SCREEN)
    game = None
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env.update(display.env)
        game = Game(vorka, scratch, display, env)
        game.to_title(display)
        window = display.window
        before = window_geometry(display, window)
        if before[2:] != (WIDTH, HEIGHT):
            raise AssertionError(f"the window opened at {before[2]}x{before[3]}, not at scale 1")
        time.sleep(0.5)
        model = ew.from_xwd(display.run("xwd", "-id", window, "-silent"))
        if len(set(model.rgb[i:i + 3] for i in range(0, len(model.rgb), 3 * 7))) < 5:
            raise AssertionError("the window shows no title")
        one, two = scaled_rows(model, 1), scaled_rows(model, 2)

        display.run("xdotool", "key", "alt+Return")
        full = ((BARE_SCREEN[0] - 2 * WIDTH) // 2, (BARE_SCREEN[1] - 2 * HEIGHT) // 2)
        try:
            wait_until(lambda: window_geometry(display, window) == (0, 0, *BARE_SCREEN)
                       and shows_at(display.screenshot(), two, *full, 2),
                       "the whole screen covered, the title on it at twice its size")
        except AssertionError:
            if shots:
                display.screenshot().write_png(os.path.join(shots, "bare-x-full-screen.png"))
            raise
        display.run("xdotool", "key", "alt+Return")
        try:
            wait_until(lambda: window_geometry(display, window) == before
                       and shows_at(ew.from_xwd(display.run("xwd", "-id", window, "-silent")), one, 0, 0, 1),
                       "the window back where and as large as it was, the title in it")
        except AssertionError:
            if shots:
                display.screenshot().write_png(os.path.join(shots, "bare-x-back.png"))
            raise
        game.quit()
        return model
    finally:
        if game:
            game.close()
        display.close()


def wayland(vorka, scratch, model, scale, shots):
    # A screen of the same size in the compositor's units at either scale:
    # the window opens at 640x480 of them, twice that in pixels at scale 2.
    display = ew.WaylandDisplay(scratch, scale=scale, config='for_window [app_id="vorka"] floating enable\noutput HEADLESS-1 scale_filter linear\n',
                                screen=(1280 * scale, 1024 * scale))
    game = None
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY",)}
        env.update(display.env, SDL_VIDEODRIVER="wayland")
        game = Game(vorka, scratch, display, env)
        game.to_title(display)
        tree = json.loads(display.run("swaymsg", "-s", display.socket, "-t", "get_tree", "-r"))
        views = [n for n in ew.nodes(tree) if n.get("app_id") == "vorka"]
        if not views:
            raise AssertionError("sway shows no window of the game (is it on Wayland?)")
        rect, inner = views[0]["rect"], views[0]["window_rect"]
        x, y = (rect["x"] + inner["x"]) * scale, (rect["y"] + inner["y"]) * scale
        w, h = inner["width"] * scale, inner["height"] * scale
        # The picture at the whole factor its window's pixels allow: a
        # picture fitted to the window's size in the compositor's units
        # would stand at half that, in a corner of its window.
        k = min(w // WIDTH, h // HEIGHT)
        if k < scale:
            raise AssertionError(f"a window of {w}x{h} pixels at scale {scale}: the picture is smaller "
                                 f"than at scale 1")
        rows = scaled_rows(model, k)
        at = (x + (w - k * WIDTH) // 2, y + (h - k * HEIGHT) // 2)
        try:
            wait_until(lambda: shows_near(display.screenshot(), rows, *at, k),
                       f"the title whole at {k} times its size under Wayland at scale {scale}")
        except AssertionError:
            if shots:
                display.screenshot().write_png(os.path.join(shots, f"wayland-scale-{scale}.png"))
            raise
        game.quit()
        return k
    finally:
        if game:
            game.close()
        display.close()


def main():
    vorka = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    required = os.environ.get("VORKA_REQUIRE_EMULATORS") == "1"
    scratch = os.path.abspath(tempfile.mkdtemp(prefix="vorka-window-displays-"))
    try:
        stage = "a bare X server"
        try:
            model = bare_x(vorka, scratch, shots)
            factors = []
            for scale in (1, 2):
                stage = f"Wayland at scale {scale}"
                factors.append(f"{wayland(vorka, scratch, model, scale, shots)} times at scale {scale}")
        except ew.Missing as missing:
            if required:
                sys.exit(f"FAIL: {missing}, and the window's displays are required here")
            print(f"{missing}: the window's displays are not tried")
            return SKIP
        except AssertionError as failure:
            sys.exit(f"FAIL: on {stage}: {failure}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("window: full screen and back on a bare X server; under Wayland the picture whole "
          + " and ".join(factors) + "; quit with 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
