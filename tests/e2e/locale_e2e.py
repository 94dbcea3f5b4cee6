#!/usr/bin/env python3
"""A game played in a terminal set to fi_FI.UTF-8 looks as it does anywhere:
money with a point, the DOS computer's commands typed in small letters, the
diskette's free bytes; its recording replays screen by screen under C.UTF-8
and tr_TR.UTF-8."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""


def installed(locale):
    shown = subprocess.run(["locale", "-a"], stdout=subprocess.PIPE, text=True).stdout.split()
    return locale.replace("UTF-8", "utf8") in shown or locale in shown


class FinnishLocale(unittest.TestCase):
    def test_a_game_under_fi_FI_looks_and_replays_as_anywhere(self):
        for locale in ("fi_FI.UTF-8", "tr_TR.UTF-8"):
            self.assertTrue(installed(locale), f"{locale} is missing: tools/install-deps.sh test generates it")

        def prepare(folder):
            vorka_tmux.write_save(folder, "Iivari", code="1234", money=234, disks=1, **vorka_tmux.LOCK_CARD_PLAYER)
        g = vorka_tmux.Session(BINARY, "locale", prepare=prepare, args=("--mute", "--record", "game.vrec"),
                               env={"LC_ALL": "fi_FI.UTF-8"})
        try:
            lobby = vorka_tmux.load_game(g, "Iivari")
            self.assertRegex(lobby, r"(?m)^ 234\.00 mk$")
            self.assertNotRegex(lobby, r"\d,\d\d mk")
            g.line("2")
            g.wait_for(r"SecPad 110-A4")
            g.text("1234")
            g.wait_for(r"Mitä teet\?", timeout=15)
            g.line("1")
            g.wait_for(r"Password:")
            g.text("kt4815")
            g.wait_for(vorka_tmux.fresh_prompt("C:\\>"))
            g.line("dir")
            g.wait_for(r"TERM\s+BAT")
            g.line("a:")
            g.wait_for(vorka_tmux.fresh_prompt("A:\\>"))
            g.line("dir")
            listing = g.wait_for(r"(?m)tavua vapaana\nA:\\>$")
            self.assertIn("1 457 664 tavua vapaana", listing)
            g.line("c:")
            g.wait_for(vorka_tmux.fresh_prompt("C:\\>"))
            g.line("exit")
            g.wait_for(r"Mitä teet\?", timeout=15)
            g.line("5")
            g.wait_for(r"Minne haluat mennä\?")
            self.assertEqual(vorka_tmux.save_and_quit(g, "Iivari"), 0)
            recording = os.path.join(g.folder, "game.vrec")
            for replayed_in in ("C.UTF-8", "tr_TR.UTF-8"):
                env = dict(os.environ, LC_ALL=replayed_in)
                check = subprocess.run([BINARY, "--replay", recording, "--check"], cwd=g.folder, env=env,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                self.assertEqual(check.returncode, 0, f"under {replayed_in}:\n{check.stdout}")
                self.assertRegex(check.stdout, r"replays as recorded")
        finally:
            g.close()


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
