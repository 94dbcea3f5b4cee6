#!/usr/bin/env python3
"""The files of the browser's game: saves kept in IndexedDB across a reload,
downloaded and brought back as the same 64-byte files, a damaged save
refused, storage that refuses to keep a save, and files missing from the
server.

Usage: /usr/bin/python3 web_files_test.py BUILD-WEB/web
"""
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

# Every write to IndexedDB fails, as when the storage is full.
STORAGE_FULL = """
IDBObjectStore.prototype.put = function () {
  throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
};
"""


class Served(web_page.PageTest, unittest.TestCase):
    def test_the_page_comes_compressed_and_a_file_changed_since_comes_as_it_is(self):
        def change_the_glyphs(folder):
            path = os.path.join(folder, web_page.GLYPH_FILE)
            later = os.stat(path).st_mtime + 10
            os.utime(path, (later, later))  # as if written again after the build
        p = self.open_page(prepare=change_the_glyphs)
        p.wait_ready()
        sizes = p.js("""var out = {};
            performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
                .forEach(function (e) { out[e.name.split('/').pop() || 'index.html'] = [e.encodedBodySize, e.decodedBodySize]; });
            return out;""")
        folder = self.server.folder
        for name in ("index.html", "vorka.js", "vorka.wasm", "MAIN.DAT", "vorka-page.js"):
            raw = os.path.getsize(os.path.join(folder, name))
            copies = {os.path.getsize(os.path.join(folder, name + suffix)): suffix
                      for suffix in (".gz", ".br") if os.path.exists(os.path.join(folder, name + suffix))}
            sent, shown = sizes.get(name, (None, None))
            self.assertIn(sent, copies, "%s came as %s bytes, not as a compressed copy %s" % (name, sent, copies))
            # Chromium takes brotli from 127.0.0.1: the better copy, where the build made one.
            if ".br" in copies.values():
                self.assertEqual(copies[sent], ".br", "%s came as its %s copy, not its .br" % (name, copies[sent]))
            self.assertEqual(shown, raw, name)
        glyphs = os.path.getsize(os.path.join(folder, web_page.GLYPH_FILE))
        self.assertEqual(sizes.get(web_page.GLYPH_FILE), [glyphs, glyphs], "a stale compressed copy was sent")


