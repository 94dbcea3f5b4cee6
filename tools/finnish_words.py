#!/usr/bin/env python3
"""Finds Finnish left in a text that should be English.

    tools/finnish_words.py [--text] [FILE...]      the Finnish words in FILEs (or standard input)
    tools/finnish_words.py --list                  the word list itself

The word list is made of the game's own Finnish texts: every word of the
Finnish sources under data/ (the screen script, the pictures, the quiz),
less the words that are English too or names the English edition keeps
(SHARED below, each with its reason). A word of the checked text that is on
the list is Finnish left behind: it is printed with where it stands, and the
exit status is 1. Letter case is set aside, and a compound is taken apart at
its hyphens (VORKA-jengi is VORKA and jengi).

FILEs are read as data sources (colour codes, label lines, "@1" headers and
"#" comments are no text) unless --text is given; standard input is always
plain text, such as a screen a test has captured. From Python:

    import finnish_words
    finnish_words.finnish_in("Paina mitä tahansa näppäintä")  # [(1, 'Paina'), ...]

The program's own texts can join the list: --finnish FILE adds the words of
a further Finnish text (a message catalogue, say). reader_words() gives the
marks and key names the plain lines and the transcript say in each language
([kuva] and [picture], <ylös> and <up> ...), read from their sources, so that
a check can put their Finnish side on the list too.
"""

import argparse
import glob
import os
import re
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The Finnish sources the list is made of.
FINNISH_SOURCES = sorted(glob.glob(os.path.join(TOP, "data", "main", "*.txt"))) + [
    os.path.join(TOP, "data", "vstra-1-pictures.txt"),
    os.path.join(TOP, "data", "vstra-1-quiz.txt"),
]

# Words of the Finnish texts that an English text may hold: (word, why).
SHARED = {
    # Names the English edition keeps: places, shops, the gang, people, brands.
    "vorka": "the gang", "vantaa": "place", "helsinki": "place", "hki": "Helsinki on a road sign",
    "myyrmanni": "shopping centre", "suvela": "place", "tampere": "place", "kehä": "Ring III, a road sign",
    "iii": "Ring III", "stockmann": "department store", "faunatar": "pet shop", "pelikaani": "gaming hall",
    "kioski": "R-Kioski, the kiosk chain", "silja": "ferry line", "kalevala": "the epic, a quiz answer",
    "lempi": "name", "lyhtynen": "name", "rauha": "name", "ruusunen": "name", "pete": "name",
    "viljo": "comic hero", "vilperi": "comic hero",
    "avgående": "Swedish, on the departure board", "markka": "the money", "mk": "markka",
    # English, and the English of the computer, already in the Finnish texts.
    "red": "English", "onion": "English", "hamburger": "English", "heaven": "English",
    "welcome": "English", "to": "English", "the": "English", "password": "English", "files": "English",
    "download": "English", "goodbye": "English", "comment": "English", "rulez": "English slang",
    "pc": "English", "superstore": "English", "cd": "English", "rom": "English", "kilo": "English too",
    "logo": "English too", "iv": "a numeral", "killer": "program", "diskkiller": "program",
    "ice": "door game", "süpërböärd": "mailbox", "döörs": "mailbox", "ksdbs": "mailbox",
    "tdos": "DOS", "sterm": "program", "term": "program", "system": "DOS", "command": "DOS",
    "com": "DOS", "autoexec": "DOS", "bat": "DOS", "himem": "DOS", "sys": "DOS", "country": "DOS",
    "keyboard": "DOS", "cfg": "DOS", "dat": "DOS", "exe": "DOS", "txt": "DOS", "zip": "DOS",
    "dir": "DOS", "xms": "DOS", "format": "DOS", "mem": "DOS", "exit": "DOS",
    # Sounds that read the same in English.
    "krrzzt": "sound", "kaboom": "sound", "zzz": "sound", "zzzapp": "sound", "pfft": "sound",
    "psst": "sound", "heh": "sound", "aaargh": "sound",
    # Finnish words that are English words too.
    "on": "English too", "no": "English too",
}

