#!/usr/bin/env python3
"""What a recording, a replay and a transcript may touch, with the real
binary: a replay writes only inside its own folder, whatever the recording
says; no file option opens a named pipe, a device or a linked save; a full
disk is told and ends with status 74; a replay stopped by a signal leaves no
folder behind; one file given to two options is refused."""
import hashlib
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402

BINARY = ""
SAVE_AND_QUIT = "Matti\n\n\n9\n2\n\n9\n3\n"


def fnv(data):
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def resealed(lines):
    """The lines with a right end line for them."""
    head = "".join(line + "\n" for line in lines if not line.startswith("end "))
    end = [line for line in lines if line.startswith("end ")][0].split(" ")
    return head + " ".join(end[:3]) + " %016x\n" % fnv(head.encode())


def snapshot(*folders):
    """Every file under the folders with its digest."""
    files = {}
    for top in folders:
        for folder, _, names in os.walk(top):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.islink(path) or not os.path.isfile(path):
                    files[path] = "not a file"
                    continue
                with open(path, "rb") as f:
                    files[path] = hashlib.sha256(f.read()).hexdigest()
    return files


class ReplayFiles(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix="vorka-e2e-replay-files-")
        # A copied binary with its data and the player's real save beside it.
        self.bin = os.path.join(self.top, "bin")
        os.makedirs(self.bin)
        self.binary = os.path.join(self.bin, "vorka")
        shutil.copy(BINARY, self.binary)
        for name in vorka_tmux.DATA_FILES:
            shutil.copy(os.path.join(os.path.dirname(BINARY), name), self.bin)
        shutil.copytree(os.path.join(os.path.dirname(BINARY), "en"), os.path.join(self.bin, "en"))
        self.home = os.path.join(self.top, "home")
        self.here = os.path.join(self.top, "here")
        self.tmp = os.path.join(self.top, "tmp")
        for folder in (self.home, self.here, self.tmp):
            os.makedirs(folder)
        self.env = dict(os.environ, HOME=self.home, TMPDIR=self.tmp, XDG_DATA_HOME="")
        self.run_game(["--plain", "--mute"], cwd=self.bin, stdin=SAVE_AND_QUIT)
        self.save = os.path.join(self.bin, "Matti.VSF")
        self.assertTrue(os.path.exists(self.save))
        # The game recorded where it saves, beside the binary.
        self.recording = os.path.join(self.here, "game.vrec")
        self.run_game(["--plain", "--mute", "--record", self.recording], cwd=self.bin, stdin=SAVE_AND_QUIT)
        with open(self.save, "r+b") as f:  # played on since: not the recorded save
            f.seek(54)
            f.write(b"\x10\x27")

    def tearDown(self):
        shutil.rmtree(self.top, ignore_errors=True)

    def run_game(self, args, cwd=None, stdin="", status=0, limit=None):
        def limited():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        run = subprocess.run([self.binary] + args, cwd=cwd or self.here, env=self.env, input=stdin,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=60,
                             preexec_fn=limited if limit is not None else None)
        self.assertEqual(run.returncode, status, run.stdout[-2000:] + run.stderr)
        return run

    def run_in(self, lang, args, cwd=None, stdin=""):
        env = dict(self.env, LANG=lang, LANGUAGE="", LC_ALL="", LC_MESSAGES="")
        return subprocess.run([self.binary] + args, cwd=cwd or self.here, env=env, input=stdin, text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)

    def lines(self):
        with open(self.recording) as f:
            return f.read().splitlines()

    def write(self, name, text):
        path = os.path.join(self.here, name)
        with open(path, "w") as f:
            f.write(text)
        return path

    def test_a_replay_writes_only_in_its_own_folder(self):
        # Without its data lines (sealed again, as anyone can) the game would
        # look for its data, and save, beside the binary: refused.
        stripped = self.write("stripped.vrec", resealed(
            [line for line in self.lines() if not line.startswith("data ")]))
        before = snapshot(self.top)
        check = self.run_game(["--replay", self.recording, "--check"])
        self.assertIn("replays as recorded", check.stdout)
        self.run_game(["--plain", "--replay", self.recording])
        for args in (["--check"], ["--plain"], ["--plain", "--replay-dir", os.path.join(self.here, "kept")]):
            run = self.run_game(["--replay", stripped] + args, status=2)
            self.assertIn("does not say which MAIN.DAT", run.stderr)
        self.assertEqual(snapshot(self.top), before)
        self.assertEqual(os.listdir(self.tmp), [])

        # The data in the replay's folder is there to be read only.
        self.run_game(["--replay", self.recording, "--check", "--replay-dir", "kept"])
        self.assertEqual(os.stat(os.path.join(self.here, "kept", "MAIN.DAT")).st_mode & 0o222, 0)

    def test_a_refused_replay_leaves_the_replay_folder_as_it_was(self):
        with open(os.path.join(self.bin, "MAIN.DAT"), "ab") as f:
            f.write(b"\r\n")  # not the data it was recorded with
        empty = os.path.join(self.here, "empty")
        os.makedirs(empty)
        for folder in (empty, os.path.join(self.here, "new")):
            run = self.run_game(["--replay", self.recording, "--check", "--replay-dir", folder], status=2)
            self.assertIn("is not the one the game was recorded with", run.stderr)
        self.assertEqual(os.listdir(empty), [])
        self.assertFalse(os.path.exists(os.path.join(self.here, "new")))

    def test_no_file_option_opens_what_is_no_regular_file(self):
        fifo = os.path.join(self.here, "fifo")
        os.mkfifo(fifo)
        os.makedirs(os.path.join(self.here, "folder"))
        # What stands there is named in the player's language too.
        cases = [
            (["--replay", "fifo", "--check"], "fifo on nimetty putki eikä siis tallenne",
             "fifo is a named pipe, not a recording"),
            (["--replay", "folder", "--check"], "folder on kansio eikä siis tallenne",
             "folder is a folder, not a recording"),
            (["--replay", "/dev/zero", "--check"], "/dev/zero on laite eikä siis tallenne",
             "/dev/zero is a device, not a recording"),
            (["--replay", self.recording, "--check", "--transcript", "fifo"],
             "tekstilokia fifo ei voi kirjoittaa: se on nimetty putki eikä tavallinen tiedosto",
             "fifo: a named pipe, not a regular"),
            (["--replay", self.recording, "--check", "--transcript", "/dev/full"],
             "tekstilokia /dev/full ei voi kirjoittaa: se on laite eikä tavallinen tiedosto", "/dev/full: a device"),
            (["--plain", "--record", "fifo"],
             "fifo on nimetty putki eikä tavallinen tiedosto, joten se ei kelpaa tallenteeksi", "fifo is a named pipe"),
            (["--plain", "--record", "/dev/full"],
             "/dev/full on laite eikä tavallinen tiedosto, joten se ei kelpaa tallenteeksi", "/dev/full is a device"),
            (["--replay", self.recording, "--transcript", self.recording], "osoittavat samaan tiedostoon",
             "name the same file"),
            (["--plain", "--record", "same.txt", "--transcript", "./same.txt"], "osoittavat samaan tiedostoon",
             "name the same file"),
        ]
        for args, fi_says, en_says in cases:
            for lang, says in (("fi_FI.UTF-8", fi_says), ("en_GB.UTF-8", en_says)):
                with self.subTest(args=args, lang=lang):
                    run = self.run_in(lang, args)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn(says, run.stderr)
        # Before a language is known, the Finnish line and the English one after it.
        whole = [
            (["--plain", "--record", "fifo"],
             "vorka: fifo on nimetty putki eikä tavallinen tiedosto, joten se ei kelpaa tallenteeksi "
             "(the recording fifo is a named pipe, not a regular file)\n"),
            (["--replay", self.recording, "--check", "--transcript", "fifo"],
             "vorka: tekstilokia fifo ei voi kirjoittaa: se on nimetty putki eikä tavallinen tiedosto "
             "(cannot write the transcript fifo: a named pipe, not a regular file)\n"),
        ]
        for args, says in whole:
            with self.subTest(args=args, lang="C"):
                run = self.run_in("C", args)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, says)
        self.assertFalse(os.path.exists(os.path.join(self.here, "same.txt")))

    def test_a_refused_recording_is_told_in_the_players_language(self):
        # The reason too, whether the file is missing, is no recording, or
        # names data it does not say; both languages before one is known.
        os.makedirs(os.path.join(self.here, "folder"))
        self.write("bad.vrec", "MZ\x90\n")
        self.write("stripped.vrec", resealed([line for line in self.lines() if not line.startswith("data ")]))
        lead = {"fi": "vorka: tallennetta ei voi toistaa: ", "en": "vorka: the recording cannot be replayed: "}
        not_vorka = {"fi": "bad.vrec, rivi 1: tämä ei ole VORKAn tallenne (se ei ala sanalla VORKA-RECORDING); "
                           "ei toisteta",
                     "en": "bad.vrec, line 1: this is not a VORKA recording (it does not begin with "
                           "VORKA-RECORDING); not replayed"}
        no_data = {"fi": "stripped.vrec: tallenteesta ei käy ilmi, millä tiedostolla MAIN.DAT se tallennettiin, "
                         "joten sitä ei voi tarkistaa; ei toisteta",
                   "en": "stripped.vrec: the recording does not say which MAIN.DAT it was recorded with, so it "
                         "cannot be checked; not replayed"}
        cases = [
            ("fi_FI.UTF-8", ["nope.vrec"], "nope.vrec: tallennetta ei ole"),
            ("en_GB.UTF-8", ["nope.vrec"], "nope.vrec: no such recording"),
            ("fi_FI.UTF-8", ["folder"], "folder on kansio eikä siis tallenne"),
            ("en_GB.UTF-8", ["folder", "--check"], "folder is a folder, not a recording"),
            ("fi_FI.UTF-8", ["bad.vrec", "--check"], not_vorka["fi"]),
            ("en_GB.UTF-8", ["bad.vrec", "--check"], not_vorka["en"]),
            ("fi_FI.UTF-8", ["stripped.vrec", "--check"], no_data["fi"]),
            ("en_GB.UTF-8", ["stripped.vrec"], no_data["en"]),
        ]
        for lang, args, says in cases:
            with self.subTest(lang=lang, args=args):
                env = dict(self.env, LANG=lang, LANGUAGE="", LC_ALL="", LC_MESSAGES="")
                run = subprocess.run([self.binary, "--replay"] + args, cwd=self.here, env=env, text=True,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, lead[lang[:2]] + says + "\n")
        for name, says in (("bad.vrec", not_vorka), ("stripped.vrec", no_data)):
            with self.subTest(lang="C", name=name):
                env = dict(self.env, LANG="C", LANGUAGE="", LC_ALL="", LC_MESSAGES="")
                run = subprocess.run([self.binary, "--replay", name, "--check"], cwd=self.here, env=env,
                                     text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, lead["fi"] + says["fi"] + " (" + lead["en"][len("vorka: "):] +
                                 says["en"] + ")\n")

    def test_the_recorder_carries_no_linked_or_unreadable_save(self):
        secret = os.path.join(self.top, "private.key")
        with open(secret, "w") as f:
            f.write("SECRET KEY\n")
        os.chmod(secret, 0o600)
        os.symlink(secret, os.path.join(self.bin, "Evil.VSF"))
        with open(os.path.join(self.bin, "Huge.VSF"), "wb") as f:
            f.write(b"\0" * (2 << 20))
        evil = os.path.join(".", "Evil.VSF")
        huge = os.path.join(".", "Huge.VSF")
        left_out = {
            "fi_FI.UTF-8": ["vorka: tallenteesta jää pois: " + evil + " on symbolinen linkki eikä tavallinen tiedosto",
                            "vorka: tallenteesta jää pois: tiedostoa " + huge +
                            " ei voi lukea tai se on suurempi kuin 1 MiB"],
            "en_GB.UTF-8": ["vorka: left out of the recording: " + evil + " is a symbolic link",
                            "vorka: left out of the recording: " + huge + " cannot be read or is larger than 1 MiB"],
            "C": ["vorka: tallenteesta jää pois: " + evil + " on symbolinen linkki eikä tavallinen tiedosto "
                  "(left out of the recording: " + evil + " is a symbolic link)",
                  "vorka: tallenteesta jää pois: tiedostoa " + huge + " ei voi lukea tai se on suurempi kuin 1 MiB "
                  "(left out of the recording: " + huge + " cannot be read or is larger than 1 MiB)"],
        }
        for lang, says in left_out.items():
            with self.subTest(lang=lang):
                run = self.run_in(lang, ["--plain", "--mute", "--record", self.recording], cwd=self.bin,
                                  stdin=SAVE_AND_QUIT)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(sorted(line for line in run.stderr.splitlines() if "Evil" in line or "Huge" in line),
                                 sorted(says))
        names = [line.split(" ")[1] for line in self.lines() if line.startswith("file ")]
        self.assertEqual(names, ["Matti.VSF"])

    def test_a_full_disk_is_told_and_ends_with_74(self):
        # The file size limit stands in for a full disk: a write fails half-way.
        run = self.run_game(["--plain", "--mute", "--transcript", "t.txt"], stdin=SAVE_AND_QUIT,
                            cwd=self.bin, status=74, limit=1024)
        self.assertIn("the transcript t.txt could not be written whole: File too large", run.stderr)
        run = self.run_game(["--plain", "--mute", "--record", "r.vrec"], stdin=SAVE_AND_QUIT,
                            cwd=self.bin, status=74, limit=300)
        self.assertIn("the recording r.vrec could not be written whole", run.stderr)
        # Nothing is left of it, nor of an older recording's replacement:
        # the older one stays as it was, and the name takes a recording again.
        old = os.path.join(self.bin, "old.vrec")
        shutil.copy(self.recording, old)
        for name, left in (("r.vrec", None), ("old.vrec", self.digest(old))):
            with self.subTest(name=name):
                self.run_game(["--plain", "--mute", "--record", name], stdin=SAVE_AND_QUIT, cwd=self.bin,
                              status=74, limit=300)
                path = os.path.join(self.bin, name)
                self.assertEqual(self.digest(path) if os.path.exists(path) else None, left)
                self.assertEqual([n for n in os.listdir(self.bin) if n.startswith(".")], [])
                self.run_game(["--plain", "--mute", "--record", name], stdin=SAVE_AND_QUIT, cwd=self.bin)
                self.run_game(["--replay", path, "--check"])
        # The verdict of a check is its point: one that cannot be written is told.
        with open("/dev/full", "w") as full:
            check = subprocess.run([self.binary, "--replay", self.recording, "--check"], cwd=self.here, env=self.env,
                                   stdout=full, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(check.returncode, 74, check.stderr)
        self.assertIn("the check's report could not be written: No space left on device", check.stderr)

    def test_a_replay_stopped_by_a_signal_leaves_no_folder(self):
        stale = os.path.join(self.tmp, "vorka-replay-%d-AbCdEf" % self.dead_pid())
        live = os.path.join(self.tmp, "vorka-replay-%d-AbCdEf" % os.getpid())
        for folder in (stale, live):
            os.makedirs(folder)
        # Every signal from outside that ends a program, not only the three
        # a terminal sends: Ctrl-\\, kill -USR1, a reader that went away.
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGUSR1, signal.SIGPIPE):
            for args in (["--check"], ["--plain", "--replay-speed", "1"]):
                with self.subTest(signal=sig, args=args):
                    game = subprocess.Popen([self.binary, "--replay", self.recording] + args, cwd=self.here,
                                            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
                    folder = self.wait_for_folder(game.pid)
                    if "--check" in args:
                        game.send_signal(signal.SIGSTOP)  # a check is quick: held while the signal comes
                    game.send_signal(sig)
                    game.send_signal(signal.SIGCONT)
                    self.assertEqual(game.wait(timeout=10), -sig)
                    self.assertFalse(os.path.exists(folder))
        self.assertFalse(os.path.exists(stale))
        self.assertTrue(os.path.exists(live))

    def test_a_replay_into_a_pipe_that_closes_leaves_no_folder(self):
        # `vorka --replay X --plain | head -1`: the reader goes after a line.
        game = subprocess.Popen([self.binary, "--replay", self.recording, "--plain", "--replay-speed", "1"],
                                cwd=self.here, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL)
        folder = self.wait_for_folder(game.pid)
        game.stdout.readline()
        game.stdout.close()
        self.assertEqual(game.wait(timeout=10), -signal.SIGPIPE)
        self.assertFalse(os.path.exists(folder))
        self.assertEqual(os.listdir(self.tmp), [])

    def test_a_plain_game_stopped_by_a_signal_leaves_a_whole_recording(self):
        # As the terminal does: the game quits at its next wait with 128 + the
        # signal, the recording gets its end line, and the program then ends
        # by the signal.
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGPIPE):
            with self.subTest(signal=sig):
                recording = os.path.join(self.here, "stopped.vrec")
                game = subprocess.Popen([self.binary, "--plain", "--mute", "--record", recording], cwd=self.bin,
                                        env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
                game.stdin.write(b"Matti\n")
                game.stdin.flush()
                self.read_until(game.stdout, b"[n\xc3\xa4pp\xc3\xa4in] ")
                game.send_signal(sig)
                self.assertEqual(game.wait(timeout=10), -sig)
                game.stdin.close()
                game.stdout.close()
                self.assertEqual(self.lines_of(recording)[-1].split(" ")[:2], ["end", str(128 + sig)])
                check = self.run_game(["--replay", recording, "--check"])
                self.assertIn("replays as recorded", check.stdout)
                self.assertIn("exit status %d" % (128 + sig), check.stdout)
        # The reader goes away for real: the next line written finds no one.
        recording = os.path.join(self.here, "piped.vrec")
        game = subprocess.Popen([self.binary, "--plain", "--mute", "--record", recording], cwd=self.bin,
                                env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.read_until(game.stdout, b":")
        game.stdout.close()
        game.stdin.write(b"Matti\n\n\n")
        game.stdin.close()
        self.assertEqual(game.wait(timeout=10), -signal.SIGPIPE)
        self.assertTrue(self.lines_of(recording)[-1].startswith("end 141 "), self.lines_of(recording)[-1])
        self.run_game(["--replay", recording, "--check"])

    def test_a_relative_or_long_tmpdir_replays(self):
        long_tmp = os.path.join(self.top, "t" * 60, "u" * 60, "v" * 60)
        os.makedirs(long_tmp)
        for tmpdir, cwd in (("tmp", self.top), ("./tmp/", self.top), ("../tmp", self.here), (long_tmp, self.here)):
            with self.subTest(tmpdir=tmpdir):
                env = dict(self.env, TMPDIR=tmpdir)
                for args in (["--check"], ["--plain"]):
                    run = subprocess.run([self.binary, "--replay", self.recording] + args, cwd=cwd, env=env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         text=True, timeout=60)
                    self.assertEqual(run.returncode, 0, run.stdout[-2000:] + run.stderr)
                    self.assertNotIn("vorka-replay-", run.stdout + run.stderr)
                self.assertEqual(os.listdir(self.tmp), [])
                self.assertEqual(os.listdir(long_tmp), [])

    def test_a_recording_or_transcript_never_changes_a_file_under_another_name(self):
        # A hard link: the recording is written anew and renamed over its
        # name, so the other name keeps the older recording; a transcript,
        # appended to in place, is refused.
        for option, status in (("--record", 0), ("--transcript", 2)):
            with self.subTest(option=option):
                name = os.path.join(self.here, "linked" + option)
                other = os.path.join(self.top, "other" + option)
                shutil.copy(self.recording, name)
                os.link(name, other)
                before = self.digest(other)
                run = self.run_game(["--plain", "--mute", "--lang", "en", option, name], cwd=self.bin,
                                    stdin=SAVE_AND_QUIT, status=status)
                self.assertEqual(self.digest(other), before)
                if status:
                    self.assertIn(name + " is also reached by another name (a hard link), so it is not written",
                                  run.stderr)
                else:
                    self.assertNotEqual(self.digest(name), before)
                    self.run_game(["--replay", name, "--check"])

    def test_an_empty_file_takes_a_recording(self):
        # What a recording killed before its first line leaves.
        empty = self.write("empty.vrec", "")
        self.run_game(["--plain", "--mute", "--record", empty], cwd=self.bin, stdin=SAVE_AND_QUIT)
        self.assertIn("replays as recorded", self.run_game(["--replay", empty, "--check"]).stdout)

    def test_a_second_game_recording_into_the_same_file_is_refused(self):
        shared = os.path.join(self.here, "shared.vrec")
        first = subprocess.Popen([self.binary, "--plain", "--mute", "--record", shared], cwd=self.bin, env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.read_until(first.stdout, b":")
        for lang, says in (("fi", " on jo toisen pelin tallennettavana, joten tätä peliä ei tallenneta"),
                           ("en", " is being recorded by another game already, so this game is not recorded")):
            with self.subTest(lang=lang):
                second = self.run_game(["--plain", "--mute", "--lang", lang, "--record", shared], cwd=self.bin,
                                       stdin=SAVE_AND_QUIT, status=2)
                self.assertIn(shared + says, second.stderr)
        first.stdin.write(SAVE_AND_QUIT[len("Matti\n") - 6:].encode())
        first.stdin.close()
        first.stdout.read()
        first.stdout.close()
        self.assertEqual(first.wait(timeout=20), 0)
        lines = self.lines_of(shared)
        self.assertEqual([line for line in lines if line.startswith("end ")], [lines[-1]])
        self.assertIn("replays as recorded", self.run_game(["--replay", shared, "--check"]).stdout)

    def digest(self, path):
        with open(path, "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def lines_of(self, path):
        with open(path) as f:
            return f.read().splitlines()

    def read_until(self, stream, cue):
        seen = b""
        while not seen.endswith(cue):
            byte = stream.read(1)
            if not byte:
                self.fail("the game ended before %r: %r" % (cue, seen[-300:]))
            seen += byte
        return seen

    def dead_pid(self):
        gone = subprocess.Popen(["true"])
        gone.wait()
        return gone.pid

    def wait_for_folder(self, pid):
        prefix = "vorka-replay-%d-" % pid
        for _ in range(20000):
            found = [name for name in os.listdir(self.tmp) if name.startswith(prefix)]
            if found:
                return os.path.join(self.tmp, found[0])
            time.sleep(0.0005)
        self.fail("no replay folder appeared")


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
