"""The web page in a real browser: build-web/web served on 127.0.0.1 and
played in a headless Chromium driven by Selenium.

A Page serves a copy of the page's folder (so a test may take a file away),
opens Chromium with a profile of its own (its IndexedDB is the player's
storage), types with keys()/line() and reads the screen with text(), which is
the page's window.vorka.screenText().

Run with Debian's python3 (/usr/bin/python3): that is where python3-selenium
lives.
"""

import os
import re
import shutil
import struct
import sys
import tempfile
import threading
import time
import zlib
from functools import partial

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import serve_page  # noqa: E402
import walks  # noqa: E402
from vorka_tmux import cut_section  # noqa: E402,F401  the same MAIN.DAT surgery as the terminal's tests
# Saves as the game writes them, by the build's vorka-data.
from vorka_tmux import LOCK_CARD_PLAYER, read_save, save_record, use_build_of  # noqa: E402,F401

SKIPPED = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
DATA_FILES = ("MAIN.DAT", "VSTRA-1.DAT", "VSTRA-1.TAB")
ENGLISH_DATA_FILES = tuple("en/" + name for name in DATA_FILES)
GLYPH_FILE = "VGA8X16.FNT"


def missing_tools():
    """What this machine lacks for the browser tests, or None."""
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.path.exists(path):
            return path + " (Debian packages chromium, chromium-driver)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "selenium (Debian package python3-selenium, run with /usr/bin/python3)"
    return None


# The page served as doc/web.md serves it: NAME.gz or NAME.br, made by the
# build beside NAME, to a browser that takes them.
QuietHandler = serve_page.QuietHandler


class Server:
    """A copy of the page's folder served on 127.0.0.1 on a free port;
    `without` names files to leave out, by their path in the folder
    ("en/MAIN.DAT"). `asked` lists the paths asked for, in order
    ("en/MAIN.DAT", "" for the folder itself)."""

    def __init__(self, web_dir, without=(), handler=QuietHandler):
        self.folder = tempfile.mkdtemp(prefix="vorka-web-")
        shutil.copytree(web_dir, self.folder, dirs_exist_ok=True)
        for name in without:
            if name:
                os.remove(os.path.join(self.folder, name))
        asked = self.asked = []

        class Asked(handler):
            def send_head(self):
                asked.append(self.path.split("?", 1)[0].lstrip("/"))
                return super().send_head()

        self.httpd = serve_page.QuietServer(("127.0.0.1", 0), partial(Asked, directory=self.folder))
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        if self.httpd is None:
            return
        self.httpd.shutdown()
        self.httpd.server_close()
        self.httpd = None
        shutil.rmtree(self.folder, ignore_errors=True)


# Phones as Chromium's mobile emulation makes them: CSS pixels and the ratio
# of device pixels to them, with touch.
PORTRAIT = (390, 844, 3)
LANDSCAPE = (844, 390, 3)
SMALL_PORTRAIT = (360, 640, 2)


def chromium_options(profile, width=1400, height=1100, phone=None, languages="fi"):
    """`languages`: the browser's languages, as its settings list them
    ("en-US,en"); what navigator.languages reports."""
    from selenium.webdriver.chrome.options import Options
    options = Options()
    options.add_experimental_option("prefs", {"intl.accept_languages": languages})
    if phone:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": phone[0], "height": phone[1], "pixelRatio": phone[2], "touch": True},
            "userAgent": "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
                         "Chrome/120.0 Mobile Safari/537.36"})
    options.binary_location = CHROMIUM
    for arg in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--window-size=%d,%d" % (width, height),
                "--force-device-scale-factor=1",
                "--disable-dev-shm-usage"):  # a container's small /dev/shm is not enough for Chromium
        options.add_argument(arg)
    if os.geteuid() == 0:  # Chromium's sandbox refuses to run as root
        options.add_argument("--no-sandbox")
    return options


