#!/usr/bin/python3
"""What the web page costs a player: build-web/web served on 127.0.0.1 and
played in a headless Chromium (Selenium), with the goals beside the figures.

- first visit: every file the page fetched from a fresh browser, its worker
  keeping the page for offline visits included, as they are, gzip-compressed
  and brotli-compressed (the .gz and .br copies the build makes), and what
  was sent (the page is served as doc/web.md serves it: Chromium takes the
  brotli copies from 127.0.0.1); goal under 250 kB gzip-compressed, and no
  file sent twice. Beside it, what the next visit (served by the worker)
  adds for offline play: the other language's data.
- first screen: from the navigation to the first drawn screen, the best and
  the median of three fresh visits; goal under 100 ms. The same over a slow
  network (Chromium's emulation: 100 ms latency, 10 Mbit/s), for a first
  visit (goal under one second) and for the next one, which the worker serves.
- layout shift while the page loads (the browser's PerformanceObserver of
  layout-shift, until a second after the first screen), on a desktop, on
  the slow line and on three phones; goal 0.
- phones (Chromium's mobile emulation): the screen's size on three phones,
  as a share of the width upright or of the height on the side; goal 95 %.
- idle at the lobby: the CPU time of all the browser's processes (their own
  counters in /proc) while the game waits 15 s at the lobby prompt, less
  the same browser's on an empty page, three times in turn, as a share of
  one core, the median of the three differences; goal under 0.5 %.
- the door game: its frame period at the starting speed and after five "+",
  read from its "Aika:" counter; goal within 10 % of the native period
  (given with --native-ms, as door_game_bench measures it); goal within 2 %.

    VORKA_DATA_TOOL=build-web/host/tools/vorka-data \
        /usr/bin/python3 bench/web_bench.py [--web build-web/web] [--native-ms 52.3]

The door game's part brings in a save that vorka-data makes: VORKA_DATA_TOOL
names it (the web build's host tools have one).

Run with Debian's python3: that is where python3-selenium lives.
"""
import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
import walks  # noqa: E402
import web_page  # noqa: E402

KEYPAD_CODE = "1234"
IDLE_SECONDS = 15
IDLE_ROUNDS = 3
FIRST_VISIT_GOAL = 250_000  # bytes gzip-compressed
FIRST_SCREEN_GOAL = 100  # ms on this machine
SLOW_FIRST_SCREEN_GOAL = 1000  # ms on the slow line
PACE_GOAL = 2  # per cent off the native door game's frame period
SLOW_NETWORK = web_page.SLOW_NETWORK
PHONES = (("390x844 at 3, upright", web_page.PORTRAIT), ("844x390 at 3, on its side", web_page.LANDSCAPE),
          ("360x640 at 2, upright", web_page.SMALL_PORTRAIT))
FRAMES = 200
PLUS_PRESSES = 5


class CountingServer(web_page.Server):
    """The page's folder served as it is, counting what each request sent."""

    def __init__(self, web_dir):
        sent = self.sent = {}

        class Handler(web_page.QuietHandler):
            def copyfile(self, source, destination):
                data = source.read()
                destination.write(data)
                name = self.path.lstrip("/").split("?")[0] or "index.html"
                sent.setdefault(name, []).append(len(data))

        super().__init__(web_dir, handler=Handler)


def browser_processes(page):
    """The pids of Chromium and everything it started."""
    root = page.driver.service.process.pid
    children = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % name) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(name))
        except OSError:
            continue
    found, todo = [], [root]
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def cpu_seconds(pids):
    ticks = os.sysconf("SC_CLK_TCK")
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            continue
    return total / ticks


