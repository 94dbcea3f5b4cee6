"""The page as a screen reader's player meets it: axe-core (with its rule
that a control's name holds its visible text) finds nothing on a desktop
and a phone in either language, with the panels open and a replay's
controls shown; every button gives the focus back to the game; Esc closes
a panel and a reader hears it open and close; a toggle keeps its one label;
nothing that takes the focus is hidden from a reader; the Finnish page's
titles are its own.

Run as: /usr/bin/python3 web_access_test.py build-web/web
(axe-core comes from npm: tools/install-deps.sh test puts it in tests/web/node_modules.)
"""

import os
import sys
import time
import unittest

import web_page

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core", "axe.min.js")

# axe's check that a control's accessible name holds its visible text is
# experimental, so off unless asked for.
RUN_AXE = """
var done = arguments[arguments.length - 1];
axe.run(document, {rules: {'label-content-name-mismatch': {enabled: true}}})
  .then((r) => done(r.violations.map((v) => [v.id, v.help, v.nodes.map((n) => n.target.join(' '))])))
  .catch((e) => done([['axe failed', String(e), []]]));
"""

# Every element that takes the focus (by Tab or by a script) and is hidden
# from a reader by aria-hidden, itself or an ancestor.
HIDDEN_FOCUSABLE = """
var focusable = 'a[href], button, input, select, textarea, [tabindex], canvas[tabindex]';
return Array.from(document.querySelectorAll(focusable))
  .filter((e) => e.closest('[aria-hidden="true"]'))
  .map((e) => e.id || e.tagName);
"""

TITLES = "return Array.from(document.querySelectorAll('[title]'), (e) => [e.id, e.title]);"

SIZES = {"desktop": None, "phone": web_page.PORTRAIT}


