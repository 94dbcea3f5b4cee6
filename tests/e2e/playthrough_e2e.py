#!/usr/bin/env python3
"""The whole game in a real terminal, from the name to the explosion.

The run plays as a person would: it reads the screen and reacts to what the
game throws at it (a bus inspector, a safe that is watched, a robbery at the
station, an empty side street, a random quiz question, a keypad code that is
new every game). It gathers the seven bomb parts by the game's own paths and
builds the bomb in the office.

Money: the name "Vorka" gives 300 mk, 4 lives, 3 bus tickets and the orange
slips once; then the run plays under another name. The route spends 40 (rat)
+ 40 (tobacco) + 100 (heroin) + 30 (disks) and leaves the cash box alone, so
the office key found in the cafeteria lasts to the end and there is money
left for a fine or a robbery on the way.
"""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402
from vorka_tmux import fresh_prompt, wait_any  # noqa: E402
from vorka_player import (BUS, CLASS, KIOSK, LOBBY, MYYRMANNI, OFFICE, PET_SHOP,  # noqa: E402
                          SELECTION, SHOP, VANTAA, Player, walk_the_route)

BINARY = ""
QUIZ_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                           *(("en",) if vorka_tmux.LANGUAGE == "en" else ()), "vstra-1-quiz.txt")
NAME = "Pelaaja"