def wait_kept(page, timeout=20, languages=None):
    """Until the page's worker is active and has said it keeps the data of
    `languages` (the visit's own when None): every file of the visit is kept."""
    ready = page.driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        var late = setTimeout(function () { done(false); }, arguments[0]);
        navigator.serviceWorker.ready.then(function () { clearTimeout(late); done(true); });""", timeout * 1000)
    deadline = time.monotonic() + timeout
    want = set(languages or [page.js("return document.documentElement.lang")])
    while ready and not want <= set(page.js("return window.vorka.offlineLanguages")):
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return ready


def first_screen(page):
    page.wait_ready(timeout=60)
    return page.js("return window.vorka.firstScreenMillis")


def to_lobby(page, name="Bench", loaded=False):
    page.wait_ready()
    walks.name_to_lobby(page, name, lambda: page.keys(" "), loaded=loaded)


def frames_left(page):
    for line in page.text().splitlines():
        if line.startswith("Aika:"):
            return int(line.split()[1])
    return None


def frame_period(page, frames):
    """Milliseconds a frame over `frames` frames, timed from one change of
    the counter to another."""
    def next_change():
        first = frames_left(page)
        while True:
            now = frames_left(page)
            if now != first:
                return now, time.monotonic()

    start, begun = next_change()
    while True:
        now, at = next_change()
        if start - now >= frames:
            return (at - begun) * 1000 / (start - now)


def door_game(web_dir):
    server = web_page.Server(web_dir)
    page = web_page.Page(server.url)
    try:
        page.wait_ready()
        folder = os.path.join(server.folder, "upload")
        os.mkdir(folder)
        path = os.path.join(folder, "Bench.VSF")
        with open(path, "wb") as f:
            f.write(web_page.save_record("Bench", code=KEYPAD_CODE, **web_page.LOCK_CARD_PLAYER))
        page.click("saves-button")
        page.upload(path)
        deadline = time.monotonic() + 10
        while "Bench.VSF" not in page.js("return document.getElementById('save-list').textContent"):
            if time.monotonic() > deadline:
                raise RuntimeError("the save was not taken in")
            time.sleep(0.05)
        page.click("saves-button")
        to_lobby(page, loaded=True)
        page.line("2")
        page.wait_for(r"SecPad 110-A4")
        walks.keypad_to_door_game(page, page.keys, lambda: page.keys("x"), KEYPAD_CODE)
        starting = frame_period(page, FRAMES)
        page.keys("+" * PLUS_PRESSES)
        time.sleep(0.5)
        faster = frame_period(page, FRAMES)
        page.keys("q")
        return starting, faster
    finally:
        page.close()
        server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=os.path.join(HERE, "..", "build-web", "web"))
    parser.add_argument("--native-ms", type=float, help="the native door game's frame period at the starting speed")
    parser.add_argument("--native-faster-ms", type=float, help="the same after five '+'")
    args = parser.parse_args()
    web_dir = os.path.abspath(args.web)
    web_page.use_build_of(web_dir)
    lacking = web_page.missing_tools()
    if lacking:
        sys.exit("web_bench: needs %s" % lacking)
    if not os.path.exists(os.path.join(web_dir, "index.html")):
        sys.exit("web_bench: no page in %s (emcmake cmake -S . -B build-web && cmake --build build-web)" % web_dir)
    rows = []

    # The first visits: bytes (until the worker has kept the page) and the
    # time to the first screen.
    # The first one is followed by a later visit, which the worker serves:
    # what it adds for offline play (the other language) is counted apart.
    firsts = []
    sent = later = None
    for _ in range(3):
        server = CountingServer(web_dir)
        page = web_page.Page(server.url)
        try:
            firsts.append(first_screen(page))
            if not wait_kept(page):
                sys.exit("web_bench: the worker never kept the first visit's files")
            time.sleep(0.3)
            if sent is None:
                sent = {name: list(sizes) for name, sizes in server.sent.items()}
                page.driver.refresh()
                first_screen(page)
                if not wait_kept(page, languages=page.js("return window.vorkaPage.words.LANGUAGES")):
                    sys.exit("web_bench: the later visit never kept every language")
                time.sleep(0.3)
                later = {name: sizes[len(sent.get(name, [])):] for name, sizes in server.sent.items()}
                later = {name: sizes for name, sizes in later.items() if sizes}
        finally:
            page.close()
            server.close()
    def size(name, suffix=""):
        path = os.path.join(web_dir, name + suffix)
        if suffix and not os.path.exists(path):
            return None
        return os.path.getsize(path)

    def totals(sent):
        raw = sum(size(name) * len(sizes) for name, sizes in sent.items())
        gzipped = sum((size(name, ".gz") or size(name)) * len(sizes) for name, sizes in sent.items())
        brotli = sum((size(name, ".br") or size(name, ".gz") or size(name)) * len(sizes) for name, sizes in sent.items())
        on_the_wire = sum(sum(sizes) for sizes in sent.values())
        return raw, gzipped, brotli, on_the_wire

    raw, gzipped, brotli, on_the_wire = totals(sent)
    twice = sorted(name for name, sizes in sent.items() if len(sizes) > 1)
    mark = lambda ok: "" if ok else "  (OVER THE GOAL)"  # noqa: E731
    rows.append(("web page, first visit, all files (%d)" % len(sent),
                 "%.1f kB, %.1f kB gzip, %.1f kB brotli, %.1f kB sent%s; goal < %.0f kB gzip, nothing twice%s"
                 % (raw / 1000, gzipped / 1000, brotli / 1000, on_the_wire / 1000,
                    "; sent twice: " + ", ".join(twice) if twice else "",
                    FIRST_VISIT_GOAL / 1000, mark(gzipped < FIRST_VISIT_GOAL and not twice))))
    raw, gzipped, brotli, on_the_wire = totals(later)
    rows.append(("web page, a later visit adds for offline play (%d files)" % len(later),
                 "%.1f kB, %.1f kB gzip, %.1f kB brotli, %.1f kB sent: %s"
                 % (raw / 1000, gzipped / 1000, brotli / 1000, on_the_wire / 1000, ", ".join(sorted(later)))))
    for name in ("vorka.wasm", "vorka.js"):
        rows.append(("web page, %s" % name, "%d B, %d B gzip, %s B brotli"
                     % (size(name), size(name, ".gz") or size(name), size(name, ".br") or "-")))
    rows.append(("web page, navigation to the first drawn screen", "%.0f ms best, %.0f ms median of 3; goal < %d ms%s"
                 % (min(firsts), statistics.median(firsts), FIRST_SCREEN_GOAL,
                    mark(statistics.median(firsts) < FIRST_SCREEN_GOAL))))

    # The same over a slow network, the first visit and the next.
    slow_first, slow_next = [], []
    for _ in range(3):
        server = web_page.Server(web_dir)
        page = web_page.Page(server.url, network=SLOW_NETWORK)
        try:
            slow_first.append(first_screen(page))
            wait_kept(page, timeout=60)
            page.driver.refresh()
            slow_next.append(first_screen(page))
        finally:
            page.close()
            server.close()
    rows.append(("web page, first screen at %d ms latency and %d Mbit/s, first visit" % (SLOW_NETWORK[0], SLOW_NETWORK[1] // 1_000_000),
                 "%.0f ms best, %.0f ms median of 3; goal < %d ms%s"
                 % (min(slow_first), statistics.median(slow_first), SLOW_FIRST_SCREEN_GOAL,
                    mark(statistics.median(slow_first) < SLOW_FIRST_SCREEN_GOAL))))
    rows.append(("web page, the same, the next visit (from the worker's cache)",
                 "%.0f ms best, %.0f ms median of 3" % (min(slow_next), statistics.median(slow_next))))

    # Layout shift while loading, as the browser measures it.
    for label, page_args in (("desktop", {}), ("desktop, slow line", {"network": SLOW_NETWORK}),
                             ("phone upright", {"phone": web_page.PORTRAIT}),
                             ("phone on its side", {"phone": web_page.LANDSCAPE}),
                             ("small phone, slow line", {"phone": web_page.SMALL_PORTRAIT, "network": SLOW_NETWORK})):
        server = web_page.Server(web_dir)
        page = web_page.Page(server.url, before_load=web_page.WATCH_SHIFTS, **page_args)
        try:
            first_screen(page)
            time.sleep(1)
            shift = web_page.layout_shift(page)
            rows.append(("web page, layout shift while loading, %s" % label,
                         "%.4f; goal 0%s" % (shift, mark(shift == 0))))
        finally:
            page.close()
            server.close()

    # Phones: the screen's share of what the glass allows.
    for label, phone in PHONES:
        server = web_page.Server(web_dir)
        page = web_page.Page(server.url, phone=phone)
        try:
            page.wait_ready()
            time.sleep(0.3)
            left, top, width, height, ratio = page.canvas_place()
            view_width, view_height = page.js("return [innerWidth, innerHeight]")
            share = 100 * width / min(view_width, view_height * 640 / 400)
            keys = page.js("return document.documentElement.classList.contains('touch')")
            rows.append(("web page on a phone, %s" % label,
                         "screen %.0fx%.0f CSS px (%.0fx%.0f device px), %.0f %% of the %s; touch keys %s; goal 95 %%%s"
                         % (width, height, width * ratio, height * ratio, share,
                            "width" if view_height > view_width else "height",
                            "shown" if keys else "MISSING", mark(share >= 95 and keys))))
        finally:
            page.close()
            server.close()

    # Idle at the lobby, and the same browser idle on an empty page.
    def idle(at_lobby):
        server = web_page.Server(web_dir)
        page = web_page.Page(server.url)
        try:
            if at_lobby:
                to_lobby(page)
                wait_kept(page)  # the worker's first work is over
            else:
                page.driver.get("about:blank")
            time.sleep(1)
            pids = browser_processes(page)
            before, begun = cpu_seconds(pids), time.monotonic()
            time.sleep(IDLE_SECONDS)
            return cpu_seconds(pids) - before, time.monotonic() - begun, len(pids)
        finally:
            page.close()
            server.close()

    # The lobby and an empty page in turn, IDLE_ROUNDS times: what the
    # machine does besides moves both, and the median of the differences
    # holds against a round it disturbed.
    shares, blank_shares = [], []
    for _ in range(IDLE_ROUNDS):
        used, spent, processes = idle(True)
        blank, blank_spent, _ = idle(False)
        shares.append(100 * used / spent)
        blank_shares.append(100 * blank / blank_spent)
    over = statistics.median(a - b for a, b in zip(shares, blank_shares))
    rows.append(("web page, browser CPU at the lobby prompt, %d s, less an empty page's, median of %d"
                 % (IDLE_SECONDS, IDLE_ROUNDS),
                 "%+.2f %% of a core (the lobby %s %%, %d processes; an empty page %s %%); goal < 0.5 %%%s"
                 % (over, " ".join("%.2f" % v for v in shares), processes,
                    " ".join("%.2f" % v for v in blank_shares), mark(over < 0.5))))

    starting, faster = door_game(web_dir)
    for label, period, native in (("starting speed", starting, args.native_ms),
                                  ("after five \"+\"", faster, args.native_faster_ms)):
        value = "%.2f ms a frame" % period
        if native:
            off = 100 * (period - native) / native
            value += " (native %.2f ms, %+.1f %%); goal within %d %%%s" % (native, off, PACE_GOAL,
                                                                          mark(abs(off) <= PACE_GOAL))
        rows.append(("web page, door game frame period, " + label, value))

    for name, value in rows:
        print("%s: %s" % (name, value))


if __name__ == "__main__":
    main()
