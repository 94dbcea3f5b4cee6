#!/usr/bin/env python3
"""The page on phones (Chromium's mobile emulation, with touch): the screen
as large as the glass allows and sharp, pinch-zoom still there, the touch
keys, the hint and the reading's switch (at the top) before any tap, and a
game played with the touch keys and the phone's own keyboard alone.

Usage: /usr/bin/python3 web_phone_test.py BUILD-WEB/web
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import walks  # noqa: E402
import web_page  # noqa: E402

KEYS = ".touch-keys button"


def boxes(page, selector):
    return page.js("""
        return Array.from(document.querySelectorAll(arguments[0]), (e) => {
          var r = e.getBoundingClientRect();
          return [e.dataset.key || e.id, r.left, r.top, r.right, r.bottom];
        });""", selector)


class TouchPlayer:
    """Plays as a thumb does: taps on the touch keys, and a name typed on the
    phone's keyboard (text put into the field it types into)."""

    def __init__(self, page):
        self.page = page

    def tap(self, selector):
        left, top, right, bottom = self.page.js("""
            var r = document.querySelector(arguments[0]).getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];""", selector)
        point = {"x": (left + right) / 2, "y": (top + bottom) / 2}
        self.page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.page.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def key(self, key):
        self.tap('.touch-keys [data-key="%s"]' % key)

    def line(self, text):
        if text.isdigit():
            for digit in text:
                self.key(digit)
        else:
            self.tap("#show-keyboard")
            self.page.driver.execute_cdp_cmd("Input.insertText", {"text": text})
        self.key("Enter")

    def press(self):
        self.key(" ")

    def wait_for(self, pattern, timeout=10.0):
        return self.page.wait_for(pattern, timeout)


