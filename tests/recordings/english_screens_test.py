#!/usr/bin/env python3
"""No Finnish on an English screen: every English recording (en_*.vrec) is
replayed with a transcript, and the transcript, which holds every screen's
text as --plain shows it, is read against the word list of the Finnish
texts: the data sources', the game's own from the message catalogue and
the plain lines' own marks and key names ("[kuva]", "[näppäin]", "<oikea>"),
which an English transcript says in English ("[picture]", "[key]", "<right>").

    python3 tests/recordings/english_screens_test.py build/game/vorka
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import finnish_words  # noqa: E402
import vorka_tmux  # noqa: E402


def finnish_file(path, pairs):
    """The Finnish of (Finnish, English) pairs as a text for the word list,
    less every word their English side uses too (the names, the markka, the
    BBS's English, the Swedish joke, the English of "The VORKA jengi of",
    the keys named alike: <esc>, <home>)."""
    english = {w.lower() for _, en in pairs for w in finnish_words.words(en)}
    with open(path, "w", encoding="utf-8") as out:
        for fi, _ in pairs:
            out.write(" ".join(w for w in finnish_words.words(fi) if w.lower() not in english) + "\n")


# The names the recorded players typed: Finnish names (Ovi, Paras) are the
# players' own, not the game's words. They are all that is left out: the
# marks and the names of the keys pressed are the transcript's own words and
# must be English.
PLAYERS = ("Pelaaja", "Matti", "Ovi", "Paras")


def screens(transcript):
    """The transcript less the players' names."""
    return re.sub(r"\b(?:" + "|".join(PLAYERS) + r")\b", "", transcript)


def main():
    binary = os.path.abspath(sys.argv[1])
    recordings = sorted(glob.glob(os.path.join(HERE, "en_*.vrec")))
    if not recordings:
        print("no English recordings")
        return 1
    folder = tempfile.mkdtemp(prefix="vorka-english-")
    try:
        return check(binary, recordings, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check(binary, recordings, folder):
    catalogue = os.path.join(folder, "catalogue-fi.txt")
    finnish_file(catalogue, vorka_tmux.catalogue())
    reader = os.path.join(folder, "reader-fi.txt")
    finnish_file(reader, finnish_words.reader_words())
    # The check finds the Finnish marks, or it would pass a transcript full of them.
    marks = "[kuva]\n[kuva: VORKA]\n[näppäin] <oikea>\n[piippaus]\n<näppäin 16>\n"
    caught = [w for _, w in finnish_words.finnish_in(screens(marks), extra_sources=[catalogue, reader])]
    if caught != ["kuva", "kuva", "näppäin", "oikea", "piippaus", "näppäin"]:
        print(f"the Finnish marks are not caught: {caught}")
        return 1
    failed = 0
    for recording in recordings:
        transcript = os.path.join(folder, os.path.basename(recording) + ".txt")
        run = subprocess.run([binary, "--replay", recording, "--check", "--transcript", transcript],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if run.returncode != 0:
            print(f"{recording}: the replay failed:\n{run.stdout}")
            failed += 1
            continue
        with open(transcript, encoding="utf-8") as f:
            text = screens(f.read())
        found = finnish_words.finnish_in(text, extra_sources=[catalogue, reader])
        for number, word in found:
            print(f"{os.path.basename(recording)}: transcript line {number}: {word}: "
                  f"{text.split(chr(10))[number - 1].strip()}")
        failed += bool(found)
        print(f"{os.path.basename(recording)}: {len(text.splitlines())} lines, {len(found)} Finnish words")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