class Page:
    """Chromium on the page, with a profile of its own (or a shared one)."""

    def __init__(self, url, profile=None, downloads=None, before_load=None, phone=None, network=None,
                 languages="fi"):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="vorka-chromium-")
        self.url = url
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER),
                                       options=chromium_options(self.profile, phone=phone, languages=languages))
        self.driver.set_script_timeout(30)
        if downloads:
            self.driver.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        if before_load:
            self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        if network:  # (latency in ms, bits a second): Chromium's own network emulation
            latency, bits = network
            self.driver.execute_cdp_cmd("Network.enable", {})
            self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": latency, "downloadThroughput": bits / 8, "uploadThroughput": bits / 8})
        self.driver.get(url)

    def close(self):
        if self.driver is None:
            return
        try:
            self.driver.quit()
        finally:
            self.driver = None
            if self.own_profile:
                shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def reload(self):
        """The page opened again, as the browser's reload button does."""
        self.driver.refresh()

    def wait_ready(self, timeout=15.0):
        deadline = time.monotonic() + timeout
        while not self.js("return !!(window.vorka && window.vorka.ready)"):
            if time.monotonic() > deadline:
                raise AssertionError("the page never drew its first screen; it says: %r" % self.message())
            time.sleep(0.05)

    def text(self):
        return self.js("return window.vorka ? window.vorka.screenText() : ''")

    def message(self):
        """The page's own message (how a game ended, or a failure), '' when none."""
        return self.js("var m = document.getElementById('message');"
                       "return m.hidden ? '' : document.getElementById('message-text').textContent;")

    def wait_for(self, pattern, timeout=10.0):
        """Waits until the screen matches the regular expression; returns the screen."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.text()
            if re.search(pattern, screen):
                return screen
            if time.monotonic() > deadline:
                raise AssertionError("the screen never showed %r; it shows:\n%s\nthe page says: %r"
                                     % (pattern, screen, self.message()))
            time.sleep(0.05)

    def wait_message(self, pattern, timeout=10.0):
        deadline = time.monotonic() + timeout
        while not re.search(pattern, self.message()):
            if time.monotonic() > deadline:
                raise AssertionError("the page never said %r; it says %r" % (pattern, self.message()))
            time.sleep(0.05)
        return self.message()

    def keys(self, *keys):
        """Typed on the page as a player types: to whatever has the focus."""
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(*keys).perform()

    def line(self, text):
        from selenium.webdriver.common.keys import Keys
        self.keys(text, Keys.ENTER)

    def click(self, element_id):
        self.driver.find_element("id", element_id).click()

    def upload(self, path):
        """A file from the player's disk, through the page's own file field."""
        self.choose_file("upload-file", path)

    def choose_file(self, field_id, path):
        """A file from the player's disk chosen in the page's file field."""
        self.driver.find_element("id", field_id).send_keys(path)

    def model(self):
        return self.js("return window.vorka.model()")

    def snapshot(self):
        """The device's model and the canvas's own pixels (width, height,
        RGB bytes), taken at one moment."""
        taken = self.js("""
            var c = document.getElementById('screen');
            var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            var s = '';
            for (var i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
            return [window.vorka.model(), c.width, c.height, btoa(s)];""")
        import base64
        return taken[0], (taken[1], taken[2], base64.b64decode(taken[3]))

    def canvas_place(self):
        """Where the canvas is shown in the viewport, in CSS pixels, and the device pixel ratio."""
        return self.js("""
            var r = document.getElementById('screen').getBoundingClientRect();
            return [r.left, r.top, r.width, r.height, window.devicePixelRatio];""")

    def screenshot(self, path=None):
        """The viewport as the player sees it: (width, height, RGB bytes)."""
        png = self.driver.get_screenshot_as_png()
        if path:
            with open(path, "wb") as f:
                f.write(png)
        return decode_png(png)


# --- loading ---

# A slow line, as Chromium's network emulation makes it: ms of latency, bits a second.
SLOW_NETWORK = (100, 10_000_000)

# Keeps every layout shift from the navigation on (the page's load before
# its own scripts run), in window.shifts: [value, the moved elements].
WATCH_SHIFTS = """
window.shifts = [];
new PerformanceObserver(function (list) {
  list.getEntries().forEach(function (e) {
    window.shifts.push([e.value, (e.sources || []).map(function (s) {
      return (s.node && (s.node.id || s.node.nodeName)) + ' ' + JSON.stringify(s.previousRect) + ' -> ' +
             JSON.stringify(s.currentRect);
    })]);
  });
}).observe({type: 'layout-shift', buffered: true});
"""


def layout_shift(page):
    """The sum of the layout shifts WATCH_SHIFTS kept: every one counts, also
    one the browser takes for the answer to an input (an emulated phone's
    touch screen makes it say so of the load's own)."""
    return sum(value for value, _ in page.js("return window.shifts"))


# --- the game's files ---

# Keeps every tone the page starts in window.tones: {hz, start, stop} in
# the audio clock's seconds.
RECORD_TONES = """
window.tones = [];
(function () {
  var create = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    var o = create.call(this), start = o.start.bind(o), stop = o.stop.bind(o), entry = null;
    o.start = function (t) { entry = {hz: o.frequency.value, type: o.type, start: t}; window.tones.push(entry); start(t); };
    o.stop = function (t) { if (entry && entry.stop === undefined) entry.stop = t; stop(t); };
    return o;
  };
})();
"""


# --- pictures ---

def decode_png(data):
    """Width, height and RGB bytes of an 8-bit RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat = 8, b""
    width = height = kind = 0
    while pos < len(data):
        length, chunk = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if chunk == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6) or body[12] != 0:
                raise ValueError("a PNG of a kind this reader does not know")
        elif chunk == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray(height * width * 3)
    previous = bytearray(stride)
    at = 0
    for y in range(height):
        kind_of_filter = raw[at]
        line = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        if kind_of_filter == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind_of_filter == 2:
            for i in range(stride):
                line[i] = (line[i] + previous[i]) & 255
        elif kind_of_filter == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (left + previous[i]) // 2) & 255
        elif kind_of_filter == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = previous[i]
                c = previous[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + predictor) & 255
        if channels == 3:
            out[y * width * 3:(y + 1) * width * 3] = line
        else:
            row = out[y * width * 3:(y + 1) * width * 3]
            row[0::3], row[1::3], row[2::3] = line[0::4], line[1::4], line[2::4]
            out[y * width * 3:(y + 1) * width * 3] = row
        previous = line
    return width, height, bytes(out)


def ega_rgb(ega):
    """The RGB of a 6-bit EGA value rgbRGB, as the window's palette makes it."""
    def level(primary, secondary):
        return ((ega >> primary) & 1) * 0xAA + ((ega >> secondary) & 1) * 0x55
    return bytes((level(2, 5), level(1, 4), level(0, 3)))


def model_picture(model, glyphs):
    """The RGB picture (640 x rows*16) the model says the canvas shows: each
    cell's glyph in its colours through the palette, the cursor's two bottom
    lines in text mode, the graphics screen's pixels under blank cells of
    background 0. Blinking cells are taken as lit."""
    rows, graphics = model["rows"], model["graphics"]
    cells = bytes.fromhex(model["cells"])
    pixels = model["pixels"]
    colours = [ega_rgb(v) for v in model["palette"]]
    height = rows * 16
    out = bytearray(640 * height * 3)
    for y in range(height):
        row = y // 16
        for col in range(80):
            at = (row * 80 + col) * 3
            ch, fg, bg = cells[at], cells[at + 1], cells[at + 2]
            bits = glyphs[ch * 16 + y % 16]
            cursor = not graphics and row == model["cursorRow"] and col == model["cursorCol"] and y % 16 >= 14
            for x in range(8):
                px = col * 8 + x
                if cursor or bits & (0x80 >> x):
                    index = fg & 15
                elif graphics and bg == 0:
                    index = int(pixels[y * 640 + px], 16)
                else:
                    index = bg & 7
                o = (y * 640 + px) * 3
                out[o:o + 3] = colours[index]
    return bytes(out)


def differing_cells(want, got, width, rows):
    """The cells (row, column, 1-based) where two 640-wide RGB pictures differ."""
    cells = set()
    for i in range(0, min(len(want), len(got)), 3):
        if want[i:i + 3] != got[i:i + 3]:
            p = i // 3
            cells.add((p // width // 16 + 1, p % width // 8 + 1))
    return sorted(cells)


# --- the tests' frame ---

WEB_DIR = ""


class PageTest:
    """A mixin for unittest.TestCase: a server of a fresh copy of the page,
    Chromium on it with a profile of its own, both gone after the test."""

    def open_page(self, without=(), prepare=None, url_suffix="", **page_args):
        """url_suffix: what follows the page's folder in its address ("?lang=en")."""
        self.server = Server(WEB_DIR, without)
        self.addCleanup(self.server.close)
        if prepare:
            prepare(self.server.folder)
        self.page = Page(self.server.url + url_suffix, **page_args)
        self.addCleanup(self.page.close)
        return self.page

    def start_game(self, name="Testaaja", loaded=False):
        """From the name prompt to the lobby; `loaded` when a save of the name is there."""
        p = self.page
        p.wait_ready()
        return walks.name_to_lobby(p, name, lambda: p.keys(" "), loaded=loaded)

    def upload_save(self, name, record, shown=None):
        """Brings in a file named name; shown: the name the page gives it, when not that."""
        folder = tempfile.mkdtemp(prefix="vorka-upload-")
        self.addCleanup(shutil.rmtree, folder, True)
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(record)
        if self.page.js("return document.getElementById('saves').hidden"):
            self.page.click("saves-button")
        self.page.upload(path)
        deadline = time.monotonic() + 10
        while (shown or name) not in self.page.js("return document.getElementById('save-list').textContent"):
            if time.monotonic() > deadline:
                raise AssertionError("the upload of %r never showed in the saves' list; the page says %r"
                                     % (shown or name, self.page.js("return document.getElementById('status').textContent")))
            time.sleep(0.05)


def main():
    """Runs the unittest module of the caller: argv[1] is build-web/web."""
    import sys
    import unittest
    global WEB_DIR
    WEB_DIR = sys.argv.pop(1)
    use_build_of(WEB_DIR)
    lacking = missing_tools()
    if lacking:
        if os.environ.get("VORKA_REQUIRE_BROWSER") == "1":
            sys.exit("FAIL: the browser tests need %s" % lacking)
        print("the browser tests are skipped: no %s" % lacking)
        sys.exit(SKIPPED)
    unittest.main(module="__main__")
