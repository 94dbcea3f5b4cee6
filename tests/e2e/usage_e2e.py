#!/usr/bin/env python3
"""--help and the manual page tell the same story as the program: every
option on the usage line, described in both, and every exit status the
program uses."""
import os
import re
import subprocess
import sys
import unittest

BINARY = ""
MANUAL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "doc", "vorka.6")


def manual_section(text, name):
    match = re.search(rf"^\.SH {name}\n(.*?)(?=^\.SH |\Z)", text, re.S | re.M)
    if not match:
        raise AssertionError(f"the manual has no {name} section")
    # The roff escapes for a minus, as the option names are written.
    return match.group(1).replace("\\-", "-")


class Usage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        run = subprocess.run([BINARY, "--help"], capture_output=True, text=True, timeout=10, stdin=subprocess.DEVNULL)
        cls.help_status = run.returncode
        cls.help = run.stdout
        with open(MANUAL) as f:
            cls.manual = f.read()

    def usage_lines(self, word):
        """The usage block that starts with word: its first line and the
        indented "vorka ..." lines under it."""
        lines = self.help.splitlines()
        start = next(i for i, l in enumerate(lines) if l.startswith(word))
        block = [lines[start]]
        for line in lines[start + 1:]:
            if not line.strip().startswith("vorka"):
                break
            block.append(line)
        return "\n".join(block)

    def usage_options(self):
        return set(re.findall(r"(?<![\w-])(--?[a-z][\w-]*)", self.usage_lines("Usage:")))

    def test_help_is_shown_the_same_for_both_spellings(self):
        self.assertEqual(self.help_status, 0)
        short = subprocess.run([BINARY, "-h"], capture_output=True, text=True, timeout=10, stdin=subprocess.DEVNULL)
        self.assertEqual(short.returncode, 0)
        self.assertEqual(short.stdout, self.help)

    def test_every_option_is_on_the_usage_lines_and_in_the_manual(self):
        usage = self.usage_options()
        self.assertTrue({"-h", "--help", "--version"} <= usage, usage)
        finnish = self.usage_lines("Käyttö:")
        described = set(re.findall(r"^\s+(--?[a-z][\w-]*)", self.help, re.M))
        described |= set(re.findall(r"^\s+-\w, (--[a-z][\w-]*)", self.help, re.M))
        self.assertEqual(described, usage, "the options described in --help are the ones on its usage line")
        synopsis = manual_section(self.manual, "SYNOPSIS")
        options = manual_section(self.manual, "OPTIONS")
        for option in usage:
            with self.subTest(option=option):
                self.assertIn(option, finnish)
                self.assertRegex(synopsis, rf"(?<![\w-]){re.escape(option)}(?![\w-])")
                self.assertRegex(options, rf"(?<![\w-]){re.escape(option)}(?![\w-])")

    def test_an_unknown_option_is_refused_in_two_lines(self):
        # What was wrong, and where the options are: not the whole help.
        env = dict(os.environ, LANG="C.UTF-8", LANGUAGE="", LC_ALL="", LC_MESSAGES="")
        run = subprocess.run([BINARY, "--no-such-option"], capture_output=True, text=True, timeout=10,
                             stdin=subprocess.DEVNULL, env=env)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stderr.splitlines(), [
            "vorka: tuntematon valitsin: --no-such-option (unknown option: --no-such-option)",
            "Ohje: vorka --help (Help: vorka --help)"])
        self.assertEqual(run.stdout, "")
        env["LANG"] = "en_GB.UTF-8"
        run = subprocess.run([BINARY, "--re"], capture_output=True, text=True, timeout=10,
                             stdin=subprocess.DEVNULL, env=env)
        self.assertEqual(run.returncode, 2)
        self.assertEqual(run.stderr.splitlines(), [
            "vorka: --re is ambiguous: --record, --record-data, --replay, --replay-speed, --replay-dir",
            "Help: vorka --help"])

    def test_a_value_may_follow_an_equals_sign(self):
        recordings = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "recordings")
        recording = os.path.join(recordings, sorted(f for f in os.listdir(recordings) if f.endswith(".vrec"))[0])
        run = subprocess.run([BINARY, "--replay=" + recording, "--check"], capture_output=True, text=True,
                             timeout=120, stdin=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertIn("replays as recorded", run.stdout)

    def test_every_exit_status_is_in_the_help_and_the_manual(self):
        statuses = manual_section(self.manual, "EXIT STATUS")
        for status in ("0", "1", "2", "70", "128+N", "130", "129"):
            with self.subTest(status=status):
                self.assertRegex(self.help, rf"(?<![\w+]){re.escape(status)}(?![\w+])")
                self.assertRegex(statuses, rf"(?<![\w+]){re.escape(status)}(?![\w+])")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main()
