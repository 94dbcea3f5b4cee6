#!/usr/bin/env python3
"""Every other way the program ends, one short run each in a real terminal:
the last life, the heroin used on the spot, the countdown after the red-light
street, the menu's quit, the lottery's ticket 0 and a MAIN.DAT that lacks a
label. Each ends with status 0 and gives the terminal back as it was."""
import os
import re
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vorka_tmux  # noqa: E402
from vorka_tmux import fresh_prompt  # noqa: E402
from playthrough_e2e import money  # noqa: E402
from vorka_player import BUS, LOBBY, MYYRMANNI, SHOP, VANTAA, Player  # noqa: E402

BINARY = ""

BURIAL = (r"(?m:^Kuolit koska {cause}\. Sinut haudattiin lähimpään ojaan\.\n"
          r"Hautajaisiisi osallistuivat pummit, jotka ryöstivät sinut\.\n"
          r"Toivottavasti viihdyit ja opit että kaikkea EI kannata kokeilla\.$)")
NO_LIVES = BURIAL.format(cause="sinulta loppuivat elämät")
INFECTED = BURIAL.format(cause="olit saanut AIDSin")


class Ending(unittest.TestCase):
    prepare = None

    def setUp(self):
        name = "end-" + self._testMethodName.replace("test_", "")[:16]
        self.game = vorka_tmux.Session(BINARY, name, prepare=type(self).prepare)
        self.player = Player(self.game)
        self.go, self.key = self.player.go, self.player.key

    def tearDown(self):
        self.game.close()

    def assert_ended(self, status=0):
        """The status (0 unless told), and the terminal in its ordinary mode again."""
        self.assertEqual(self.game.wait_exit(), status)
        stty = self.game.stty()
        self.assertRegex(stty, r"(?<!-)\becho\b")
        self.assertRegex(stty, r"(?<!-)\bicanon\b")

    def saves(self):
        return sorted(f for f in os.listdir(self.game.folder) if f.endswith(".VSF"))

    def to_vantaa(self):
        self.player.board_the_bus()
        self.go("2", self.player.marker("VANTAAIMAGE"))
        return self.key(VANTAA)


class Endings(Ending):
    def test_the_last_life_lost_to_candy(self):
        self.player.start("Matti")
        shown = self.go("6", SHOP)
        self.assertEqual(money(shown, "Masan ostosparatiisi"), 200)
        # Each bag costs a life (and 9 mk); the third of three lives is the end.
        for left in (191, 182):
            self.go("4", r"(?m:^Maistat karkkeja ja yhtäkkiä kaadut\nja ruumisi kuolee kerran!$)")
            shown = self.key(SHOP)
            self.assertEqual(money(shown, "Masan ostosparatiisi"), left)
        self.go("4", NO_LIVES)
        self.game.keys("Space")
        self.assert_ended()
        self.assertEqual(self.saves(), [])

    def test_heroin_used_on_the_spot(self):
        self.player.start("Matti")
        self.player.board_the_bus()
        self.go("1", self.player.marker("HELSINKIMAGE"))
        self.key(r"Helsinki\n[\s\S]*" + MYYRMANNI)
        self.player.enter_station()
        self.go("1", r"(?m:^Meillä ois hieman hepoa jos kiinnostaa\. Hinta 100mk\nHaluatko<k/e>\?$)")
        self.go("k", fresh_prompt("Käytätkö nyt vai myöhemmin<k/e>?"))
        self.go("k", self.player.marker("HEPOPIIKKI"))
        # With all three lives left the burial still follows at once.
        shown = self.key(NO_LIVES)
        self.assertNotRegex(shown, self.player.marker("HEPOPIIKKI"))
        self.game.keys("Space")
        self.assert_ended()

    def test_the_countdown_after_the_red_light_street(self):
        """The ID papers from the safe let the player in; without a condom the
        infection kills 35 seconds later, also while the game waits for a key."""
        self.player.start("Matti")
        self.to_vantaa()
        self.go("1", MYYRMANNI)
        self.go("1", fresh_prompt("Mitä teet?"))
        self.go("1", r"(?m:^Saat rotan$)")
        self.key(MYYRMANNI)
        self.go("5", VANTAA)
        self.go("5", BUS)
        self.go("4", LOBBY)
        self.go("4", fresh_prompt("Mitä teet?"))
        self.go("2", fresh_prompt("Otatko ne<K/E>?"))
        self.go("k", r"(?m:^POMMINOSA: Veitsi$)")
        self.key(LOBBY)
        self.player.open_safe("7402")
        self.to_vantaa()
        shown = self.go("3", fresh_prompt("Kumman otat?"))
        self.assertIn("Punaisten lyhtyjen katu", shown)
        self.go("1", self.player.marker("SEX"))
        infected = time.monotonic()
        # No key: the game sits in its key wait until the countdown strikes.
        shown = self.game.wait_for(INFECTED, timeout=60)
        waited = time.monotonic() - infected
        self.assertGreater(waited, 33, "the burial came too early")
        self.assertLess(waited, 45, "the burial came too late")
        self.assertNotIn("Mitä tehdään?", shown)
        self.game.keys("Space")
        self.assert_ended()
        self.assertEqual(self.saves(), [])

    def test_the_menu_quits_without_saving(self):
        self.player.start("Matti")
        self.go("7", fresh_prompt("Mitä otat?"))
        self.go("3", r"POMMINOSA:Permanenttitussi")
        self.key(LOBBY)
        shown = self.go("9", fresh_prompt("Valintasi:"))
        self.assertIn("3 = Lopeta", shown)
        self.game.line("3")
        self.assert_ended()
        self.assertEqual(self.saves(), [])
        self.assertRegex(self.game.screen(), r"(?m:^Valintasi:3$)")

    def test_lottery_ticket_zero_ends_the_program(self):
        self.player.start("Matti")
        self.to_vantaa()
        self.go("1", MYYRMANNI)
        shown = self.go("4", fresh_prompt("Mitä pelaat?"))
        before = money(shown, "Pelikaani")
        # One real ticket first: 10 mk, and 30 back on the right number.
        self.go("1", fresh_prompt("Valitse lippu(0, 1-10):"))
        shown = self.go("7", r"(?m:^(Voitit|Et voittanut)$)")
        won = re.search(r"(?m:^(Voitit|Et voittanut)$)", shown).group(1) == "Voitit"
        shown = self.key(fresh_prompt("Mitä pelaat?"))
        self.assertEqual(money(shown, "Pelikaani"), before - 10 + (30 if won else 0))
        self.go("1", fresh_prompt("Valitse lippu(0, 1-10):"))
        self.game.line("0")
        self.assert_ended()
        self.assertEqual(self.saves(), [])
        self.assertRegex(self.game.screen(), r"(?m:^Valitse lippu\(0, 1-10\):0$)")


