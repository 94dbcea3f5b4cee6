#!/usr/bin/env python3
"""The page for a screen reader: a polite live region says what --plain
says, at every wait, from the first screen; the picture is named for the
reader as the game's screen; the reading's button is the first stop of
Tab and at the top of the page, named, pressed or not, and remembered; the
controls have names; Tab never stays caught.

Usage: /usr/bin/python3 web_reading_test.py BUILD-WEB/web
(VORKA_PLAIN_GAME names the native game to compare with)
"""
import os
import subprocess
import sys
import tempfile
import shutil
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

CUE = "[näppäin] "


def plain_said(lines, saves=()):
    """What vorka --plain says for the lines, in a folder of the page's data."""
    game = os.environ.get("VORKA_PLAIN_GAME", "")
    if not os.path.exists(game):
        raise unittest.SkipTest("no native game to compare with (VORKA_PLAIN_GAME)")
    folder = tempfile.mkdtemp(prefix="vorka-plain-")
    try:
        for name in web_page.DATA_FILES:
            shutil.copy(os.path.join(web_page.WEB_DIR, name), folder)
        for name, record in saves:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(record)
        done = subprocess.run([game, "--plain"], cwd=folder, input="".join(l + "\n" for l in lines).encode(),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60)
        return done.stdout.decode("utf-8")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class Reading(web_page.PageTest, unittest.TestCase):
    def spoken(self):
        return self.page.js("return window.vorka.spokenText()")

    def region(self):
        return self.page.js("return document.getElementById('reading').textContent")

    def wait_said(self, text, timeout=15.0):
        deadline = time.monotonic() + timeout
        while not self.spoken().endswith(text):
            if time.monotonic() > deadline:
                raise AssertionError("the reader never heard %r at the end; it heard:\n%s" % (text, self.spoken()[-600:]))
            time.sleep(0.05)
        return self.spoken()

    def play(self, steps):
        """Each step: what is typed, and what the reader hears last before it."""
        from selenium.webdriver.common.keys import Keys
        for typed, heard in steps:
            self.wait_said(heard)
            self.page.keys(*(list(typed) + [Keys.ENTER]) if typed is not None else [Keys.ENTER])

    def test_the_reader_hears_what_plain_lines_say_at_the_name_the_lobby_and_the_menu(self):
        p = self.open_page()
        p.wait_ready()
        # On from the first screen: the question for the name is in the region.
        self.wait_said("Anna etu- tai kutsumanimesi:")
        self.assertIn("Anna etu- tai kutsumanimesi:", self.region())
        self.assertEqual(p.js("return document.getElementById('reading').getAttribute('aria-live')"), "polite")
        self.play([("Matti", "Anna etu- tai kutsumanimesi:"), (None, CUE), (None, CUE),
                   ("9", "Minne haluat mennä? "), ("2", "Valintasi:"), (None, CUE), ("9", "Minne haluat mennä? ")])
        self.wait_said("Valintasi:")
        self.page.keys("3", "\ue007")
        p.wait_message(r".")
        want = plain_said(["Matti", "", "", "9", "2", "", "9", "3"])
        self.assertEqual(self.spoken(), want)
        # The answers are kept, but the reader does not say them again: they
        # are not in the region. Each piece in it is what one wait said, whole,
        # ending where the game asks for something or ends.
        region = self.region()
        self.assertIn("Olet aulassa.", region)
        self.assertIn("Peli tallennettu nimelle Matti", region)
        pieces = self.page.js("return Array.from(document.querySelectorAll('#reading > *'))"
                              ".map(function (e) { return e.textContent; })")
        self.assertNotIn("Matti\n", pieces)
        self.assertNotIn("9\n", pieces)
        self.assertNotIn("\nMatti\n", region)
        for piece in pieces:
            self.assertTrue(piece.endswith(("? ", ":", CUE, "[Peli päättyi.]\n")), pieces)
        self.assertLessEqual(len(pieces), 9, pieces)

    def test_the_shell_is_heard_as_plain_lines_say_it_every_refusal_too(self):
        p = self.open_page()
        record = web_page.save_record("Kortti", code="1234", **web_page.LOCK_CARD_PLAYER)
        self.upload_save("Kortti.VSF", record)
        p.wait_ready()
        self.play([("Kortti", "Anna etu- tai kutsumanimesi:"), (None, CUE), (None, CUE), (None, CUE),
                   ("2", "Minne haluat mennä? ")])
        self.wait_said(CUE)
        time.sleep(0.5)  # the pad throws away keys typed before it is drawn
        p.keys("1234")
        self.play([("1", "Mitä teet? ")])
        self.wait_said(CUE)
        p.keys("kt4815")
        shell = [("x", "C:\\>")] * 14 + [("exit", "C:\\>")]
        self.play(shell)
        self.wait_said("Mitä teet? ")
        web = self.spoken()
        plain = plain_said(["Kortti", "", "", "", "2", "1234", "1", "kt4815"] + ["x"] * 14 + ["exit"],
                           saves=[("Kortti.VSF", record)])
        # The keys of the codes come one wait each on the page and on one
        # line in plain lines; from the shell on the two say the same.
        start = "Access granted\n"
        self.assertIn(start, web)
        # The end of its input closed the last prompt and ended the game.
        plain = plain.removesuffix("[Peli päättyi.]\n")
        plain = plain[:-1] if plain.endswith("\n") else plain
        self.assertEqual(web[web.index(start):], plain[plain.index(start):])
        self.assertEqual(web.count("Komento tai tiedostonimi ei kelpaa\n"), 14)

    def spin_pieces(self, reduced_motion):
        """The pieces the region gets for one spin of the slot machine."""
        p = self.open_page()
        if reduced_motion:
            p.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-reduced-motion", "value": "reduce"}]})
        self.upload_save("Matti.VSF", web_page.save_record("Matti", busTickets=5))
        p.wait_ready()
        from selenium.webdriver.common.keys import Keys
        self.play([("Matti", "Anna etu- tai kutsumanimesi:"), (None, CUE), (None, CUE), (None, CUE)])
        for _ in range(20):  # an inspector at the bus door sends the player back: board again
            self.wait_said("Minne haluat mennä? ")
            p.keys("1", Keys.ENTER)
            deadline = time.monotonic() + 15
            while not self.spoken().endswith(("Minnepäin olet sitten menossa? ", CUE)):
                self.assertLess(time.monotonic(), deadline, self.spoken()[-300:])
                time.sleep(0.05)
            if self.spoken().endswith(CUE):
                p.keys(Keys.ENTER)
                continue
            break
        self.play([("2", "Minnepäin olet sitten menossa? "), (None, CUE),
                   ("1", "Mitä tehdään? "), ("4", "Mihin menet? "), ("2", "Mitä pelaat? ")])
        self.wait_said("):")
        count = "return document.getElementById('reading').childNodes.length"
        before = p.js(count)
        self.page.keys("3", "0", "\ue007")
        said = self.wait_said(CUE, timeout=30)
        time.sleep(2)  # anything handed over late would come now
        return p.js(count) - before, said[said.rindex("Anna panos"):]

    def test_a_spin_of_the_slot_machine_is_one_piece_for_the_reader(self):
        # The reels turn for seconds; the reader hears the table, the last
        # reels and the result, in one piece at the key wait, at most one
        # more while the reels turned.
        pieces, spin = self.spin_pieces(reduced_motion=False)
        self.assertLessEqual(pieces, 2, spin)
        self.assertGreaterEqual(pieces, 1, spin)
        self.assertLessEqual(len(spin.split("\n")), 10, spin)
        self.assertRegex(spin, r"(?m)^\d \d \d$")

    def test_with_reduced_motion_the_reader_hears_only_when_the_game_waits(self):
        pieces, spin = self.spin_pieces(reduced_motion=True)
        self.assertEqual(pieces, 1, spin)

    def test_the_reading_button_is_the_first_tab_stop_at_the_top_and_is_remembered(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        self.wait_said("Anna etu- tai kutsumanimesi:")
        # The first stop of Tab, then the language beside it, then the game's screen.
        p.keys(Keys.TAB)
        self.assertEqual(p.js("return document.activeElement.id"), "reading-toggle")
        self.assertTrue(p.driver.find_element("id", "reading-toggle").is_displayed())
        # At the top of the page, above the picture and not over it.
        top, bottom, view_height = p.js("""
            var r = document.getElementById('reading-toggle').getBoundingClientRect();
            return [r.top, r.bottom, innerHeight];""")
        _, canvas_top, _, _, _ = p.canvas_place()
        self.assertLess(top, 0.1 * view_height)
        self.assertLessEqual(bottom, canvas_top)
        p.keys(Keys.TAB)
        self.assertEqual(p.js("return document.activeElement.id"), "language")
        p.keys(Keys.TAB)
        self.assertEqual(p.js("return document.activeElement.id"), "screen")
        from selenium.webdriver.common.action_chains import ActionChains
        for _ in range(2):
            ActionChains(p.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(p.js("return document.activeElement.id"), "reading-toggle")
        p.keys(Keys.ENTER)
        self.assertEqual(p.js("return document.getElementById('reading-toggle').getAttribute('aria-pressed')"), "false")
        self.assertEqual(p.js("return document.getElementById('reading').getAttribute('aria-live')"), "off")
        # Tab goes on through every control and out again: focus is never caught.
        seen = []
        for _ in range(40):
            p.keys(Keys.TAB)
            seen.append(p.js("return document.activeElement.id || document.activeElement.tagName"))
        self.assertIn("mute", seen)
        self.assertGreater(seen.count("reading-toggle"), 1, seen)
        p.driver.refresh()
        p.wait_ready()
        self.assertEqual(p.js("return document.getElementById('reading-toggle').getAttribute('aria-pressed')"), "false")
        self.assertEqual(p.js("return document.getElementById('reading').textContent"), "")

    def test_the_accessibility_tree_has_the_region_and_named_controls(self):
        p = self.open_page()
        p.wait_ready()
        self.wait_said("Anna etu- tai kutsumanimesi:")
        p.driver.execute_cdp_cmd("Accessibility.enable", {})
        nodes = p.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]

        def prop(node, name):
            for item in node.get("properties", []):
                if item["name"] == name:
                    return item["value"].get("value")
            return None

        live = [n for n in nodes if prop(n, "live") == "polite" and not n.get("ignored")]
        self.assertTrue(any("Anna etu- tai kutsumanimesi:" in str(n.get("name", {}).get("value", "")) or
                            n.get("childIds") for n in live), live[:3])
        buttons = [n for n in nodes if n.get("role", {}).get("value") == "button" and not n.get("ignored")]
        names = [n.get("name", {}).get("value", "") for n in buttons]
        self.assertTrue(names, "no buttons in the tree")
        self.assertNotIn("", names)
        self.assertIn("Ruudunlukija", names)
        # The picture is no image without words: the game's screen is named.
        canvas = [n for n in nodes if n.get("role", {}).get("value") == "application"]
        self.assertEqual(len(canvas), 1)
        self.assertTrue(canvas[0].get("name", {}).get("value"))


if __name__ == "__main__":
    web_page.main()
