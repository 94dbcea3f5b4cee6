#!/usr/bin/env python3
"""The game in the other browser engines, Firefox and WebKit: a name, the
lobby, a save, a reload and the save loaded again; the door game steered
with the arrows; a recording watched by its link and from the disk to its
last screen, its controls, a damaged one refused (the same tests as Chromium's, web_files_test.py,
web_picture_test.py and web_replay_test.py, on the engine's page).

Usage: /usr/bin/python3 web_engines_test.py BUILD-WEB/web firefox|webkit
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_engines  # noqa: E402
import web_files_test  # noqa: E402
import web_page  # noqa: E402
import web_picture_test  # noqa: E402
import web_replay_test  # noqa: E402

ENGINE = ""


class OnTheEngine:
    """Opens the page in ENGINE instead of Chromium."""

    def open_page(self, without=(), prepare=None, url_suffix="", **page_args):
        if page_args:
            self.skipTest("Chromium's own settings: %s" % sorted(page_args))
        self.server = web_page.Server(web_page.WEB_DIR, without)
        self.addCleanup(self.server.close)
        if prepare:
            prepare(self.server.folder)
        self.page = web_engines.open_page(ENGINE, self.server.url + url_suffix)
        self.addCleanup(self.page.close)
        return self.page


class Playing(OnTheEngine, web_files_test.Saves):
    pass


class DoorGame(OnTheEngine, web_picture_test.Picture):
    pass


class Replaying(OnTheEngine, web_replay_test.Replay):
    pass


TESTS = ("Playing.test_a_save_survives_a_reload_and_loads_back",
         "DoorGame.test_the_door_game_is_steered_with_the_arrows",
         "Replaying.test_a_link_plays_the_recording_to_its_last_screen_and_stores_nothing",
         "Replaying.test_a_file_from_the_disk_plays_in_its_own_language",
         "Replaying.test_pause_step_speed_and_back_to_the_start",
         "Replaying.test_a_damaged_recording_is_refused_as_on_the_command_line")


def main():
    global ENGINE
    if len(sys.argv) != 3 or sys.argv[2] not in web_engines.ENGINES:
        sys.exit(__doc__)
    web_page.WEB_DIR, ENGINE = sys.argv[1], sys.argv[2]
    web_page.use_build_of(web_page.WEB_DIR)
    lacking = web_engines.missing_tools(ENGINE)
    if lacking:
        if os.environ.get("VORKA_REQUIRE_BROWSER") == "1":
            sys.exit("FAIL: the %s tests need %s" % (ENGINE, lacking))
        print("the %s tests are skipped: no %s" % (ENGINE, lacking))
        sys.exit(web_page.SKIPPED)
    suite = unittest.defaultTestLoader.loadTestsFromNames(TESTS, sys.modules[__name__])
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
