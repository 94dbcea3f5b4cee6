#!/usr/bin/env python3
"""Playing in the browser: keys typed ahead, the Finnish letters, the end of
a game with its last screen, another game without a reload, and a blinking
message at a missing label.

Usage: /usr/bin/python3 web_play_test.py BUILD-WEB/web
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402


class Playing(web_page.PageTest, unittest.TestCase):
    def test_keys_typed_ahead_arrive_in_order_with_the_finnish_letters(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        # The name, Enter, the keys past the title and the summons, the game
        # menu and its "Tietosi": typed at once, long before the game asks.
        # The game writes a name with a capital first and small letters after it.
        p.keys("Äijä Öå", Keys.ENTER, " ", " ", "9", Keys.ENTER, "4", Keys.ENTER)
        screen = p.wait_for(r"elämää jäljellä")
        self.assertEqual(screen.splitlines()[0].rstrip(), "Äijä öå")

    def test_a_touch_opens_the_keyboard_and_its_typing_reaches_the_game(self):
        p = self.open_page()
        p.wait_ready()
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        left, top, width, height, _ = p.canvas_place()
        point = {"x": left + width / 2, "y": top + height / 2}
        p.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        p.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertEqual(p.js("return document.activeElement.id"), "keyboard", "the typing field has the focus")
        self.assertTrue(p.driver.find_element("id", "keys-type").is_displayed())
        # What a touch screen's keyboard types arrives as text in the field.
        p.driver.execute_cdp_cmd("Input.insertText", {"text": "Näppi"})
        p.wait_for(r"Anna etu- tai kutsumanimesi:\s?Näppi")
        p.driver.find_element("css selector", "#keys-type [data-key=Enter]").click()
        p.wait_for(r"Updated version 1\.2")

    def test_a_control_reached_with_tab_takes_one_enter_and_the_next_keys_are_the_games(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        for _ in range(8):
            p.keys(Keys.TAB)
            if p.js("return document.activeElement.id") == "mute":
                break
        self.assertEqual(p.js("return document.activeElement.id"), "mute")
        outline = p.js("var s = getComputedStyle(document.activeElement); return [s.outlineStyle, parseFloat(s.outlineWidth)]")
        self.assertNotEqual(outline[0], "none", "the control shows that it has the focus")
        self.assertGreaterEqual(outline[1], 2)
        # An Enter at the empty name would end the game: the control takes it, once.
        p.keys(Keys.ENTER)
        self.assertEqual(p.js("return document.getElementById('mute').getAttribute('aria-pressed')"), "true")
        p.keys("7")
        p.wait_for(r"kutsumanimesi:\s?7")
        p.keys(Keys.ENTER)
        p.wait_for(r"Updated version 1\.2")
        self.assertEqual(p.message(), "")
        self.assertEqual(p.js("return document.getElementById('mute').getAttribute('aria-pressed')"), "true",
                         "the control acted once")

    def test_a_control_the_mouse_left_the_focus_on_takes_no_key(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        from selenium.webdriver.common.action_chains import ActionChains
        # A press that focuses the control without acting: the mouse let go elsewhere.
        button = p.driver.find_element("id", "saves-button")
        ActionChains(p.driver).move_to_element(button).click_and_hold().move_by_offset(0, -300).release().perform()
        self.assertEqual(p.js("return document.activeElement.id"), "saves-button")
        p.keys("Tester", Keys.ENTER)
        p.wait_for(r"Updated version 1\.2")
        self.assertTrue(p.js("return document.getElementById('saves').hidden"), "the control did not act")

    def test_the_last_screen_stays_and_another_game_begins_without_a_reload(self):
        p = self.open_page()
        self.start_game()
        p.js("window.sameVisit = true;")
        p.line("9")
        p.wait_for(r"3 = Lopeta")
        p.line("3")
        self.assertRegex(p.wait_message(r"Peli päättyi"), r"The game is over")
        last = p.text()
        self.assertIn("3 = Lopeta", last, "the last screen stays")
        p.keys("x")  # between games a key is nobody's
        time.sleep(0.3)
        self.assertEqual(p.text(), last)
        p.click("again")
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        self.assertEqual(p.message(), "")
        self.assertTrue(p.js("return window.sameVisit === true"), "the page was not loaded again")
        self.assertNotIn("Lopeta", p.text())
        self.start_game("Toinen")

    def test_a_missing_label_blinks_its_message_and_ends_the_game(self):
        p = self.open_page(prepare=lambda folder: web_page.cut_section(folder, "MAINSCREEN"))
        self.start_game_to_the_fault()
        model = p.model()
        cells = bytes.fromhex(model["cells"])
        rows = p.text().splitlines()
        row = next(i for i, r in enumerate(rows) if "Vakava virhe tiedostossa" in r)
        col = rows[row].index("V")
        self.assertGreaterEqual(cells[(row * 80 + col) * 3 + 1], 16, "the message is in a blinking colour")
        self.assertBlinks(col, row, "while the game waits for a key")
        p.wait_for(r"Peli tallennettu nimelle Testaaja")  # the game is saved on its way out
        p.keys(" ")
        p.wait_message(r"MAIN\.DAT: nimiö MAINSCREEN puuttuu")  # in the page's language alone
        self.assertIn("Vakava virhe tiedostossa", p.text())
        self.assertBlinks(col, row, "after the game ended")

    def assertBlinks(self, col, row, when):
        """The cell's pixels on the canvas: its glyph and its bare background take turns."""
        seen = set()
        deadline = time.monotonic() + 3
        while len(seen) < 2 and time.monotonic() < deadline:
            seen.add(self.page.js("""
                var d = document.getElementById('screen').getContext('2d')
                    .getImageData(arguments[0] * 8, arguments[1] * 16, 8, 16).data;
                var lit = 0;
                for (var i = 0; i < d.length; i += 4) lit += d[i] > 0x80 ? 1 : 0;
                return lit > 0;""", col, row))
            time.sleep(0.05)
        self.assertEqual(seen, {True, False}, "the message does not blink " + when)

    def start_game_to_the_fault(self):
        p = self.page
        p.wait_ready()
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        p.line("Testaaja")
        p.wait_for(r"Updated version 1\.2")
        p.keys(" ")
        p.wait_for(r"tule välittömästi rehtorin kansliaan")
        p.keys(" ")
        p.wait_for(r"Vakava virhe tiedostossa")


if __name__ == "__main__":
    web_page.main()
