#!/usr/bin/python3
"""Lists the words of the game's texts that the Finnish spell checker does
not know.

    tools/spellcheck.py [--all] [FILE...]

Reads the Finnish UTF-8 sources under data/ (or the files given), drops the colour
codes, the label and end marks and the comment lines, and asks Voikko about
every word. Words the game knows better than the dictionary (its own names,
the slang of its characters, the DOS and mailbox words) are listed below with
the reason they stay; the script prints only the words that are neither known
to Voikko nor listed, each with where it stands, and exits with 1 when there
is one. --all prints the listed words too.

Needs Debian's python3-libvoikko and voikko-fi (the system Python, hence the
first line).
"""

import argparse
import os
import re
import sys

try:
    import libvoikko
except ImportError:  # a Python of its own without Debian's packages
    sys.exit("spellcheck: no libvoikko here; install python3-libvoikko and voikko-fi and run /usr/bin/python3")

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Word (as written, case aside) -> why it stays although Voikko does not know it.
KNOWN = {
    # The game's own names: places, shops, people, programs.
    "vorka": "name", "vorka-jengi": "name", "vorka-jengin": "name", "vorka-logo": "name",
    "vorka-logon": "name", "faunatar": "name", "faunattaren": "name", "red": "name",
    "onion": "name", "onionissa": "name", "hamburger": "name", "heaven": "name",
    "pc-superstore": "name", "r-kioski": "name", "r-kioskin": "name", "lyhtynen": "name",
    "vilperi": "name", "pete": "name", "iltis": "name", "süpërböärd": "name", "döörs": "name",
    "ice": "name", "diskkiller": "name", "killer": "name", "ksdbs": "name", "tdos": "name",
    "sterm": "name", "term": "name", "puhluet": "name", "lueminut": "name", "kayttaja": "name",
    # What the narrator and the characters say: spoken Finnish and slang of the time.
    "sä": "slang", "mä": "slang", "sulle": "slang", "sulla": "slang", "mulla": "slang",
    "oon": "slang", "ollu": "slang", "haluut": "slang", "tiesitsä": "slang", "kiipes": "slang",
    "ku": "slang", "näkösiä": "slang", "kakskymppiä": "slang",
    "kaa": "slang", "moro": "slang", "noh": "slang", "skidi": "slang",
    "nössö": "slang", "rulez": "slang", "dösä": "slang", "dösän": "slang", "kortsut": "slang",
    "kortsuja": "slang", "kortsupakkaus": "slang", "kossupullo": "slang",
    "kossuturisteja": "slang", "jälkkäri": "slang", "pannari": "slang", "henkkareitasi": "slang",
    "portsari": "slang", "sarjis": "slang", "sarjiksia": "slang", "stockan": "slang",
    "iltistä": "slang", "iltiksessä": "slang", "sysopille": "slang", "sörki": "colloquial",
    # Sounds and shouts.
    "krrzzt": "sound", "kaboom": "sound", "kriiik": "sound", "iiiiiiiiiik": "sound",
    "aaargh": "sound", "zzzapp": "sound", "zzz": "sound", "pfft": "sound", "psst": "sound",
    "piiiiiiip": "sound", "heh": "sound", "klik": "sound", "jess": "shout",
    # Abbreviations as the signs and prices write them.
    "mk": "markka", "hki": "Helsinki",
    # The computer's words of the day, as DOS and the mailbox write them.
    "command": "DOS", "com": "DOS", "autoexec": "DOS", "bat": "DOS", "system": "DOS",
    "himem": "DOS", "sys": "DOS", "keyboard": "DOS", "cfg": "DOS", "dat": "DOS", "exe": "DOS",
    "txt": "DOS", "zip": "DOS", "dir": "DOS", "format": "DOS", "xms": "DOS", "mem": "DOS",
    "exit": "DOS",
    "hma-alueelle": "DOS", "welcome": "English", "to": "English", "the": "English",
    "password": "English", "files": "English", "download": "English", "goodbye": "English",
    "comment": "English",
    # What the mailbox's users called its games.
    "doorit": "BBS slang",
    # The station's departure board.
    "avgående": "Swedish",
}

COLOUR = re.compile(r"@X[0-9A-Fa-f]{0,2}")
# A word: letters and digits, joined by a hyphen, a colon or an apostrophe.
WORD = re.compile(r"[0-9A-Za-zÀ-ÖØ-öø-ÿ]+(?:[-:'][0-9A-Za-zÀ-ÖØ-öø-ÿ]+)*")


def sources(paths):
    if paths:
        return paths
    found = []
    for folder, subfolders, names in os.walk(os.path.join(TOP, "data")):
        # The Finnish texts only: each translation has a folder of its own (data/en/).
        subfolders[:] = [d for d in subfolders if d == "main"]
        found += [os.path.join(folder, n) for n in names if n.endswith(".txt") and n != "CMakeLists.txt"]
    return sorted(found)


def shown_lines(path):
    """(line number, text) of the lines a player reads, colour codes dropped."""
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if line.startswith(("@LBL:", "@EOF", "#")) or re.fullmatch(r"@[1-9S].*", line):
                continue
            if line.startswith("@V:"):
                line = line[3:]
            yield number, COLOUR.sub("", line)


def words(line):
    """The words of a line. Numbers, sizes and codes (640K, 1F3A-07C2, H2O)
    are no words; of a compound with a number (386-konetta, TOP1-lista) the
    parts without digits are."""
    for word in WORD.findall(line):
        if not any(ch.isdigit() for ch in word):
            yield word
            continue
        for part in word.split("-"):
            if len(part) > 1 and not any(ch.isdigit() for ch in part):
                yield part


def main():
    parser = argparse.ArgumentParser(description="Unknown words of the game's texts.")
    parser.add_argument("--all", action="store_true", help="list the known names and slang too")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()

    voikko = libvoikko.Voikko("fi")
    unknown = {}  # word -> places
    for path in sources(args.files):
        where = os.path.relpath(path, TOP)
        for number, line in shown_lines(path):
            for word in words(line):
                if voikko.spell(word):
                    continue
                unknown.setdefault(word, []).append(f"{where}:{number}")
    voikko.terminate()

    new = 0
    for word in sorted(unknown, key=str.lower):
        reason = KNOWN.get(word.lower())
        if reason and not args.all:
            continue
        new += reason is None
        places = unknown[word]
        more = f" (+{len(places) - 1})" if len(places) > 1 else ""
        print(f"{word}\t{reason or 'UNKNOWN'}\t{places[0]}{more}")
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
