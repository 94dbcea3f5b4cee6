#!/usr/bin/env python3
"""The page's language: the browser's first language picks it, the switch in
the top bar changes it and the choice is remembered, a game under way is not
lost unasked, a save carries over, and the English page has no Finnish word
of its own left; the screen reader hears the game in the page's language.

Usage: /usr/bin/python3 web_language_test.py BUILD-WEB/web
"""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

PROMPT = {"fi": r"Anna etu- tai kutsumanimesi:", "en": r"Your first name or nickname:"}
TITLE = {"fi": r"Koulun kovin jengi on päättänyt:", "en": r"The school's top gang has decided:"}
# What the screen reader hears of the title's logo and of its wait for a key.
HEARD = {"fi": ("[kuva: VORKA]", "[näppäin] "), "en": ("[picture: VORKA]", "[key] ")}

# Every piece of words the page shows or names, element by element in the
# order of the page: the element's own text and its aria-label. The language
# switch says both languages by design and is left out.
PAGE_WORDS = """
var out = [];
for (const e of document.body.querySelectorAll('*')) {
  if (e.closest('#language, script')) continue;
  var own = Array.from(e.childNodes).filter((n) => n.nodeType === 3).map((n) => n.textContent).join('').trim();
  out.push([e.id || e.tagName, own, e.getAttribute('aria-label') || '']);
}
return out;
"""

# Words that are the same in both languages: the keys' own names.
NEUTRAL = re.compile(r"[^A-Za-zÅÄÖåäö]*|Esc|Enter|plus")

# What the page keeps of the game's folder in IndexedDB: the paths.
STORED = """
var done = arguments[arguments.length - 1];
var open = indexedDB.open('/vorka');
open.onerror = () => done(String(open.error));
open.onsuccess = () => {
  var keys = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
  keys.onsuccess = () => done(keys.result.filter((k) => k !== '/vorka').sort());
  keys.onerror = () => done(String(keys.error));
};
"""

NO_STORAGE = """
Storage.prototype.setItem = function () {
  throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
};
"""