def without_the_gym(folder):
    vorka_tmux.cut_section(folder, "GYMINTRO")


class MissingLabel(Ending):
    """A MAIN.DAT that lacks the gym's description: the game says so, saves
    and ends the moment the gym is entered."""

    prepare = staticmethod(without_the_gym)

    def test_the_save_is_written_and_the_program_ends(self):
        self.assertNotIn("GYMINTRO", vorka_tmux.main_dat_sections(os.path.join(vorka_tmux.data_folder(self.game.folder), "MAIN.DAT")))
        self.player.start("Matti")
        self.go("7", fresh_prompt("Mitä otat?"))
        self.go("3", r"POMMINOSA:Permanenttitussi")
        self.key(LOBBY)
        self.assertEqual(self.saves(), [])
        if vorka_tmux.LANGUAGE == "en":
            # The English game names the file in English alone, on a line the
            # longer path may break in the middle of a word: the screen is
            # read without its blanks and line breaks.
            english = dict(vorka_tmux.catalogue())
            game_saved = english["Peli tallennettu nimelle "] + "Matti"
            first = english["Vakava virhe tiedostossa, ohjelman suoritus lopetetaan"]
            self.go("5", r"(?m:^" + re.escape(game_saved) + r" *$)")
            squeezed = lambda *texts: re.escape(re.sub(r"\s+", "", "".join(texts)))
            self.assertRegex(re.sub(r"\s+", "", self.game.english_screen()),
                             "^" + squeezed(first, english["Pelisi on tallennettu"], english["Tiedostosta "])
                             + r"\S*MAIN\.DAT" + squeezed(english[" puuttuu nimiö "], "GYMINTRO", game_saved) + "$")
            shown = self.game.screen()
        else:
            # The path of MAIN.DAT is the session's folder's, as long as the
            # machine's TMPDIR makes it: its lines may break anywhere, even
            # inside a word, so they are read without their blanks and breaks.
            first = "Vakava virhe"
            shown = self.go("5", r"(?m:^Peli tallennettu nimelle Matti *$)")
            self.assertRegex(re.sub(r"\s+", "", shown),
                             r"Vakavavirhetiedostossa,ohjelmansuorituslopetetaan"
                             r"Pelisiontallennettu" r"Tiedostosta\S*MAIN\.DATpuuttuunimiöGYMINTRO"
                             r"\(Thefile\S*MAIN\.DATlacksthelabelGYMINTRO\)" r"PelitallennettunimelleMatti$")
            self.assertRegex(shown, r"(?m:^Vakava virhe tiedostossa, ohjelman suoritus lopetetaan *\nPelisi on tallennettu *\n"
                                    r"Tiedostosta )")
        self.assertNotIn("Jumppasali", shown)
        # The two messages blink in bright white.
        coloured = self.game.screen_with_colours()
        line = next(l for l in coloured.split("\n") if first in l)
        self.assertRegex(line, r"\x1b\[(?:[0-9]+;)*5[;m]")
        self.assertEqual(vorka_tmux.foreground_at(coloured, first), "38;5;231")
        # The save is there before the key that ends the program.
        self.assertEqual(self.saves(), ["Matti.VSF"])
        self.game.keys("Space")
        self.assert_ended(status=3)
        save = os.path.join(self.game.folder, "Matti.VSF")
        self.assertEqual(os.path.getsize(save), 64)
        saved = vorka_tmux.read_save(save)
        self.assertEqual(saved["name"], "Matti")
        self.assertEqual(saved["money"], 200)
        self.assertEqual(saved["lives"], 3)
        self.assertEqual(saved["marker"], 1)      # the marker found first
        self.assertEqual(saved["busTickets"], 1)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
