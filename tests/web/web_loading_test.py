#!/usr/bin/env python3
"""The page while it loads: nothing on it moves (no layout shift, measured
by the browser's own PerformanceObserver) on a desktop and on phones, in
either language, on a slow line too; the visit's data files are asked for
before the page's scripts and the program have come, the other language's
not at all before the first screen; the page describes itself.

Usage: /usr/bin/python3 web_loading_test.py BUILD-WEB/web
"""
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

SLOW_NETWORK = web_page.SLOW_NETWORK


def requests(page):
    """The page's own requests: {file name in the folder: (start, end)} in ms."""
    return page.js("""var out = {};
        performance.getEntriesByType('resource').forEach(function (e) {
          out[new URL(e.name).pathname.replace(/^\\//, '')] = [e.startTime, e.responseEnd];
        });
        return out;""")


class Loading(web_page.PageTest, unittest.TestCase):
    def test_nothing_moves_while_the_page_loads(self):
        for label, page_args in (("desktop", {}), ("desktop, slow line", {"network": SLOW_NETWORK}),
                                 ("desktop, English", {"languages": "en-GB,en"}),
                                 ("phone upright", {"phone": web_page.PORTRAIT}),
                                 ("phone on its side", {"phone": web_page.LANDSCAPE}),
                                 ("small phone, slow line, English",
                                  {"phone": web_page.SMALL_PORTRAIT, "network": SLOW_NETWORK, "languages": "en"})):
            with self.subTest(label):
                p = self.open_page(before_load=web_page.WATCH_SHIFTS, **page_args)
                p.wait_ready(timeout=60)
                time.sleep(0.5)  # what comes after the first screen: the worker, the hint
                shifts = p.js("return window.shifts")
                self.assertEqual(web_page.layout_shift(p), 0, "%s: %s" % (label, shifts))
                p.close()
                self.server.close()

    def test_the_visits_data_is_asked_for_before_the_program_has_come(self):
        for languages, folder, other in (("fi", "", "en/"), ("en-US,en", "en/", "")):
            with self.subTest(languages):
                p = self.open_page(network=SLOW_NETWORK, languages=languages)
                p.wait_ready(timeout=60)
                asked = requests(p)
                program = asked["vorka.js"]
                for name in web_page.DATA_FILES:
                    self.assertIn(folder + name, asked)
                    self.assertLess(asked[folder + name][0], program[1],
                                    "%s%s was asked for only after the program had come: %s" % (folder, name, asked))
                    self.assertNotIn(other + name, asked, "the other language's data before the first screen")
                p.close()
                self.server.close()

    def test_the_page_describes_itself(self):
        p = self.open_page()
        description = p.js("var m = document.querySelector('meta[name=description]'); return m && m.content")
        self.assertRegex(description or "", r"VORKA.*tekstiseikkailu.*text adventure")


if __name__ == "__main__":
    web_page.main()
