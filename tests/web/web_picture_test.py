#!/usr/bin/env python3
"""The picture in the browser: the lobby (text, cursor) and the keypad's
graphics screen compared pixel for pixel with the device's model, on the
canvas and on the screen at its scale without smoothing; the door game
steered with the arrow keys.

Usage: /usr/bin/python3 web_picture_test.py BUILD-WEB/web
"""
import os
import random
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import walks  # noqa: E402
import web_page  # noqa: E402

SYMBOLS = "123456789#0*"
# A player who holds the office key and all seven parts of the bomb.
BOMB_MAKER = dict(officeKey=1, screwdriver=1, gunpowder=1, fuse10A=1, marker=1, wires=1, logo=1, knife=1)
RIGHT_ORDER = "68174523"
SHOTS = os.environ.get("VORKA_WEB_SHOTS", "")  # a folder to keep the screenshots in, for looking at them


def glyphs():
    with open(os.path.join(web_page.WEB_DIR, web_page.GLYPH_FILE), "rb") as f:
        return f.read()


class Picture(web_page.PageTest, unittest.TestCase):
    def prepared_player(self):
        """A player with the lock card, at the keypad; returns its code."""
        code = "".join(random.choice(SYMBOLS) for _ in range(4))
        self.page.wait_ready()
        self.upload_save("Kortti.VSF", web_page.save_record("Kortti", code=code, **web_page.LOCK_CARD_PLAYER))
        self.page.click("saves-button")  # the list closes again
        self.start_game("Kortti", loaded=True)
        self.page.line("2")
        self.page.wait_for(r"SecPad 110-A4")
        return code

    def assertShowsModel(self, name):
        """The canvas holds the model's picture exactly, and the screen shows
        the canvas scaled, every pixel in its own colour."""
        p = self.page
        model, (width, height, canvas) = p.snapshot()
        want = web_page.model_picture(model, glyphs())
        self.assertEqual((width, height), (640, model["rows"] * 16), name)
        if canvas != want:
            cells = web_page.differing_cells(want, canvas, 640, model["rows"])
            r, c = cells[0]
            y, x = (r - 1) * 16, (c - 1) * 8
            self.fail("%s: the canvas differs from the model at cells %s; at the first, the model says %s and "
                      "the canvas %s" % (name, cells[:8], want[(y * 640 + x) * 3:(y * 640 + x + 8) * 3].hex(),
                                        canvas[(y * 640 + x) * 3:(y * 640 + x + 8) * 3].hex()))

        # On the screen: each picture pixel, looked at in its middle, is the
        # model's, and no colour is blended from two (no smoothing), whatever
        # the scale.
        left, top, shown_width, shown_height, ratio = p.canvas_place()
        scale = shown_width * ratio / 640  # device pixels a picture pixel
        self.assertAlmostEqual(shown_height * ratio, height * scale, delta=1, msg=name)
        self.assertGreaterEqual(scale, 1, name)
        shot_width, _, shot = p.screenshot(os.path.join(SHOTS, name + ".png") if SHOTS else None)
        x0, y0 = left * ratio, top * ratio
        columns = [int(x0 + (x + 0.5) * scale) * 3 for x in range(640)]
        wrong = 0
        for source in range(height):
            at = int(y0 + (source + 0.5) * scale) * shot_width * 3
            seen = b"".join(shot[at + c:at + c + 3] for c in columns)
            wrong += seen != want[source * 640 * 3:(source + 1) * 640 * 3]
        self.assertEqual(wrong, 0, "%s: %d lines on the screen differ from the model at scale %.3f" % (name, wrong, scale))
        colours = {want[i:i + 3] for i in range(0, len(want), 3)}
        shown = set()
        for y in range(int(y0), int(y0 + shown_height * ratio)):
            line = shot[(y * shot_width + int(x0)) * 3:(y * shot_width + int(x0 + shown_width * ratio)) * 3]
            shown.update(line[i:i + 3] for i in range(0, len(line), 3))
        self.assertEqual(shown - colours, set(), "%s: colours on the screen that the model does not have" % name)
        return model

    def test_the_lobby_and_its_cursor_are_the_model_pixel_for_pixel(self):
        self.open_page()
        self.start_game()
        model = self.assertShowsModel("lobby")
        prompt = "Minne haluat mennä? "
        row = self.page.text().splitlines()[model["cursorRow"]]
        self.assertTrue(row.startswith("Olet aulassa. " + prompt) or row.startswith(prompt), row)
        self.assertEqual(model["cursorCol"], row.index(prompt) + len(prompt), "the cursor waits after the prompt")

    def test_full_screen_fills_the_screen_and_keeps_the_keys(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        p.click("fullscreen")
        deadline = time.monotonic() + 5
        while p.js("return document.fullscreenElement ? document.fullscreenElement.id : ''") != "screen-area":
            self.assertLess(time.monotonic(), deadline, "the page did not go full screen")
            time.sleep(0.05)
        time.sleep(0.3)
        left, top, width, height, _ = p.canvas_place()
        screen_width, screen_height = p.js("return [innerWidth, innerHeight]")
        scale, fit = width / 640, min(screen_width / 640, screen_height / 400)
        self.assertAlmostEqual(height, 400 * scale, delta=1)
        # As large as the screen allows, or a whole double or more.
        self.assertTrue(scale >= 0.95 * fit or (scale == int(scale) and scale >= 2),
                        "%gx%g on a screen of %dx%d" % (width, height, screen_width, screen_height))
        self.assertAlmostEqual(left, (screen_width - width) / 2, delta=1)
        self.assertAlmostEqual(top, (screen_height - height) / 2, delta=1)
        p.line("Koko")
        p.wait_for(r"Updated version 1\.2")
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(p.driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
        deadline = time.monotonic() + 5
        while p.js("return !!document.fullscreenElement"):
            self.assertLess(time.monotonic(), deadline, "Alt-Enter did not leave full screen")
            time.sleep(0.05)

    def test_the_keypad_screen_is_the_model_pixel_for_pixel_and_its_lamps_light(self):
        self.open_page()
        code = self.prepared_player()
        time.sleep(0.5)  # keys typed before the pad is ready do not count
        model = self.assertShowsModel("keypad-ready")
        self.assertTrue(model["graphics"])
        self.assertEqual(model["rows"], 30)
        pixels = model["pixels"]
        self.assertEqual(pixels[175 * 640 + 300], "e", "the Ready lamp is yellow")
        self.page.keys(code)
        deadline = time.monotonic() + 5
        while self.page.model()["pixels"][175 * 640 + 412] != "2":
            self.assertLess(time.monotonic(), deadline, "the Correct lamp never lit")
            time.sleep(0.02)
        model = self.assertShowsModel("keypad-correct")
        self.assertEqual(model["pixels"][175 * 640 + 300], "0", "Ready has gone out")

    def test_the_keypad_clicks_through_the_speaker_until_the_sound_is_turned_off(self):
        p = self.open_page(before_load=web_page.RECORD_TONES)
        code = self.prepared_player()
        time.sleep(0.5)
        p.keys(code[:2])
        deadline = time.monotonic() + 5
        while len(p.js("return window.tones")) < 2:
            self.assertLess(time.monotonic(), deadline, "no tones: %r" % p.js("return window.tones"))
            time.sleep(0.02)
        p.click("mute")
        self.assertEqual(p.driver.find_element("id", "mute").get_attribute("aria-pressed"), "true")
        p.keys(code[2:])
        p.wait_for(r"Mitä teet\?", timeout=15)
        # A press clicks at 2000 Hz for one tick of the PC timer (55 ms), as
        # the native game's speaker does; muted, the rest make no sound.
        tones = p.js("return window.tones")
        self.assertEqual([(t["hz"], t["type"]) for t in tones], [(2000, "square")] * 2)
        for t in tones:
            self.assertAlmostEqual(t["stop"] - t["start"], 0.055, places=3)

    def test_the_ending_runs_its_blue_through_the_palette_on_the_canvas(self):
        p = self.open_page()
        p.wait_ready()
        self.upload_save("Pommi.VSF", web_page.save_record("Pommi", code="1234", **BOMB_MAKER))
        self.page.click("saves-button")
        self.start_game("Pommi", loaded=True)
        p.line("3")
        p.wait_for(r"Mitä teet\?")
        p.line("3")
        p.wait_for(r"Syötä oikea työjärjestys")
        p.line(RIGHT_ORDER)
        time.sleep(0.5)
        p.keys(" ")  # past the explosion, into the colour run
        # Snapshots while the blue entry runs through the card's 64 colours.
        shots, blues = [], set()
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            model, canvas = p.snapshot()
            blue = model["palette"][1]
            if blue not in blues:
                blues.add(blue)
                shots.append((model, canvas))
            if len(blues) > 16 and blue == 1:
                break
        self.assertGreater(len(blues), 16, "the colour run showed %s" % sorted(blues))
        font = glyphs()
        for model, (width, height, pixels) in shots[1::max(1, len(shots) // 4)]:
            self.assertEqual(model["rows"], 25)
            want = web_page.model_picture(model, font)
            self.assertTrue(pixels == want, "blue as EGA %d: the canvas differs from the model at cells %s"
                            % (model["palette"][1], web_page.differing_cells(want, pixels, 640, 25)[:8]))
        p.keys(" ")
        p.wait_message(r"Peli päättyi")

    def test_the_door_game_is_steered_with_the_arrows(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        code = self.prepared_player()
        walks.keypad_to_door_game(p, p.keys, lambda: p.keys("x"), code, login="kt4815")

        def player():
            rows = p.text().splitlines()
            at = [(r, line.index("@")) for r, line in enumerate(rows) if "@" in line]
            return at[0] if at else None

        def frames_left():
            row = next(line for line in p.text().splitlines() if line.startswith("Aika:"))
            return int(row.split()[1])

        def until(moved, what):
            """The player's place once moved(place) holds, looked at every 20 ms."""
            deadline = time.monotonic() + 5
            while True:
                at = player()
                if at is not None and moved(at):
                    return at
                self.assertLess(time.monotonic(), deadline, "the player never %s; at %s" % (what, at))
                time.sleep(0.02)

        start_row, start_col = until(lambda at: True, "showed")
        p.keys(Keys.ARROW_RIGHT)
        row, col = until(lambda at: at[1] >= start_col + 3, "went right")
        self.assertEqual(row, start_row, "going right, the player stays on its row")
        # How far it goes on to the right before the down arrow arrives
        # depends on how busy the machine is; once it goes down, it goes
        # straight down.
        p.keys(Keys.ARROW_DOWN)
        row, col = until(lambda at: at[0] >= start_row + 2, "went down")
        below, same_col = until(lambda at: at[0] >= row + 2, "went on down")
        self.assertEqual(same_col, col, "going down, the player no longer goes right")

        def speed():
            row = next(line for line in p.text().splitlines() if line.startswith("Nopeus:"))
            return int(row.split()[1])

        before = speed()
        p.keys("+")
        deadline = time.monotonic() + 5
        while speed() == before:
            self.assertLess(time.monotonic(), deadline, "+ did not change the speed")
            time.sleep(0.02)
        self.assertEqual(speed(), before - 1000)
        p.keys("q")
        p.wait_for(r"Sait\s+\d+ pistettä!", timeout=5)
        # The best score the door made for itself is kept by the browser.
        p.reload()
        p.wait_ready()
        self.assertTrue(p.js("return Module.FS.analyzePath('/vorka/TOPONE.DAT').exists"))


if __name__ == "__main__":
    web_page.main()
