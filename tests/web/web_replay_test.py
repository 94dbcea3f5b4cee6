"""A recording watched on the web page: opened by its link and from the
player's disk it plays to its last screen, the screen --replay --check
agrees with; pause, one wait forward, speed and back to the start do what
they say; the replayed game's saves never reach the browser's storage; a
recording that is cut or changed is refused with the reader's own words,
in the page's language, as on the command line; a link never reaches outside the page's folder.

Run as: /usr/bin/python3 web_replay_test.py build-web/web
"""

import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import web_page

RECORDINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "recordings")
FNV_OFFSET = 0xcbf29ce484222325
FNV_PRIME = 0x100000001b3
MASK = (1 << 64) - 1

# What the page keeps of the game's folder in IndexedDB: the paths (a
# promise, which every engine's driver waits for).
STORED = """
return new Promise((done) => {
  var open = indexedDB.open('/vorka');
  open.onerror = () => done(String(open.error));
  open.onsuccess = () => {
    var db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { done([]); return; }
    var keys = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').getAllKeys();
    keys.onsuccess = () => done(keys.result.filter((k) => k !== '/vorka').sort());
    keys.onerror = () => done(String(keys.error));
  };
});
"""

OVER = {"fi": "Tallenne on katsottu loppuun.", "en": "The recording is over."}


def fnv(data, h=FNV_OFFSET):
    for b in data:
        h = ((h ^ b) * FNV_PRIME) & MASK
    return h


def screen_digest(model):
    """The digest a recording keeps of a screen, of the device's model."""
    def number(value):
        return (value & 0xFFFFFFFF).to_bytes(4, "little")
    data = bytearray(b"G" if model["graphics"] else b"T")
    data += number(model["rows"])
    data += bytes.fromhex(model["cells"])
    data += number(model["cursorRow"]) + number(model["cursorCol"])
    data += bytes(model["palette"])
    if model["graphics"]:
        pixels = fnv(bytes(int(d, 16) for d in model["pixels"]))
        data += number(pixels) + number(pixels >> 32)
    return "%016x" % fnv(data)


def last_screen(path):
    """The digest of the recording's last screen."""
    with open(path, encoding="ascii") as f:
        digests = re.findall(r"^[nkq]\b.*=([0-9a-f]{16})$", f.read(), re.M)
    return digests[-1]


def check(path, language=None):
    """What --replay --check says of the recording: (status, stdout, stderr);
    in `language` ("fi") as the environment names it, else as it comes."""
    env = dict(os.environ)
    if language:
        for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        env["LANG"] = {"fi": "fi_FI.UTF-8", "en": "en_GB.UTF-8"}[language]
    done = subprocess.run([os.environ["VORKA_PLAIN_GAME"], "--replay", path, "--check"], env=env,
                          capture_output=True, text=True, timeout=120, cwd=tempfile.gettempdir())
    return done.returncode, done.stdout, done.stderr


def other_data(recording):
    """The recording as if made with another MAIN.DAT: its carried bytes
    left out, another digest named, the end line's digest made anew."""
    lines = recording.splitlines(keepends=True)
    out = []
    skipping = False
    for line in lines[:-1]:
        if line.startswith("data MAIN.DAT "):
            size = line.split()[2]
            out.append("data MAIN.DAT %s 0123456789abcdef\n" % size)
            skipping = True
            continue
        if skipping and line.startswith("x "):
            continue
        skipping = False
        out.append(line)
    body = "".join(out)
    status, waits = lines[-1].split()[1:3]
    return body + "end %s %s %016x\n" % (status, waits, fnv(body.encode("ascii")))


def saving_recording(path):
    """A short recording, made here by the game itself with its data in it,
    of a game that saves: a name, the game menu's save, and the end of the
    input at the lobby, which ends the game where it waits."""
    game = os.environ["VORKA_PLAIN_GAME"]
    folder = tempfile.mkdtemp(prefix="vorka-record-")
    try:
        for name in ("MAIN.DAT", "VSTRA-1.DAT", "VSTRA-1.TAB"):
            shutil.copy(os.path.join(os.path.dirname(game), name), folder)
        env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        env["LANG"] = "fi_FI.UTF-8"
        done = subprocess.run([game, "--plain", "--mute", "--record-data", "--record", path],
                              input="Matti\n\n\n9\n2\n\n", capture_output=True, text=True, env=env,
                              cwd=folder, timeout=60)
        if done.returncode != 0 or not os.path.exists(os.path.join(folder, "Matti.VSF")):
            raise AssertionError("the game made no saving recording: %r" % done.stderr)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def with_recordings(*names):
    """A prepare step for the page's folder: these recordings beside index.html."""
    def prepare(folder):
        for name in names:
            shutil.copy(os.path.join(RECORDINGS, name), os.path.join(folder, name))
    return prepare