class Access(web_page.PageTest, unittest.TestCase):
    def axe(self, where):
        p = self.page
        p.driver.set_script_timeout(120)
        p.js(self.axe_source)  # it puts itself in window.axe
        found = p.driver.execute_async_script(RUN_AXE)
        self.assertEqual(found, [], "axe-core on %s" % where)

    def status(self):
        return self.page.js("return document.getElementById('status').textContent")

    def focused(self):
        return self.page.js("return document.activeElement.id || document.activeElement.tagName")

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(AXE):
            if os.environ.get("VORKA_REQUIRE_BROWSER") == "1":
                raise AssertionError("axe-core is not installed: bash tools/install-deps.sh test")
            raise unittest.SkipTest("axe-core is not installed (bash tools/install-deps.sh test)")
        with open(AXE, encoding="utf-8") as f:
            cls.axe_source = f.read()

    def test_axe_finds_nothing_on_either_size_in_either_language(self):
        for language in ("fi", "en"):
            for size, phone in SIZES.items():
                where = "the %s page on a %s" % (language, size)
                with self.subTest(where=where):
                    p = self.open_page(url_suffix="?lang=" + language, phone=phone)
                    p.wait_ready()
                    time.sleep(0.3)
                    self.axe(where + " at the start")
                    p.click("saves-button")
                    self.axe(where + ", its saves open")
                    p.click("replay-open")
                    self.assertTrue(p.js("return document.getElementById('saves').hidden"), "one panel at a time")
                    self.axe(where + ", its games to watch open")
                    p.js("document.querySelector('#gallery-list button').click()")
                    deadline = time.monotonic() + 15
                    while not p.js("return window.vorka.replayState().wait > 0"):
                        self.assertLess(time.monotonic(), deadline, "the replay never began")
                        time.sleep(0.05)
                    self.axe(where + ", a replay shown")
                    p.close()
                    self.server.close()

    def test_every_button_gives_the_focus_back_to_the_game(self):
        p = self.open_page()
        p.wait_ready()
        p.wait_for("Anna etu- tai kutsumanimesi")
        for button in ("reading-toggle", "mute", "saves-button", "saves-button", "replay-open", "replay-open",
                       "fullscreen"):
            with self.subTest(button=button):
                p.click(button)
                self.assertEqual(self.focused(), "screen", "after %s" % button)
        # The game then takes the keys at once.
        p.keys("Fokus")
        p.wait_for("kutsumanimesi:\\s?Fokus")

    def test_esc_closes_a_panel_and_a_reader_hears_it_open_and_close(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        p.wait_for("Anna etu- tai kutsumanimesi")
        p.keys("Esko")
        cases = (("saves-button", "saves", "Tallennukset auki: ", "Tallennukset suljettu."),
                 ("replay-open", "gallery", "Katso peli: ", "Katso peli suljettu."))
        for button, panel, opened, closed in cases:
            with self.subTest(panel=panel):
                if not p.js("return document.getElementById(arguments[0]).hidden", panel):
                    p.click(button)  # the desktop's start shows the games open
                p.click(button)
                self.assertFalse(p.js("return document.getElementById(arguments[0]).hidden", panel))
                self.assertEqual(p.js("return document.getElementById(arguments[0]).getAttribute('aria-expanded')",
                                      button), "true")
                self.assertIn(opened, self.status())
                self.assertIn("Esc", self.status())
                p.keys(Keys.ESCAPE)
                self.assertTrue(p.js("return document.getElementById(arguments[0]).hidden", panel), "Esc closed nothing")
                self.assertEqual(p.js("return document.getElementById(arguments[0]).getAttribute('aria-expanded')",
                                      button), "false")
                self.assertEqual(self.status(), closed)
                self.assertEqual(self.focused(), "screen")
        # The Escs were the panels': the name typed so far stands, and goes on.
        p.keys("nen")
        p.wait_for("kutsumanimesi:\\s?Eskonen")

    def test_a_toggle_keeps_its_label_and_changes_its_pressed_state(self):
        p = self.open_page()
        p.wait_ready()
        for button in ("reading-toggle", "mute"):
            with self.subTest(button=button):
                def shown():
                    return p.js("var b = document.getElementById(arguments[0]);"
                                "return [b.textContent, b.getAttribute('aria-label'), b.getAttribute('aria-pressed')]",
                                button)
                label, name, pressed = shown()
                p.click(button)
                self.assertEqual(shown(), [label, name, "false" if pressed == "true" else "true"])
                p.click(button)
                self.assertEqual(shown(), [label, name, pressed])

    def test_nothing_that_takes_the_focus_is_hidden_from_a_reader(self):
        for size, phone in SIZES.items():
            with self.subTest(size=size):
                p = self.open_page(phone=phone)
                p.wait_ready()
                self.assertEqual(p.js(HIDDEN_FOCUSABLE), [])
                if phone:  # the phone's typing field takes the focus, and is named
                    p.click("show-keyboard")
                    self.assertEqual(self.focused(), "keyboard")
                    self.assertTrue(p.js("return document.getElementById('keyboard').getAttribute('aria-label')"))
                # The reading's region has a role its name is allowed on.
                self.assertEqual(p.js("return document.getElementById('reading').getAttribute('role')"), "log")
                headings = p.js("return Array.from(document.querySelectorAll('h1'), (h) => h.textContent)")
                self.assertEqual(len(headings), 1)
                self.assertTrue(headings[0].startswith("VORKA"), headings)
                p.close()
                self.server.close()

    def test_the_finnish_page_s_titles_are_its_own(self):
        titles = {}
        for language in ("fi", "en"):
            p = self.open_page(url_suffix="?lang=" + language)
            p.wait_ready()
            titles[language] = p.js(TITLES)
            p.close()
            self.server.close()
        self.assertEqual([t[0] for t in titles["fi"]], [t[0] for t in titles["en"]])
        self.assertGreaterEqual(len(titles["fi"]), 6)
        english = {t[1] for t in titles["en"]}
        for (element, finnish), (_, other) in zip(titles["fi"], titles["en"]):
            self.assertNotEqual(finnish, other, element)
            self.assertNotIn(finnish, english, element)


if __name__ == "__main__":
    web_page.main()