class Saves(web_page.PageTest, unittest.TestCase):
    def save_in_the_game_menu(self):
        p = self.page
        p.line("9")
        p.wait_for(r"2 = Talleta")
        p.line("2")

    def test_a_save_survives_a_reload_and_loads_back(self):
        p = self.open_page()
        self.start_game("Muisti")
        self.save_in_the_game_menu()
        p.wait_for(r"Peli tallennettu nimelle Muisti")
        p.keys(" ")
        p.wait_for(r"Minne haluat mennä\?")
        p.reload()
        self.start_game("Muisti", loaded=True)

    def test_a_save_downloads_as_its_64_bytes_and_another_browser_plays_it(self):
        downloads = tempfile.mkdtemp(prefix="vorka-downloads-")
        self.addCleanup(shutil.rmtree, downloads, True)
        p = self.open_page(downloads=downloads)
        self.start_game("Kantaja")
        self.save_in_the_game_menu()
        p.wait_for(r"Peli tallennettu nimelle Kantaja")
        p.keys(" ")
        p.click("saves-button")
        p.driver.find_element("link text", "Kantaja.VSF").click()
        path = os.path.join(downloads, "Kantaja.VSF")
        deadline = time.monotonic() + 10
        while not os.path.exists(path):
            self.assertLess(time.monotonic(), deadline, "no download: %s" % os.listdir(downloads))
            time.sleep(0.05)
        with open(path, "rb") as f:
            record = f.read()
        self.assertEqual(len(record), 64)
        saved = web_page.read_save(path)
        self.assertEqual(saved["name"], "Kantaja")
        self.assertEqual(saved["lives"], 3, "three lives, as a new game has")
        p.close()

        # A browser of its own, with nothing stored, takes the file from the disk.
        self.open_page()
        self.page.wait_ready()
        self.upload_save("Kantaja.VSF", record)
        self.start_game("Kantaja", loaded=True)

    def test_an_uploaded_name_keeps_no_control_or_format_character(self):
        # A right-to-left override would show the name reversed; a C1 control
        # or a zero-width space would hide what it is.
        p = self.open_page()
        p.wait_ready()
        record = web_page.save_record("Ilkka", code="1234", **web_page.LOCK_CARD_PLAYER)
        self.upload_save("Ilk\u202eka\u0085\u200b.VSF", record, shown="Ilk_ka__.VSF")
        listed = p.js("return document.getElementById('save-list').textContent")
        for hidden in "\u202e\u0085\u200b":
            self.assertNotIn(hidden, listed)

    def test_a_short_save_is_refused_and_the_game_goes_on(self):
        p = self.open_page()
        p.wait_ready()
        self.upload_save("Rikki.VSF", web_page.save_record("Rikki", code="1234", **web_page.LOCK_CARD_PLAYER)[:40])
        p.line("Rikki")
        p.wait_for(r"Tiedosto Rikki\.VSF on vaurioitunut \(liian lyhyt\)\. Peliä ei avattu\.")
        p.keys(" ")
        p.wait_for(r"Updated version 1\.2")

    def test_storage_that_refuses_a_save_leaves_the_old_one_and_the_game_goes_on(self):
        profile = tempfile.mkdtemp(prefix="vorka-chromium-")  # one browser, opened three times
        self.addCleanup(shutil.rmtree, profile, True)
        p = self.open_page(profile=profile)
        p.wait_ready()
        record = web_page.save_record("Vanha", code="1234", **web_page.LOCK_CARD_PLAYER)
        self.upload_save("Vanha.VSF", record)
        p.close()

        # The same browser again, now with its storage full.
        full = web_page.Page(self.server.url, profile=profile, before_load=STORAGE_FULL)
        self.addCleanup(full.close)
        self.page = full
        self.start_game("Vanha", loaded=True)
        self.save_in_the_game_menu()
        full.wait_for(r"Peliä ei voitu tallentaa tiedostoon Vanha\.VSF\.")
        full.wait_for(r"Aiempi tallennus on ennallaan\.")
        full.keys(" ")
        full.wait_for(r"Minne haluat mennä\?")
        full.close()

        # Storage that works again holds the old save, whole.
        downloads = tempfile.mkdtemp(prefix="vorka-downloads-")
        self.addCleanup(shutil.rmtree, downloads, True)
        again = web_page.Page(self.server.url, profile=profile, downloads=downloads)
        self.addCleanup(again.close)
        again.wait_ready()
        again.click("saves-button")
        again.driver.find_element("link text", "Vanha.VSF").click()
        path = os.path.join(downloads, "Vanha.VSF")
        deadline = time.monotonic() + 10
        while not os.path.exists(path):
            self.assertLess(time.monotonic(), deadline, "no download")
            time.sleep(0.05)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), record)


# IndexedDB refuses to open at all, as in some private windows.
STORAGE_REFUSED = """
IDBFactory.prototype.open = function () {
  throw new DOMException('The user denied permission to access the database.', 'SecurityError');
};
"""


class NoStorage(web_page.PageTest, unittest.TestCase):
    def test_a_browser_that_keeps_nothing_says_so_and_the_game_goes_on(self):
        p = self.open_page(before_load=STORAGE_REFUSED)
        self.start_game("Haamu")
        self.assertIn("ei säilytä tallennuksia", p.js("return document.getElementById('status').textContent"))
        p.line("9")
        p.wait_for(r"2 = Talleta")
        p.line("2")
        p.wait_for(r"Peliä ei voitu tallentaa tiedostoon Haamu\.VSF\.")
        p.keys(" ")
        p.wait_for(r"Minne haluat mennä\?")


class MissingFiles(web_page.PageTest, unittest.TestCase):
    CASES = [
        # (the file the server lacks, a script run before the page's own, what the page must say)
        ("MAIN.DAT", None, r"(?s)MAIN\.DAT ei löytynyt\..*Etsitty:.*MAIN\.DAT: puuttuu"),  # in the page's language
        (web_page.GLYPH_FILE, None, r"VGA8X16\.FNT\) is missing"),
        ("vorka.wasm", None, r"The program failed"),
        ("vorka.js", None, r"vorka\.js could not be loaded"),
        (None, "delete window.WebAssembly;", r"This browser has no WebAssembly"),
    ]

    def test_a_missing_file_or_feature_is_a_message_on_the_page(self):
        for missing, before_load, said in self.CASES:
            with self.subTest(missing=missing, before_load=before_load):
                p = self.open_page(without=(missing,), before_load=before_load)
                deadline = time.monotonic() + 10
                while not p.message() and "kutsumanimesi:" not in p.text():
                    self.assertLess(time.monotonic(), deadline, "neither a message nor the game")
                    time.sleep(0.05)
                if not p.message():
                    p.line("Testaaja")  # the game finds out when it first draws from the file
                p.wait_message(said)
                self.assertTrue(p.driver.find_element("id", "message").is_displayed())
                p.close()
                self.server.close()


if __name__ == "__main__":
    web_page.main()
