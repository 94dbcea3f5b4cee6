"""The steps a player takes through the game again and again, and the
prompts of the places on the route: for the play-through and the endings in
a terminal, the same walks by ear, and the recordings alike. The session a
player plays in is anything with line(text), keys(*names), text(text),
wait_for(pattern, timeout) and a folder: a tmux session, or the plain game
on a pipe."""
import re
import time

import vorka_tmux
from vorka_tmux import fresh_prompt, wait_any

LOBBY = fresh_prompt("Minne haluat mennä?")
BUS = fresh_prompt("Minnepäin olet sitten menossa?")
VANTAA = fresh_prompt("Mitä tehdään?")
MYYRMANNI = fresh_prompt("Mihin menet?")  # Helsinki asks the same; the title tells them apart
KIOSK = fresh_prompt("Mitä haluut raggari?")
PET_SHOP = fresh_prompt("Mitä teet?")
SHOP = fresh_prompt("Mitä haluut?")
OFFICE = fresh_prompt("Mitä teet?")
CLASS = fresh_prompt("Mitä teet?")
SELECTION = fresh_prompt("Selection:")


class Player:
    """The steps a player takes again and again, and the answers to the
    game's random events; the ending runs use it too."""

    CAUGHT = ("CAUGTHM", "CAUGTH")

    def __init__(self, session):
        self.game = session

    def marker(self, label):
        return vorka_tmux.section_marker(self.game.folder, label)

    def go(self, choice, expect, timeout=10.0):
        """Types a line and waits for what it leads to."""
        self.game.line(choice)
        return self.game.wait_for(expect, timeout)

    def key(self, expect, timeout=10.0):
        """Presses a key and waits for what it leads to."""
        self.game.keys("Space")
        return self.game.wait_for(expect, timeout)

    def keys_then(self, count, expect, timeout=10.0):
        """Several key waits in a row (each is served in turn)."""
        for _ in range(count - 1):
            self.game.keys("Space")
            time.sleep(0.3)
        return self.key(expect, timeout)

    def start(self, name):
        """From the name prompt to the lobby; returns the lobby screen."""
        g = self.game
        g.wait_for(r"Anna etu- tai kutsumanimesi:")
        g.line(name)
        g.wait_for(r"Updated version 1\.2")
        self.key(re.escape(name) + r", tule välittömästi rehtorin kansliaan, loppu\.")
        return self.key(LOBBY)

    def board_the_bus(self):
        """An inspector who catches the player sends them back to the lobby:
        take the bus again."""
        caught = "|".join(self.marker(label) for label in self.CAUGHT)
        for _ in range(20):
            self.game.line("1")
            which, _ = wait_any(self.game, [BUS, caught])
            if which == 0:
                return
            self.key(LOBBY)
        raise AssertionError("caught at the bus door twenty times in a row")

    def open_safe(self, combination):
        """From the lobby, with the office key: the lock card, the ID papers
        and the orange slips. Someone may be watching the safe (a fine, and
        out of the office): come back and try again."""
        caught = "|".join(self.marker(label) for label in self.CAUGHT)
        for _ in range(20):
            self.go("3", OFFICE)
            self.game.line("1")
            which, _ = wait_any(self.game, [fresh_prompt("Anna yhdistelmä:"), caught])
            if which == 0:
                break
            self.keys_then(2, LOBBY)  # the safe's key wait, then the office's
        else:
            raise AssertionError("caught at the safe twenty times in a row")
        self.go(combination, fresh_prompt("Valitse:"))
        self.go("1", self.marker("GRABTEXT"))
        self.keys_then(2, LOBBY)

    def enter_station(self):
        """From the Helsinki menu to the station's; a robbery may come first."""
        station = fresh_prompt("Minne menet?")
        self.game.line("2")
        which, shown = wait_any(self.game, [station, r"Sinut ryöstettiin! Menetit 10% rahoistasi!"])
        if which == 1 and not re.search(station, shown):
            shown = self.key(station)
        return shown

    def start_download(self, password):
        """From the class menu to the school computer: log in, dial the
        mailbox and start downloading KILLER onto the Helsinki disks."""
        g = self.game
        g.line("1")
        g.wait_for(r"Welcome to the KSDBS[\s\S]*Password:")
        g.text(password)
        g.wait_for(r"Access granted")
        g.wait_for(fresh_prompt("C:\\>"))
        g.line("TERM")
        g.wait_for(r"SuperTerminal v1\.20")
        g.wait_for(SELECTION, timeout=60)  # the modem's scripted connection
        g.line("1")
        g.wait_for(self.marker("FILES"))
        g.keys("m")
        g.wait_for(fresh_prompt("Input filenumber:"))
        g.line("1")
        g.wait_for(SELECTION)
        g.line("2")
        g.wait_for(r"Downloading,please wait\.\.\.")

    def list_drive_a(self, timeout=10.0):
        """With the download done: hang up and list drive A:; returns the
        listing."""
        g = self.game
        g.line("6")
        g.wait_for(r"(?m)^ATH0$")
        g.wait_for(fresh_prompt("C:\\>"), timeout=15)
        g.line("A:")
        g.wait_for(fresh_prompt("A:\\>"))
        g.line("DIR")
        return g.wait_for(r"(?m)tavua vapaana\nA:\\>$", timeout)

    def run_killer(self):
        """KILLER from drive A:, its tune, and back to the class."""
        g = self.game
        g.line("KILLER")
        g.wait_for(r"(?m)^HA HA HA HA HA HA! Killer iski!!!!!!!!!$")
        g.wait_for(r"(?m)^\(Kone on kaatunut ja sähkösuoja samalla!\)$", timeout=120)  # the virus tune
        self.key(CLASS)


def walk_the_route(walk):
    """The play-through from the name to the explosion, room by room, in the
    order the bomb's parts and the codes come: walk has a step for each room
    (start, technical_class, gym, ... bomb) and a Player as walk.player."""
    walk.start()
    walk.technical_class()
    walk.gym()
    walk.vantaa()
    walk.helsinki()
    walk.cafeteria()
    combination = walk.gang()
    walk.player.open_safe(combination)
    code, password = walk.shop()
    walk.computer_class(code, password)
    walk.inventory()
    walk.bomb()