# Where the plain lines keep the words a reader hears that are no screen
# text: the marks (kFinnish and kEnglish) and the keys' names (a row each,
# the key, its Finnish name, its English name, then any other language's).
READER_MARKS = os.path.join(TOP, "src", "devices", "lines", "reader_words.cpp")
READER_KEYS = os.path.join(TOP, "src", "devices", "lines", "plain_keys.cpp")

COLOUR = re.compile(r"@X[0-9A-Fa-f]{0,2}")
# A word: letters and digits, joined by a hyphen, a colon or an apostrophe.
WORD = re.compile(r"[0-9A-Za-zÀ-ÖØ-öø-ÿ]+(?:[-:'][0-9A-Za-zÀ-ÖØ-öø-ÿ]+)*")


def source_lines(text):
    """(line number, text) of the lines a player reads in a data source."""
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith(("@LBL:", "@EOF", "#")) or re.fullmatch(r"@[1-9S].*", line):
            continue
        if line.startswith("@V:"):
            line = line[3:]
        yield number, COLOUR.sub("", line)


def text_lines(text):
    return enumerate(text.split("\n"), 1)


def words(line):
    """The words of a line as the list keeps them: a compound is taken apart
    at its hyphens, colons and apostrophes; single letters and whatever has
    a digit in it (640K, 1F3A, 8C) are no words."""
    for token in WORD.findall(line):
        for part in re.split(r"[-:']", token):
            if len(part) > 1 and not any(ch.isdigit() for ch in part):
                yield part


def word_list(extra_sources=()):
    found = set()
    for path in list(FINNISH_SOURCES) + list(extra_sources):
        with open(path, encoding="utf-8") as f:
            for _, line in source_lines(f.read()):
                found.update(w.lower() for w in words(line))
    return found - set(SHARED)


def reader_words():
    """[(Finnish, English)] of the plain lines' own marks and key names."""
    with open(READER_MARKS, encoding="utf-8") as f:
        marks = f.read()
    sides = {}
    for name in ("kFinnish", "kEnglish"):
        block = re.search(name + r"\{(.*?)\};", marks, re.S)
        sides[name] = dict(re.findall(r'\.(\w+) = "([^"]*)"', block.group(1))) if block else {}
    pairs = [(fi, sides["kEnglish"].get(field, "")) for field, fi in sides["kFinnish"].items()]
    with open(READER_KEYS, encoding="utf-8") as f:
        keys = re.findall(r'\{(?:kKey\w+|"[^"]*"), \{"(<[^"]*)", "(<[^"]*)"(?:, "[^"]*")*\}\}', f.read())
    if not all(sides.values()) or not keys:
        # A check that found no words to look for would pass on anything.
        raise ValueError("the marks or the key names are no longer where reader_words() reads them")
    return pairs + keys


_LIST = None


def finnish_in(text, plain=True, extra_sources=()):
    """[(line number, word)] of the Finnish words in the text, in order."""
    global _LIST
    finnish = word_list(extra_sources) if extra_sources else (_LIST or word_list())
    if not extra_sources:
        _LIST = finnish
    lines = text_lines(text) if plain else source_lines(text)
    return [(number, w) for number, line in lines for w in words(line) if w.lower() in finnish]


def main():
    parser = argparse.ArgumentParser(description="Finnish words left in a text that should be English.")
    parser.add_argument("--list", action="store_true", help="print the word list and stop")
    parser.add_argument("--text", action="store_true", help="read FILEs as plain text, not as data sources")
    parser.add_argument("--finnish", action="append", default=[], metavar="FILE",
                        help="a further Finnish text whose words join the list")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()

    if args.list:
        print("\n".join(sorted(word_list(args.finnish))))
        return 0
    found = 0
    inputs = [(p, None) for p in args.files] or [("-", sys.stdin.read())]
    for path, text in inputs:
        if text is None:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        plain = args.text or path == "-"
        for number, word in finnish_in(text, plain, args.finnish):
            print(f"{path}:{number}: {word}")
            found += 1
    if found:
        print(f"finnish_words: {found} Finnish word(s)", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