class Phone(web_page.PageTest, unittest.TestCase):
    def test_the_screen_fills_the_glass_sharply_with_the_keys_beside_it_before_any_tap(self):
        for phone in (web_page.PORTRAIT, web_page.LANDSCAPE, web_page.SMALL_PORTRAIT):
            with self.subTest(phone=phone):
                p = self.open_page(phone=phone)
                p.wait_ready()
                p.wait_for(r"Anna etu- tai kutsumanimesi:")
                left, top, width, height, ratio = p.canvas_place()
                view_width, view_height = p.js("return [innerWidth, innerHeight]")
                self.assertEqual(ratio, phone[2])
                # The width upright, the height on its side: at least 95 % of what the glass allows.
                self.assertGreaterEqual(width, 0.95 * min(view_width, view_height * 640 / 400), (width, height))
                self.assertAlmostEqual(height * 640, width * 400, delta=640 / ratio)
                for side in (width, height):  # (the layout's own unit is 1/64 of a CSS pixel)
                    self.assertAlmostEqual(side * ratio, round(side * ratio), delta=0.05, msg="whole device pixels")

                keys = boxes(p, KEYS)
                wanted = set("0123456789") | {"Enter", " ", "Escape", "ArrowUp", "ArrowDown", "ArrowLeft",
                                               "ArrowRight", "+", "-", "show-keyboard"}
                self.assertEqual({k[0] for k in keys}, wanted)
                for name, key_left, key_top, key_right, key_bottom in keys:
                    self.assertTrue(0 <= key_left and key_right <= view_width and 0 <= key_top
                                    and key_bottom <= view_height, "%r is off the glass" % name)
                    self.assertGreaterEqual(min(key_right - key_left, key_bottom - key_top), 30,
                                            "%r is too small for a thumb" % name)
                    if view_height > view_width:  # under the screen
                        self.assertGreaterEqual(key_top, top + height, "%r lies over the screen" % name)
                    else:  # beside it
                        self.assertTrue(key_right <= left or key_left >= left + width,
                                        "%r lies over the screen" % name)
                # The reading's switch at the top of the glass, above or beside the screen, not over it.
                t_left, t_top, t_right, t_bottom = boxes(p, "#reading-toggle")[0][1:]
                self.assertTrue(p.driver.find_element("id", "reading-toggle").is_displayed())
                self.assertLess(t_top, 0.1 * view_height)
                self.assertGreaterEqual(t_top, 0, "the reading's switch is off the glass")
                self.assertTrue(t_bottom <= top or t_right <= left or t_left >= left + width,
                                "the reading's switch lies over the screen")
                hint = p.driver.find_element("id", "hint")
                self.assertTrue(hint.is_displayed())
                self.assertIn("nimesi", hint.text)

                # Sharp: the screen's pixels are the picture's own colours, none blended.
                model, (_, _, canvas) = p.snapshot()
                colours = {canvas[i:i + 3] for i in range(0, len(canvas), 3)}
                shot_width, _, shot = p.screenshot()
                x0, y0 = round(left * ratio), round(top * ratio)
                blended = set()
                for y in range(y0, y0 + round(height * ratio), 7):
                    row = shot[(y * shot_width + x0) * 3:(y * shot_width + x0 + round(width * ratio)) * 3]
                    blended |= {row[i:i + 3] for i in range(0, len(row), 3)} - colours
                self.assertEqual(blended, set(), "colours on the screen that the picture does not have")
                p.close()
                self.server.close()

    def test_pinch_zoom_stays_possible(self):
        p = self.open_page(phone=web_page.PORTRAIT)
        p.wait_ready()
        left, top, width, height, _ = p.canvas_place()
        x, y = left + width / 2, top + height / 2

        def fingers(kind, apart):
            points = [{"x": x - apart / 2, "y": y, "id": 1}, {"x": x + apart / 2, "y": y, "id": 2}]
            p.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

        fingers("touchStart", 40)
        for apart in range(46, 166, 6):  # two fingers spread over the screen
            fingers("touchMove", apart)
            time.sleep(0.02)
        p.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        deadline = time.monotonic() + 3
        while p.js("return window.visualViewport.scale") < 1.5:
            self.assertLess(time.monotonic(), deadline, "the page did not zoom")
            time.sleep(0.05)

    def test_full_screen_keeps_the_touch_keys(self):
        p = self.open_page(phone=web_page.LANDSCAPE)
        p.wait_ready()
        TouchPlayer(p).tap("#fullscreen")
        deadline = time.monotonic() + 5
        while not p.js("return document.fullscreenElement === document.documentElement"):
            self.assertLess(time.monotonic(), deadline, "the page did not go full screen")
            time.sleep(0.05)
        time.sleep(0.3)
        self.assertTrue(p.driver.find_element("id", "keys-type").is_displayed())
        self.assertTrue(p.driver.find_element("id", "keys-move").is_displayed())

    def test_a_game_is_played_with_the_touch_keys_alone(self):
        p = self.open_page(phone=web_page.PORTRAIT)
        p.wait_ready()
        thumb = TouchPlayer(p)
        walks.name_to_lobby(thumb, "Äijä Öå", thumb.press)
        self.assertFalse(p.driver.find_element("id", "hint").is_displayed(), "the hint goes once the game is begun")
        thumb.key("4")
        self.assertRegex(p.wait_for(r"Minne haluat mennä\? 4"), r"Minne haluat mennä\? 4_?\s*\n",
                         "one tap, one key")
        thumb.key("Enter")
        p.wait_for(r"Mitä teet\?")
        self.assertIn("Ruokala", p.text())
        thumb.line("1")
        p.wait_for(r"Vahtimestari pelkää rottia")
        thumb.press()
        p.wait_for(r"Mitä teet\?")
        thumb.line("3")
        p.wait_for(r"Minne haluat mennä\?")
        thumb.line("9")
        p.wait_for(r"2 = Talleta")
        thumb.line("4")
        screen = p.wait_for(r"elämää jäljellä")
        self.assertEqual(screen.splitlines()[0].rstrip(), "Äijä öå", "the phone's keyboard types ä, ö and å")


if __name__ == "__main__":
    web_page.main()
