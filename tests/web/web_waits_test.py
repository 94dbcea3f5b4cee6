"""The recorded games replayed on the web page at their own pace, where each
wait of the game is a real one: out to the browser and back. Every call on
the way to a wait (a room through its table, the death countdown striking,
the device's wait through its wrappers, a save waiting for the browser's
storage, the game's end) must be built to wait on the page, or the game goes
astray there and the replay finds a difference.

Run as: /usr/bin/python3 web_waits_test.py build-web/web
"""

import os
import re
import unittest

import web_page
import web_replay_test as replays

# Every scene of the game, the death countdown's strike (35 s into its game),
# the lives and the lottery's; the door game's frames are played live by
# web_play_test.py, and wait the same way.
RECORDINGS = ["playthrough.vrec", "death_infection.vrec", "death_heroin.vrec",
              "death_last_life.vrec", "lottery_empty_answer.vrec"]


class Waits(web_page.PageTest, unittest.TestCase):
    state = replays.Replay.state
    wait_state = replays.Replay.wait_state
    wait_shown = replays.Replay.wait_shown

    def test_each_recorded_game_replays_at_its_own_pace_without_a_difference(self):
        for name in RECORDINGS:
            with self.subTest(name):
                path = os.path.join(replays.RECORDINGS, name)
                status, said, _ = replays.check(path)
                self.assertEqual(status, 0, said)
                p = self.open_page(prepare=replays.with_recordings(name), url_suffix="?replay=" + name)
                p.wait_ready()
                self.wait_shown()
                self.assertEqual(self.state()["speed"], 1, "the replay is not at the recording's pace")
                # The page calls it the end of the recording only when no
                # screen on the way differed from the recorded one.
                p.wait_message(re.escape(replays.OVER["fi"]), timeout=150)
                self.assertFalse(self.state()["shown"])


if __name__ == "__main__":
    web_page.main()
