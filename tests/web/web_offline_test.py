#!/usr/bin/env python3
"""The page installed and offline: the manifest and the worker as Chromium
reads them, a second visit that starts with the server gone (its save still
there), and an update taken in whole or not at all.

Usage: /usr/bin/python3 web_offline_test.py BUILD-WEB/web
"""
import hashlib
import json
import os
import re
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402

WORKER = "vorka-worker.js"
# The version in the worker, as the build writes it (minified or not).
VERSION = re.compile(r"""(\bVERSION\s*=\s*['"])([0-9a-f]+)(['"])""")

# What the worker keeps: {cache name: {file's path in the page's folder: bytes as hex}}.
KEPT = """
var done = arguments[arguments.length - 1];
var folder = new URL('./', location.href).href;
caches.keys().then(function (names) {
  return Promise.all(names.map(function (name) {
    return caches.open(name).then(function (cache) {
      return cache.keys().then(function (requests) {
        return Promise.all(requests.map(function (r) {
          return cache.match(r).then(function (response) { return response.arrayBuffer(); }).then(function (b) {
            var bytes = new Uint8Array(b), out = '';
            for (var i = 0; i < bytes.length; ++i) out += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
            return [r.url.slice(folder.length) || 'index.html', out];
          });
        }));
      }).then(function (files) { var o = {}; files.forEach(function (f) { o[f[0]] = f[1]; }); return [name, o]; });
    });
  }));
}).then(function (all) { var o = {}; all.forEach(function (c) { o[c[0]] = c[1]; }); done(o); },
        function (e) { done({error: String(e)}); });
"""

