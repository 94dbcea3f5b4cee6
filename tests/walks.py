"""Walks through the game that the recordings, the web tests and the
benchmarks take alike, for any player that has line(text) and
wait_for(pattern, timeout) (a tmux session or the web page). What the two
type differently comes in as functions: typed(text) types text without
Enter, press() presses one key.
"""
import time

LOGIN = "KT4815"  # the school computer's password


def name_to_lobby(player, name, press, loaded=False):
    """From the name prompt to the lobby; `loaded` when a save of the name is
    there. Returns the lobby's screen."""
    player.wait_for(r"Anna etu- tai kutsumanimesi:")
    player.line(name)
    if loaded:
        player.wait_for(r"Peli avattu")
        press()
    player.wait_for(r"Updated version 1\.2")
    press()
    player.wait_for(r"tule välittömästi rehtorin kansliaan")
    press()
    return player.wait_for(r"Minne haluat mennä\?")


def keypad_to_door_game(player, typed, press, code, login=LOGIN):
    """From the keypad's screen, for a player who holds the lock card and
    knows its code, through the login, the modem and the door menu into the
    door game, until its clock runs."""
    time.sleep(0.5)  # the pad throws away what is typed before it is drawn
    typed(code)
    player.wait_for(r"Mitä teet\?", timeout=15)
    player.line("1")
    player.wait_for(r"Password:")
    typed(login)
    player.wait_for(r"C:\\>", timeout=10)
    player.line("term")
    player.wait_for(r"Selection:", timeout=60)
    player.line("3")
    player.wait_for(r"Enter DOOR number", timeout=10)
    player.line("1")
    player.wait_for(r"näppäimet peliin", timeout=20)  # the key help after the calibration
    press()
    return player.wait_for(r"Aika:\s+\d+", timeout=20)