class Language(web_page.PageTest, unittest.TestCase):
    def shown(self):
        """The page's language, the one its switch marks, and the reading's button."""
        return self.page.js("return [document.documentElement.lang,"
                            " document.querySelector('#language .current').lang,"
                            " document.getElementById('reading-toggle').textContent]")

    def wait_language(self, code, timeout=15.0):
        """Waits for the page to open again in the language and draw its first screen."""
        p = self.page
        deadline = time.monotonic() + timeout
        while p.js("return document.documentElement.lang") != code:
            self.assertLess(time.monotonic(), deadline, "the page never opened in %r" % code)
            time.sleep(0.05)
        p.wait_ready()
        p.wait_for(PROMPT[code])

    def alert(self):
        from selenium.webdriver.support import expected_conditions
        from selenium.webdriver.support.ui import WebDriverWait
        return WebDriverWait(self.page.driver, 5).until(expected_conditions.alert_is_present())

    def assert_heard(self, code):
        """The reader hears the title in the page's language, its own marks too."""
        logo, cue = HEARD[code]
        deadline = time.monotonic() + 15.0
        while not (heard := self.page.js("return window.vorka.spokenText()")).endswith(cue):
            self.assertLess(time.monotonic(), deadline, "the reader never heard %r; it heard:\n%s" % (cue, heard[-600:]))
            time.sleep(0.05)
        self.assertIn(logo, heard)
        self.assertIn(TITLE[code], heard)
        other = HEARD["fi" if code == "en" else "en"]
        self.assertFalse([mark for mark in other if mark in heard], heard)

    def test_the_browser_s_first_language_picks_the_game_s_language(self):
        cases = [
            # (the browser's languages, the game's language, the reading's button)
            ("en-US,en", "en", "Screen reader"),
            ("fi", "fi", "Ruudunlukija"),
            ("sv-FI,en", "fi", "Ruudunlukija"),  # only the first one counts
        ]
        for languages, code, reading in cases:
            with self.subTest(languages=languages):
                p = self.open_page(languages=languages)
                p.wait_ready()
                p.wait_for(PROMPT[code])
                self.assertEqual(self.shown(), [code, code, reading])
                p.line("Kielo")
                p.wait_for(TITLE[code])  # the data files of the language
                self.assert_heard(code)
                p.close()
                self.server.close()

    def test_the_english_page_has_none_of_the_finnish_page_s_words(self):
        words = {}
        for languages in ("fi", "en-US"):
            p = self.open_page(languages=languages)
            p.wait_ready()
            p.click("saves-button")  # the empty list says so
            p.click("mute")
            words[languages] = p.js(PAGE_WORDS)
            p.close()
            self.server.close()
        self.assertEqual([w[0] for w in words["fi"]], [w[0] for w in words["en-US"]], "the same elements")
        left = [(fi[0], text) for fi, en in zip(words["fi"], words["en-US"])
                for text, other in zip(fi[1:], en[1:]) if text == other and not NEUTRAL.fullmatch(text)]
        self.assertEqual(left, [], "Finnish words on the English page")
        english = {w[0]: w[1] for w in words["en-US"]}
        self.assertEqual((english["mute"], english["LI"]), ("Mute", "No saved games."))

    def test_the_switch_changes_the_language_and_the_choice_outlasts_a_reload(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page()
        p.wait_ready()
        p.wait_for(PROMPT["fi"])
        p.click("language")  # at the name prompt nothing is lost: no question
        self.wait_language("en")
        self.assertEqual(self.shown(), ["en", "en", "Screen reader"])
        p.driver.refresh()
        self.wait_language("en")
        # Back by the keyboard: the second stop of Tab.
        p.keys(Keys.TAB, Keys.TAB)
        self.assertEqual(p.js("return document.activeElement.id"), "language")
        p.keys(Keys.ENTER)
        self.wait_language("fi")
        self.assertEqual(p.js("return localStorage.getItem('vorka-lang')"), "fi")
        self.assertEqual(p.driver.current_url, self.server.url)

    def test_a_game_under_way_is_switched_only_when_the_player_agrees_and_its_save_loads(self):
        p = self.open_page()
        self.start_game("Kielo")
        p.line("9")
        p.wait_for(r"2 = Talleta")
        p.line("2")
        p.wait_for(r"Peli tallennettu nimelle Kielo")
        p.keys(" ")
        p.wait_for(r"Minne haluat mennä\?")

        p.click("language")
        asked = self.alert()
        self.assertIn("englanniksi", asked.text)
        asked.dismiss()
        self.assertEqual(self.shown()[0], "fi")
        p.line("9")  # the game goes on
        p.wait_for(r"2 = Talleta")

        p.click("language")
        self.alert().accept()
        self.wait_language("en")
        p.line("Kielo")
        p.wait_for(r"Game loaded")
        for _ in range(3):  # past the title and the summons
            p.keys(" ")
            time.sleep(0.3)
        p.wait_for(r"Where do you want to go\?")
        p.line("9")
        p.wait_for(r"2 = Save")
        p.line("2")
        p.wait_for(r"Game saved as Kielo")
        # The browser keeps the save, and none of the data files it played from.
        self.assertEqual(p.driver.execute_async_script(STORED), ["/vorka/Kielo.VSF"])

    def test_a_browser_that_keeps_nothing_has_the_choice_in_the_address(self):
        p = self.open_page(before_load=NO_STORAGE)
        p.wait_ready()
        p.click("language")
        self.wait_language("en")
        self.assertEqual(p.driver.current_url, self.server.url + "?lang=en")
        p.click("language")
        self.wait_language("fi")
        self.assertEqual(p.driver.current_url, self.server.url + "?lang=fi")


if __name__ == "__main__":
    web_page.main()
