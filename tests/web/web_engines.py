"""The page in the other browser engines, with the same Page methods as
Chromium's (web_page.Page): Firefox (Debian's firefox-esr over WebDriver
BiDi, by puppeteer-core from tests/web's npm package, through
firefox_page.mjs) and WebKit (Debian's WebKitWebDriver with the MiniBrowser
of libwebkit2gtk-4.1, on an Xvfb display of its own). Each opens the page
with ?lang=fi, whatever the engine makes of the machine's languages.
"""

import json
import os
import shutil
import subprocess
import tempfile

import web_page

HERE = os.path.dirname(os.path.abspath(__file__))
FIREFOX = "/usr/bin/firefox-esr"
NODE = "/usr/bin/node"
PUPPETEER = os.path.join(HERE, "node_modules", "puppeteer-core")
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
XVFB = "/usr/bin/Xvfb"
ENGINES = ("firefox", "webkit")

# What Selenium's key constants (typed by the tests) are called by puppeteer.
KEY_NAMES = {"\ue007": "Enter", "\ue006": "Enter", "\ue003": "Backspace", "\ue004": "Tab", "\ue00c": "Escape",
             "\ue012": "ArrowLeft", "\ue013": "ArrowUp", "\ue014": "ArrowRight", "\ue015": "ArrowDown"}


def missing_tools(engine):
    """What this machine lacks for the engine's tests, or None."""
    if engine == "firefox":
        for path, package in ((FIREFOX, "Debian package firefox-esr"), (NODE, "Debian package nodejs"),
                              (PUPPETEER, "npm package puppeteer-core: bash tools/install-deps.sh test")):
            if not os.path.exists(path):
                return "%s (%s)" % (path, package)
        return None
    for path, package in ((WEBKIT_DRIVER, "webkit2gtk-driver"), (MINIBROWSER, "libwebkit2gtk-4.1-0"), (XVFB, "xvfb")):
        if not os.path.exists(path):
            return "%s (Debian package %s)" % (path, package)
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "selenium (Debian package python3-selenium, run with /usr/bin/python3)"
    return None


def finnish(url):
    return url + ("&" if "?" in url else "?") + "lang=fi"


class FirefoxPage(web_page.Page):
    """Firefox on the page, a fresh profile of its own (puppeteer's)."""

    def __init__(self, url):
        self.url = url
        self.driver = None
        self.node = subprocess.Popen([NODE, os.path.join(HERE, "firefox_page.mjs"), FIREFOX], cwd=HERE,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.ask({"open": finnish(url)})

    def ask(self, request):
        self.node.stdin.write(json.dumps(request) + "\n")
        self.node.stdin.flush()
        line = self.node.stdout.readline()
        if not line:
            raise RuntimeError("Firefox's driver ended (status %s)" % self.node.poll())
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("Firefox: %s" % answer["error"])
        return answer["value"]

    def close(self):
        if self.node is None:
            return
        try:
            if self.node.poll() is None:
                self.node.stdin.write(json.dumps({"close": True}) + "\n")
                self.node.stdin.close()
                self.node.wait(timeout=30)
        finally:
            if self.node.poll() is None:
                self.node.kill()
                self.node.wait()
            self.node = None

    def js(self, script, *args):
        return self.ask({"js": script, "args": list(args)})

    def keys(self, *keys):
        for text in keys:
            plain = ""
            for c in text:
                if c in KEY_NAMES:
                    if plain:
                        self.ask({"type": plain})
                        plain = ""
                    self.ask({"press": KEY_NAMES[c]})
                else:
                    plain += c
            if plain:
                self.ask({"type": plain})

    def click(self, element_id):
        self.ask({"click": element_id})

    def upload(self, path):
        self.choose_file("upload-file", path)

    def choose_file(self, field_id, path):
        self.ask({"upload": field_id, "path": path})

    def reload(self):
        self.ask({"reload": True})


class Display:
    """An Xvfb display of its own, for as long as it is open."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen([XVFB, "-displayfd", str(write), "-screen", "0", "1400x1100x24",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.xvfb.kill()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number

    def close(self):
        if self.xvfb is not None:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None


class WebKitPage(web_page.Page):
    """WebKit's MiniBrowser on the page, through WebKitWebDriver, on a
    display of its own; its own data folders under a temporary home."""

    def __init__(self, url):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        self.url = url
        self.driver = None
        self.display = Display()
        self.home = tempfile.mkdtemp(prefix="vorka-webkit-")
        saved = {name: os.environ.get(name) for name in ("DISPLAY", "HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME")}
        os.environ.update(DISPLAY=self.display.name, HOME=self.home, XDG_DATA_HOME=os.path.join(self.home, "data"),
                          XDG_CACHE_HOME=os.path.join(self.home, "cache"))
        try:
            options = Options()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            self.driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options)
        except BaseException:
            self.display.close()
            shutil.rmtree(self.home, ignore_errors=True)
            raise
        finally:
            for name, value in saved.items():
                if value is None:
                    os.environ.pop(name, None)
                else:
                    os.environ[name] = value
        self.driver.set_script_timeout(30)
        self.driver.get(finnish(url))

    def close(self):
        try:
            if self.driver is not None:
                self.driver.quit()
        finally:
            self.driver = None
            self.display.close()
            shutil.rmtree(self.home, ignore_errors=True)

    def reload(self):
        self.driver.refresh()


def open_page(engine, url):
    return FirefoxPage(url) if engine == "firefox" else WebKitPage(url)