def quiz_answers():
    """Question lines -> answer, from the quiz source of the repository."""
    answers = {}
    lines, answer, inside = [], None, False
    with open(QUIZ_SOURCE, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            if not inside:
                if re.match(r"@[1-4]", line):
                    inside, lines, answer = True, [], None
            elif line.startswith("@V:"):
                answer = line[3:]
            elif line.startswith("@S"):
                answers[tuple(lines)] = answer
                inside = False
            else:
                lines.append(line.rstrip())
    return answers


def money(screen, title):
    """The money line under a location's title."""
    m = re.search(r"(?m)^" + re.escape(title) + r"\n\s*(-?\d+\.\d\d) mk$", screen)
    if not m:
        raise AssertionError(f"no money under {title!r}:\n{screen}")
    return float(m.group(1))


class PlayThrough(unittest.TestCase):
    def setUp(self):
        self.game = vorka_tmux.Session(BINARY, "play")
        self.player = Player(self.game)
        self.go, self.key, self.marker = self.player.go, self.player.key, self.player.marker
        self.answers = quiz_answers()
        self.assertEqual(len(self.answers), 4)

    def tearDown(self):
        self.game.close()

    # --- the route ---------------------------------------------------------------

    def start(self):
        g = self.game
        g.wait_for(r"Anna etu- tai kutsumanimesi:")
        g.line("vorka")
        g.wait_for(r"(?m)^Lisää kamaa annettu!\nAnna etu- tai kutsumanimesi:$")
        shown = self.player.start(NAME)
        self.assertEqual(money(shown, "Olet aulassa. Minne haluat mennä?"), 300.0)

    def technical_class(self):
        self.go("7", fresh_prompt("Mitä otat?"))
        self.go("1", r"(?m)^Nappaat puukon$")
        self.key(LOBBY)
        self.go("7", fresh_prompt("Mitä otat?"))
        self.go("2", fresh_prompt("1 Risti, 2 Latta, 3 Vino<1,2,3>:"))
        self.go("1", r"(?m)^Otat ristipäämeisselin$")
        self.key(LOBBY)
        self.go("7", fresh_prompt("Mitä otat?"))
        self.go("3", r"Tutkit pöytää ja löydät permanenttitussin")
        self.key(LOBBY)

    def gym(self):
        shown = self.go("5", fresh_prompt("Mitä teet?"))
        self.assertIn("Jumppasali", shown)
        self.go("2", fresh_prompt("Haluatko ottaa sulakkeen<k/e>?"))
        self.go("k", fresh_prompt("Kumpi, 10A vai 5A<1 tai 2>?"))
        self.go("1", r"(?m)^POMMINOSA:Sulake$")
        self.key(fresh_prompt("Mitä teet?"))
        # The sheath knife is used up on the plug: the knife menu is gone, so 2
        # (which would pry at the fuses again) is now the way out.
        self.go("2", LOBBY)

    def vantaa(self):
        """The toy rat from the pet shop and the gang's tobacco from the kiosk."""
        self.player.board_the_bus()
        self.go("2", self.marker("VANTAAIMAGE"))
        self.key(VANTAA)
        self.go("1", MYYRMANNI)
        self.go("1", r"Lemmikkieläinkauppa Faunatar[\s\S]*" + PET_SHOP)
        self.go("1", r"(?m)^Saat rotan$")
        shown = self.key(MYYRMANNI)
        self.assertIn("Myyrmanni", shown)
        self.go("0", VANTAA)
        shown = self.go("2", KIOSK)
        before = money(shown, "R-Kioski")
        self.go("1", r"(?m)^Hän antaa sulle tupakka-askin$")
        shown = self.game.wait_for(KIOSK)  # after a second of its own
        self.assertEqual(money(shown, "R-Kioski"), before - 40)
        self.go("0", VANTAA)
        self.go("5", BUS)

    def helsinki(self):
        """Heroin at the station for the psycho's N235 powder, and disks."""
        g = self.game
        self.go("1", self.marker("HELSINKIMAGE"))
        city = r"Helsinki\n[\s\S]*" + MYYRMANNI
        self.key(city)
        before = money(self.player.enter_station(), "Rautatieasema")
        self.go("1", fresh_prompt("Haluatko<k/e>?"))
        self.go("k", fresh_prompt("Käytätkö nyt vai myöhemmin<k/e>?"))
        self.go("e", r"(?m)^Tässä sulle paketti huumetta$")
        shown = self.player.keys_then(2, city)
        self.assertEqual(money(shown, "Helsinki"), before - 100)
        # The side street: the psycho is there on half of the visits.
        for _ in range(30):
            g.line("4")
            which, shown = wait_any(g, [fresh_prompt("Mitä haluut?"), r"Yritä uudelleen jos haluat\(täällä on joku\)\.\.\."])
            if which == 0:
                break
            self.key(city)
            time.sleep(0.5)  # the street is reseeded from the clock
        else:
            self.fail("the side street was empty thirty times")
        self.assertIn("Psykoterroristi", shown)
        self.go("1", r"(?m)^Tässä on sulle kilo N235 ruutia!$")
        self.key(city)
        shown = self.go("1", fresh_prompt("Mitä haluut?"))
        self.assertIn("PC-Superstore (c)", shown)
        self.go("1", r"(?m)^Saat 10 diskettiä$")
        self.key(fresh_prompt("Mitä haluut?"))
        self.go("3", city)
        self.go("6", BUS)
        self.go("4", LOBBY)

    def cafeteria(self):
        shown = self.go("4", fresh_prompt("Mitä teet?"))
        self.assertIn("Ruokala", shown)
        self.go("2", fresh_prompt("Otatko ne<K/E>?"))
        self.go("k", r"(?m)^Otat avaimen ja veitsen\nPOMMINOSA: Veitsi$")
        self.key(LOBBY)

    def gang(self):
        """The right tobacco buys the safe's combination; read it off the screen."""
        self.go("8", fresh_prompt("Mitä haluut?"))
        self.go("2", fresh_prompt("Mitä annat tiedosta?"))
        shown = self.go("2", r"(?m)^sanoo että se on (\d{4})$")
        combination = re.search(r"(?m)^sanoo että se on (\d{4})$", shown).group(1)
        self.key(fresh_prompt("Mitä haluut?"))
        self.go("4", LOBBY)
        return combination

    def informant(self, choice, told):
        """The informant tells a secret after a right answer to a random
        question: the answer is looked up in the quiz source."""
        g = self.game
        self.go("9", fresh_prompt("Vastaus?"))
        shown = g.screen()
        # The question is the quiz file's own text, read as the player sees it:
        # put back into Finnish, "(The bus goes there.)" would read "Dösäri".
        rows = g.english_screen().split("\n")
        bars = [i for i, row in enumerate(rows) if re.match(r"^█{40}$", row)]
        self.assertEqual(len(bars), 2, shown)
        question = tuple(re.sub(r"\s*█$", "", row).rstrip() for row in rows[bars[0] + 1:bars[1]])
        self.assertIn(question, self.answers, shown)
        answer = self.answers[question]
        self.assertNotIn(answer, shown)
        shown = self.go(answer.lower(), fresh_prompt("Mitä haluut tietää?"))
        self.assertIn("Pultsarin tietoja...", shown)
        shown = self.go(choice, told)
        secret = re.search(told, shown).group(1)
        self.key(SHOP)
        return secret

    def shop(self):
        shown = self.go("6", SHOP)
        self.assertIn("Masan ostosparatiisi", shown)
        code = self.informant("1", r"(?m)^No se on tuota\.\.\.([0-9#*]{4})$")
        password = self.informant("2", r"(?m)^Se on niinku se toi\.\.\.(\S{6})$")
        self.go("10", LOBBY)
        return code, password

    def keypad(self, code):
        """The lock card opens the way to the keypad; the informant's code
        lights the Correct lamp."""
        g = self.game
        g.line("2")
        shown = g.wait_for(r"SecPad 110-A4[\s\S]*●")
        time.sleep(0.5)  # keys typed before the pad is ready are thrown away
        for symbol in code:
            g.text(symbol)
            time.sleep(0.15)
        # After the fourth key: Ready goes dark, a second later one lamp lights.
        end = time.monotonic() + 10
        while True:
            rows = g.screen().split("\n")
            heads = [i for i, row in enumerate(rows) if "Error" in row and "Correct" in row]
            if heads:
                head = rows[heads[0]]
                lamps = [m.start() for m in re.finditer("●", rows[heads[0] + 1])]
                if lamps and lamps != [head.index("Ready") + 2]:
                    break
            if time.monotonic() > end:
                self.fail("no lamp lit after the code:\n" + "\n".join(rows))
            time.sleep(0.05)
        correct = head.index("Correct")
        self.assertEqual(len(lamps), 1, rows)
        self.assertTrue(correct <= lamps[0] < correct + len("Correct"), "\n".join(rows))
        return g.wait_for(CLASS)

    def computer(self, password):
        """The school computer: log in, dial the mailbox, download KILLER onto
        the Helsinki disks, run it from drive A."""
        g = self.game
        self.player.start_download(password)
        g.wait_for(r"(?m)^■{10}\]$", timeout=30)
        g.wait_for(SELECTION, timeout=30)
        shown = self.player.list_drive_a()
        self.assertRegex(shown, r"(?m)^KILLER   EXE        11 111  ")
        self.assertRegex(shown, r"(?m)^         0 hakemisto\(a\)       1 446 553 tavua vapaana$")
        self.player.run_killer()

    def computer_class(self, code, password):
        shown = self.keypad(code)
        self.assertIn("ATK-luokka", shown)
        self.go("3", self.marker("SEARCHDESK"))
        self.key(CLASS)
        self.computer(password)
        self.go("2", r"Revit koneesta johdot\n?Saat POMMINOSAN: Johdot")
        self.key(CLASS)
        self.go("1", r"(?m)^Sorry, kone on kaatunut!$")
        self.key(CLASS)
        self.go("5", LOBBY)

    def inventory(self):
        self.go("9", fresh_prompt("Valintasi:"))
        shown = self.go("4", r"VORKA -Logo ")
        for part in ("Ruuvimeisseli    ", "N235 ruutia      ", "Johtoja          ", "Permanenttitussi ",
                     "Veitsi           ", "Sulake           ", "VORKA -Logo      "):
            self.assertRegex(shown, r"(?m)^" + re.escape(part) + r" on$")
        shown = self.key(r"Sinulla on myös:")
        items = re.search(r"Sinulla on myös:([\s\S]*)", shown).group(1).replace("\n", "")
        for item in ("Diskettejä,", "Kortti,", "Henkkarit,", "Avain,", "Bussilippu(ja),"):
            self.assertIn(item, items)
        self.assertNotIn("Heroiinia", items)
        self.assertNotIn("Lelurotta", items)
        self.assertNotIn("Tupakka", items)
        self.key(LOBBY)

    def bomb(self):
        g = self.game
        self.go("3", OFFICE)
        shown = self.go("3", fresh_prompt("Syötä oikea työjärjestys, esim.12345678:"))
        self.assertIn("6 Avaat ruuvimeisselillä kahvinkeittimen", shown)
        self.assertIn("8 Katkaiset kahvinkeittimen johdot veitsellä", shown)
        self.go("68174523", self.marker("EXPLOSION"))
        self.assertIsNone(re.search(self.marker("NOEXPLOSION"), g.screen()))
        g.keys("Space")
        g.wait_for(self.marker("OUTRO"))
        # The closing screen's blue runs through the colours, then is blue
        # again (mid-run only the first step shows the standard blue).
        corner = "╔═"
        seen = set()
        end = time.monotonic() + 20
        while True:
            now = vorka_tmux.foreground_at(g.screen_with_colours(), corner)
            seen.add(now)
            if len(seen) > 16 and now == "38;5;19" or time.monotonic() > end:
                break
            time.sleep(0.05)
        self.assertGreater(len(seen), 16, seen)
        self.assertEqual(now, "38;5;19")  # blue, 0,0,170 -> 0,0,175
        g.keys("Space")
        self.assertEqual(g.wait_exit(), 0)

    def test_from_the_name_to_the_explosion(self):
        walk_the_route(self)
        stty = self.game.stty()
        self.assertRegex(stty, r"(?<!-)\becho\b")
        self.assertRegex(stty, r"(?<!-)\bicanon\b")
        # The ending saves nothing.
        self.assertEqual([f for f in os.listdir(self.game.folder) if f.endswith(".VSF")], [])


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