class Replay(web_page.PageTest, unittest.TestCase):
    def state(self):
        return self.page.js("return window.vorka.replayState()")

    def wait_state(self, test, what, timeout=30.0):
        deadline = time.monotonic() + timeout
        while True:
            state = self.state()
            if test(state):
                return state
            if time.monotonic() > deadline:
                raise AssertionError("the replay never %s; it stands at %r, the page says %r"
                                     % (what, state, self.page.message()))
            time.sleep(0.02)

    def wait_shown(self):
        # (A short recording may be over already.)
        return self.wait_state(lambda s: s["wait"] > 0, "began")

    def steer(self, *keys):
        """The replay's keys, typed on the game's screen."""
        self.page.click("screen")
        self.page.keys(*keys)

    def fastest(self):
        from selenium.webdriver.common.keys import Keys
        self.steer(*([Keys.ARROW_UP] * 8))
        # (A short recording may be over before the last key.)
        self.wait_state(lambda s: s["speed"] == 0 or not s["shown"], "went as fast as it goes", 5)

    def assertEndsOnItsLastScreen(self, name, language):
        """The replay runs to its end, which the page calls the end of a
        recording (no difference found on the way), on the screen the
        recording and --replay --check end on; nothing was stored."""
        path = os.path.join(RECORDINGS, name)  # or a path of its own
        status, said, _ = check(path)
        self.assertEqual(status, 0, said)
        self.assertIn("replays as recorded", said)
        self.page.wait_message(re.escape(OVER[language]), timeout=120)
        self.assertFalse(self.state()["shown"])
        self.assertEqual(screen_digest(self.page.model()), last_screen(path),
                         "%s: the page's last screen is not the recording's:\n%s" % (name, self.page.text()))
        self.assertEqual(self.page.js(STORED), [], "a replay stored files")
        self.assertFalse(self.page.js("return document.getElementById('again').hidden"), "the page offers no new game")
        return self.page.js("return document.getElementById('again').textContent")

    def test_a_link_plays_the_recording_to_its_last_screen_and_stores_nothing(self):
        # The game saves: in the replay's folder only.
        folder = tempfile.mkdtemp(prefix="vorka-saving-")
        self.addCleanup(shutil.rmtree, folder, True)
        recording = os.path.join(folder, "saved_game.vrec")
        saving_recording(recording)
        p = self.open_page(prepare=lambda served: shutil.copy(recording, served),
                           url_suffix="?replay=saved_game.vrec")
        p.wait_ready()
        self.wait_shown()
        self.fastest()
        self.assertEqual(self.assertEndsOnItsLastScreen(recording, "fi"), "Uusi peli")
        p.click("again")
        p.wait_for("Anna etu- tai kutsumanimesi")  # a new game of the player's own
        self.assertIn("Uusi peli", p.js("return document.getElementById('again').textContent"))

    def test_a_file_from_the_disk_plays_in_its_own_language(self):
        p = self.open_page()
        p.wait_ready()
        p.wait_for("Anna etu- tai kutsumanimesi")
        p.choose_file("replay-file", os.path.abspath(os.path.join(RECORDINGS, "en_death_heroin.vrec")))
        self.wait_shown()
        p.wait_for("Name|name")  # the English game's screens, on the Finnish page
        self.fastest()
        self.assertEndsOnItsLastScreen("en_death_heroin.vrec", "fi")

    def test_a_file_dropped_on_the_screen_plays(self):
        p = self.open_page(prepare=with_recordings("death_last_life.vrec"))
        p.wait_ready()
        p.wait_for("Anna etu- tai kutsumanimesi")
        p.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            fetch('death_last_life.vrec').then((r) => r.blob()).then((blob) => {
              var dropped = new DataTransfer();
              dropped.items.add(new File([blob], 'pudotettu.vrec'));
              document.getElementById('screen').dispatchEvent(
                new DragEvent('drop', {dataTransfer: dropped, bubbles: true, cancelable: true}));
              done();
            });""")
        self.wait_shown()
        self.assertIn("pudotettu.vrec", p.js("return document.getElementById('status').textContent"))
        self.fastest()
        self.assertEndsOnItsLastScreen("death_last_life.vrec", "fi")

    def test_the_gallery_offers_the_endings_in_the_pages_language(self):
        for language, first in (("fi", "playthrough.vrec"), ("en", "en_playthrough.vrec")):
            with self.subTest(language=language):
                p = self.open_page(url_suffix="?lang=" + language)
                p.wait_ready()
                offered = p.js("return Array.from(document.querySelectorAll('#gallery-list button'),"
                               " (b) => [b.dataset.recording, b.offsetParent !== null])")
                self.assertEqual(len(offered), 5)
                self.assertEqual(offered[0], [first, True])
                for recording, _ in offered:
                    self.assertTrue(os.path.exists(os.path.join(self.server.folder, "recordings", recording)), recording)
                    self.assertEqual(recording.startswith("en_"), language == "en", recording)
                p.js("document.querySelector('#gallery-list button').click()")
                state = self.wait_shown()
                self.assertGreater(state["waits"], 500, "the whole game is played")
                self.assertTrue(p.js("return document.getElementById('gallery').hidden"), "the gallery stays over a replay")
                p.close()
                self.server.close()

    def test_the_games_to_watch_wait_for_the_player_then_stay_for_offline(self):
        asked = []

        class Logged(web_page.QuietHandler):
            def do_GET(self):
                asked.append(self.path)
                super().do_GET()

        self.server = web_page.Server(web_page.WEB_DIR, handler=Logged)
        self.addCleanup(self.server.close)
        p = self.page = web_page.Page(self.server.url)
        self.addCleanup(p.close)
        p.wait_ready()
        deadline = time.monotonic() + 20
        while not p.js("return !!navigator.serviceWorker.controller"):
            self.assertLess(time.monotonic(), deadline, "the worker never took the page")
            time.sleep(0.1)
        time.sleep(1.0)  # the worker's first work is over
        self.assertEqual([a for a in asked if ".vrec" in a], [], "recordings came with the page")
        # The player opens the games (the desktop's start showed them open by itself).
        p.click("replay-open")
        if p.js("return document.getElementById('gallery').hidden"):
            p.click("replay-open")
        files = p.js("return Array.from(document.querySelectorAll('#gallery-list button'), (b) => b.dataset.recording)")
        deadline = time.monotonic() + 20
        while sorted(set(a.rsplit("/", 1)[-1] for a in asked if ".vrec" in a)) != sorted(files):
            self.assertLess(time.monotonic(), deadline, "the games were never fetched: %r" % asked)
            time.sleep(0.1)
        time.sleep(0.5)
        self.server.close()  # no server, no network
        p.driver.refresh()
        p.wait_ready()
        p.js("document.querySelector('#gallery-list button[data-recording=\"death_heroin.vrec\"]').click()")
        self.wait_shown()
        self.fastest()
        self.assertEndsOnItsLastScreen("death_heroin.vrec", "fi")

    def test_pause_step_speed_and_back_to_the_start(self):
        from selenium.webdriver.common.keys import Keys
        p = self.open_page(prepare=with_recordings("door_game.vrec"), url_suffix="?replay=door_game.vrec")
        p.wait_ready()
        self.wait_state(lambda s: s["wait"] > 20, "played 20 waits")

        # Paused, it stands still, and says so.
        self.steer(" ")
        paused = self.wait_state(lambda s: s["paused"], "paused", 5)
        self.assertEqual(p.js("return document.getElementById('status').textContent"), "Tauko.")
        self.assertEqual(p.js("return document.getElementById('replay-pause').getAttribute('aria-pressed')"), "true")
        time.sleep(1.0)
        self.assertEqual(self.state()["wait"], paused["wait"], "a paused replay went on")
        # The line under the screen: the wait of how many, and the game clock there.
        state = self.state()
        clock = int(state["clock"] // 1e6) % 86400
        self.assertEqual(p.js("return document.getElementById('replay-place').textContent"),
                         "Odotus %d/%d \u00b7 pelin kello %02d:%02d:%02d"
                         % (state["wait"], state["waits"], clock // 3600, clock // 60 % 60, clock % 60))
        # One wait forward, each time one.
        for _ in range(3):
            before = self.state()["wait"]
            self.steer(Keys.ARROW_RIGHT)
            self.wait_state(lambda s, b=before: s["wait"] == b + 1, "went one wait forward", 5)
            time.sleep(0.3)
            self.assertEqual(self.state()["wait"], before + 1, "a step went more than one wait")
        # The button does the same as the key, and the focus goes back to the game.
        before = self.state()["wait"]
        p.click("replay-step")
        self.wait_state(lambda s: s["wait"] == before + 1, "went one wait forward by its button", 5)
        self.assertEqual(p.js("return document.activeElement.id"), "screen")

        # The game clock goes at the pace asked for: the door game's ticks
        # are short, so the clock follows the real one closely.
        def pace(seconds):
            first = self.state()
            start = time.monotonic()
            time.sleep(seconds)
            last = self.state()
            return (last["clock"] - first["clock"]) / 1e6 / (time.monotonic() - start)

        self.steer(" ")
        self.wait_state(lambda s: not s["paused"], "went on", 5)
        self.assertAlmostEqual(pace(2.0), 1.0, delta=0.3)
        self.steer("+", "+")
        self.wait_state(lambda s: s["speed"] == 4, "went four times as fast", 5)
        self.assertEqual(p.js("return document.getElementById('status').textContent"), "Nopeus 4\u00d7.")
        self.assertAlmostEqual(pace(2.0), 4.0, delta=1.0)
        for _ in range(4):
            self.steer("-")
        self.wait_state(lambda s: s["speed"] == 0.25, "went at a quarter", 5)
        self.assertAlmostEqual(pace(2.0), 0.25, delta=0.1)
        self.assertIn("\u00bc", p.js("return document.getElementById('replay-speed').textContent"))

        # Back to the start: the replay begins again, from its first wait.
        self.steer("+", "+", "+")
        self.wait_state(lambda s: s["wait"] > 60, "went on to wait 60")
        p.click("replay-start")
        self.wait_state(lambda s: s["shown"] and 0 < s["wait"] < 30, "went back to the start", 10)
        self.assertEqual(self.state()["speed"], 1, "a replay from the start goes at the recorded pace")
        said = p.js("return document.getElementById('status').textContent")
        self.assertIn("door_game.vrec", said)

    def test_a_damaged_recording_is_refused_as_on_the_command_line(self):
        with open(os.path.join(RECORDINGS, "death_heroin.vrec"), encoding="ascii") as f:
            whole = f.read()
        lines = whole.splitlines(keepends=True)
        damaged = {
            "cut.vrec": "".join(lines[:len(lines) // 2]),
            "clock.vrec": whole.replace(lines[2], "clock yesterday\n", 1),
            "changed.vrec": whole.replace(lines[-3], lines[-3].replace("k ", "k x", 1), 1),
            "data.vrec": other_data(whole),
        }
        folder = tempfile.mkdtemp(prefix="vorka-hostile-")
        self.addCleanup(shutil.rmtree, folder, True)
        p = self.open_page()
        p.wait_ready()
        for name, text in damaged.items():
            with self.subTest(name=name):
                path = os.path.join(folder, name)
                with open(path, "w", encoding="ascii") as f:
                    f.write(text)
                status, _, said = check(path, language="fi")  # the page's language
                self.assertEqual(status, 2, said)
                said = said.strip()
                p.choose_file("replay-file", path)
                here = "/replays/" + name
                if name == "data.vrec":  # the data file is named by its path here and there
                    lead, reason = said.split(" ei ole se, jolla ", 1)  # told in Finnish, its reason too
                    shown = p.wait_message(re.escape(reason), timeout=15)
                    self.assertTrue(shown.startswith(lead.split(path)[0] + here + ": datatiedosto "), shown)
                else:
                    self.assertRegex(said, re.escape(path) + r", rivi \d+: ")  # the line where it fails, in Finnish
                    p.wait_message(re.escape(said.replace(path, here)), timeout=15)
                    self.assertEqual(p.message(), said.replace(path, here))
                self.assertFalse(self.state()["shown"])
                p.click("again")
                p.wait_for("Anna etu- tai kutsumanimesi")

    def test_a_link_outside_the_pages_folder_is_not_followed(self):
        asked = []
        for name in ("../door_game.vrec", "//127.0.0.1:1/x.vrec", "http://127.0.0.1:1/x.vrec",
                     "%2e%2e/x.vrec", "door_game.vrec/..", "door_game.txt"):
            with self.subTest(name=name):
                p = self.open_page(prepare=with_recordings("door_game.vrec"),
                                   url_suffix="?replay=" + name.replace("%", "%25").replace("/", "%2F"))
                p.wait_ready()
                p.wait_for("Anna etu- tai kutsumanimesi")
                self.assertFalse(self.state()["shown"])
                self.assertIn("ei avata", p.js("return document.getElementById('status').textContent"))
                asked += p.js("return performance.getEntriesByType('resource').map((e) => e.name)"
                              ".filter((n) => n.includes('.vrec'))")
                p.close()
                self.server.close()
        self.assertEqual(asked, [], "a link's recording outside the page was asked for")


if __name__ == "__main__":
    web_page.main()