# Asks the browser to look for a new worker now; answers once the worker it
# found is installed ("installed") or thrown away ("redundant"), or null when
# it found nothing new.
CHECK = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(function (r) {
  var outcome = function () {
    var w = r.installing;
    if (!w) return r.waiting ? 'installed' : null;
    return new Promise(function (resolve) {
      var settled = function () { if (w.state !== 'installing') resolve(w.state); };
      w.addEventListener('statechange', settled);
      settled();
    });
  };
  return r.update().then(outcome, outcome);
}).then(done, function (e) { done(String(e)); });
"""

WORKER_STATE = """
var done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(function (r) {
  done(r ? {scope: r.scope, active: r.active && r.active.state, installing: !!r.installing, waiting: !!r.waiting,
            controlled: !!navigator.serviceWorker.controller} : null);
});
"""


DATA = {"fi": web_page.DATA_FILES, "en": web_page.ENGLISH_DATA_FILES}


def page_files(folder, languages=("fi",)):
    """The page's files as the build made them, with the data files of
    `languages` only, without the worker and the compressed copies the
    server sends in their place, by their paths in the folder
    ("en/MAIN.DAT")."""
    left_out = {name for code, names in DATA.items() if code not in languages for name in names}
    files = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.relpath(os.path.join(top, name), folder).replace(os.sep, "/")
            # The games to watch are kept when first asked for (web_replay_test).
            if path != WORKER and not path.endswith((".gz", ".br")) and not path.startswith("recordings/") \
                    and path not in left_out:
                with open(os.path.join(top, name), "rb") as f:
                    files[path] = f.read()
    return files


def version(folder):
    with open(os.path.join(folder, WORKER)) as f:
        return re.search(VERSION, f.read()).group(2)


def new_build(folder, files, listed=None, new_version="0123456789abcdef"):
    """Puts `files` ({name: bytes}) on the server and the worker a new build
    would write for them; `listed` gives the bytes the worker is told of
    instead, as when a server is caught halfway through an update."""
    listed = listed or files
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    path = os.path.join(folder, WORKER)
    with open(path) as f:
        worker = f.read()
    for name, data in listed.items():
        worker, found = re.subn(r'("%s":\s*")[0-9a-f]{64}' % re.escape(name),
                                lambda m: m.group(1) + hashlib.sha256(data).hexdigest(), worker)
        assert found == 1, name
    worker, found = re.subn(VERSION, lambda m: m.group(1) + new_version + m.group(3), worker)
    assert found == 1, "VERSION"
    with open(path, "w") as f:
        f.write(worker)


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", data[16:24])


class Offline(web_page.PageTest, unittest.TestCase):
    def wait_kept(self, cache_version=None, languages=("fi",), timeout=20.0):
        """Waits until the worker is active and its one cache holds every
        file of the page, with the data files of `languages` and no other;
        returns that cache's files."""
        p = self.page
        deadline = time.monotonic() + timeout
        while True:
            state = p.driver.execute_async_script(WORKER_STATE)
            kept = p.driver.execute_async_script(KEPT) if state and state["active"] == "activated" else {}
            ours = {name: files for name, files in kept.items() if name.startswith("vorka ")}
            if len(ours) == 1 and set(next(iter(ours.values()))) == set(page_files(self.server.folder, languages)):
                name, files = next(iter(ours.items()))
                if cache_version is None or name.endswith(" " + cache_version):
                    return name, files
            if time.monotonic() > deadline:
                raise AssertionError("the worker never kept the page: %r, caches %r"
                                     % (state, {n: sorted(f) for n, f in kept.items()}))
            time.sleep(0.1)

    def test_the_page_is_installable_and_its_worker_keeps_every_file_as_served(self):
        p = self.open_page()
        p.wait_ready()
        name, files = self.wait_kept()
        self.assertEqual(name, "vorka / " + version(self.server.folder))
        for file_name, data in page_files(self.server.folder).items():
            self.assertEqual(bytes.fromhex(files[file_name]), data, file_name)
        # The first visit brings the one language it plays: nothing asked of the other's.
        self.assertEqual([path for path in self.server.asked if path.startswith("en/")], [])
        state = p.driver.execute_async_script(WORKER_STATE)
        self.assertEqual(state["scope"], self.server.url)

        self.assertEqual(p.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        got = p.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(got["errors"], [])
        manifest = json.loads(got["data"])
        self.assertEqual((manifest["name"], manifest["display"], manifest["start_url"]), ("VORKA", "standalone", "./"))
        self.assertRegex(manifest["theme_color"], r"^#[0-9a-f]{6}$")
        sizes = set()
        for icon in manifest["icons"]:
            with open(os.path.join(self.server.folder, icon["src"]), "rb") as f:
                width, height = png_size(f.read())
            self.assertEqual(icon["sizes"], "%dx%d" % (width, height))
            sizes.add(width)
        self.assertTrue({192, 512} <= sizes, sizes)

    def test_a_second_visit_starts_without_the_network_and_finds_its_save(self):
        p = self.open_page()
        self.start_game("Matkaaja")
        p.line("9")
        p.wait_for(r"2 = Talleta")
        p.line("2")
        p.wait_for(r"Peli tallennettu nimelle Matkaaja")
        self.wait_kept()
        self.server.close()  # no server, no network
        p.driver.refresh()
        self.start_game("Matkaaja", loaded=True)
        self.assertEqual(p.message(), "")

    def test_an_english_visit_plays_offline_from_the_english_data(self):
        p = self.open_page(languages="en-US")
        p.wait_ready()
        p.wait_for(r"Your first name or nickname:")
        _, files = self.wait_kept(languages=("en",))  # and none of the Finnish data
        self.assertEqual([path for path in self.server.asked if path in web_page.DATA_FILES], [])
        for name in web_page.ENGLISH_DATA_FILES:
            with open(os.path.join(self.server.folder, name), "rb") as f:
                self.assertEqual(bytes.fromhex(files[name]), f.read(), name)
        self.server.close()
        p.driver.refresh()
        p.wait_ready()
        p.line("Offline")
        p.wait_for(r"The school's top gang has decided:")
        self.assertEqual(p.message(), "")

    def status(self):
        return self.page.js("return document.getElementById('status').textContent")

    def test_a_later_visit_keeps_the_other_language_and_an_offline_switch_plays_it(self):
        p = self.open_page()
        p.wait_ready()
        self.wait_kept()
        p.driver.refresh()  # served by the worker: once idle, it keeps English too
        p.wait_ready()
        self.wait_kept(languages=("fi", "en"))
        self.server.close()
        p.driver.refresh()
        p.wait_ready()
        p.click("language")
        deadline = time.monotonic() + 15
        while p.js("return document.documentElement.lang") != "en":
            self.assertLess(time.monotonic(), deadline, "the page never opened in English; it says %r" % self.status())
            time.sleep(0.05)
        p.wait_ready()
        p.wait_for(r"Your first name or nickname:")
        p.line("Offline")
        p.wait_for(r"The school's top gang has decided:")
        self.assertEqual(p.message(), "")

    def test_an_offline_switch_before_the_other_language_is_kept_is_told_and_stays(self):
        p = self.open_page()
        p.wait_ready()
        self.wait_kept()
        self.server.close()
        p.driver.refresh()  # offline: this visit cannot keep English
        p.wait_ready()
        p.wait_for(r"Anna etu- tai kutsumanimesi:")
        p.click("language")
        deadline = time.monotonic() + 15
        while "The English game needs one visit online first." not in self.status():
            self.assertLess(time.monotonic(), deadline, "the page never said why it stays; it says %r" % self.status())
            time.sleep(0.05)
        self.assertIn("avaa sivu kerran verkossa", self.status())
        time.sleep(0.5)  # nothing more comes of the click
        self.assertEqual(p.js("return [document.documentElement.lang, localStorage.getItem('vorka-lang'),"
                              " document.activeElement.id]"), ["fi", None, "screen"])
        self.assertEqual(p.driver.current_url, self.server.url)
        p.line("Kielo")
        p.wait_for(r"Koulun kovin jengi on päättänyt:")  # the game goes on in Finnish

    def test_a_switch_online_keeps_the_other_language_at_once(self):
        p = self.open_page()
        p.wait_ready()
        self.wait_kept()
        p.click("language")
        deadline = time.monotonic() + 15
        while p.js("return document.documentElement.lang") != "en":
            self.assertLess(time.monotonic(), deadline, "the page never opened in English")
            time.sleep(0.05)
        p.wait_ready()
        p.wait_for(r"Your first name or nickname:")
        self.wait_kept(languages=("fi", "en"))
        # Kept before the page opened in English, which took them from the worker:
        # each asked of the server once.
        asked = [path for path in self.server.asked if path.startswith("en/")]
        self.assertEqual(sorted(asked), sorted(web_page.ENGLISH_DATA_FILES))

    def test_an_update_is_taken_whole_or_not_at_all(self):
        p = self.open_page()
        self.start_game()
        old_version = version(self.server.folder)
        self.wait_kept(old_version)
        folder = self.server.folder
        old = page_files(folder)
        new = {"index.html": old["index.html"].replace(b"<title>VORKA</title>", b"<title>VORKA 2</title>"),
               "MAIN.DAT": old["MAIN.DAT"].replace(b"ILMOITUKSIA", b"TIEDOTTEITA")}

        # A worker that lists a MAIN.DAT the server does not have is not taken: a
        # build that stopped halfway, whose MAIN.DAT never came. The next build
        # is another, so the browser's later looks at this worker (each visit
        # starts one) never find it whole either.
        halfway = {"index.html": new["index.html"], "MAIN.DAT": new["MAIN.DAT"] + b"halfway"}
        new_build(folder, {"index.html": new["index.html"]}, listed=halfway)
        p.driver.refresh()
        self.start_game()
        self.assertNotEqual(p.driver.execute_async_script(CHECK), "installed")
        self.assertFalse(p.driver.execute_async_script(WORKER_STATE)["waiting"])
        self.wait_kept(old_version)
        p.driver.refresh()
        self.assertIn("ILMOITUKSIA", self.start_game())
        self.assertEqual(p.driver.title, "VORKA")

        # The whole new version: this visit still runs the old one, whole; the next one the new.
        new_build(folder, new, new_version="fedcba9876543210")
        p.driver.refresh()
        self.assertIn("ILMOITUKSIA", self.start_game())
        self.assertEqual(p.driver.title, "VORKA")
        # The browser looks for the new worker after the visit when it gets round
        # to it, which a loaded machine can put off: ask it now, as step one does.
        p.driver.execute_async_script(CHECK)
        deadline = time.monotonic() + 20
        while not p.js("return window.vorka.updateReady"):
            self.assertLess(time.monotonic(), deadline, "the page never took the update in")
            time.sleep(0.1)
        _, files = self.wait_kept("fedcba9876543210")
        self.assertEqual(bytes.fromhex(files["MAIN.DAT"]), new["MAIN.DAT"])
        self.assertEqual(bytes.fromhex(files["vorka.wasm"]), old["vorka.wasm"])
        p.driver.refresh()
        self.assertIn("TIEDOTTEITA", self.start_game())
        self.assertEqual(p.driver.title, "VORKA 2")


if __name__ == "__main__":
    web_page.main()
