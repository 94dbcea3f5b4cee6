/*
 * Lets the player through a two-stage door, then repeats a room menu until choice 5. The door is
 * checked once per call, before the loop, so nothing inside asks for the card or code again. What
 * is taken goes into game.state and still counts on the next visit. computerCrashed links two of
 * the choices: while it is 0 the computer can be used and its wires give a shock; after that the
 * computer refuses and the wires come loose.
 */
#include "school/computer_class.hpp"

#include "core/death.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "school/keypad_lock.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "terminal/dos_computer.hpp"

namespace vorka {

namespace {

// The card in the door's slot, then the keypad. True when the player is in.
bool PassDoor(Game& game) {
    Console& console = game.console;
    console.Clear();
    if (game.state.card == 0) {
        console.WriteLine("Hanki kortti!"_t);
        console.Sleep(1);
        return false;
    }
    // The card has three states: 0 is none, below 0 is a wrong one, and only a value above 0 gets
    // as far as the keypad.
    if (game.state.card < 0) {
        console.WriteLine("Väärä kortti! Vain lukkokortti kelpaa!"_t);
        console.Sleep(1);
        return false;
    }
    // The lock returns in text mode, which blanks the screen and homes the cursor, so this message
    // starts on the top row.
    if (KeypadLock(game) != 1) {
        console.WriteLine("Väärä koodi! Etsi se"_t);
        console.WaitKey();
        return false;
    }
    return true;
}

void UseComputer(Game& game) {
    Console& console = game.console;
    if (game.state.computerCrashed == 0) {
        DosComputer(game);
        return;
    }
    console.WriteLine("Sorry, kone on kaatunut!"_t);
    console.WaitKey();
}

// The machine's power runs through its wires until the virus has killed it.
void TearWires(Game& game) {
    Console& console = game.console;
    if (game.state.computerCrashed == 0) {
        console.WriteLine("ZAP! Menetät sähköiskusta yhden elämän!"_t);
        LoseLife(game);
        console.WaitKey();
        return;
    }
    console.WriteLine("Revit koneesta johdot"_t);
    game.state.wires = 1;
    console.WriteLine("Saat POMMINOSAN: Johdot"_t);
    console.Beep();
    console.WaitKey();
}

void SearchDesk(Game& game) {
    Console& console = game.console;
    if (game.state.logo == 1) {
        console.SetColour(15);
        console.WriteLine("Olet tutkinut jo pöydän..."_t);
        console.SetColour(7);
    } else {
        ShowSection(console, label::Searchdesk.name);
        game.state.logo = 1;
        console.Beep();
    }
    console.WaitKey();
}

// Any disks in the pocket, even good ones from Helsinki, and the box stays shut.
void TakeDisks(Game& game) {
    Console& console = game.console;
    if (game.state.disks != 0) {
        console.WriteLine("Sinulla on jo diskettejä"_t);
    } else {
        ShowSection(console, label::Grabdisk.name);
        // Stored as -1 rather than 1. Being non-zero, it also trips the check above, so a second
        // grab changes nothing.
        game.state.disks = -1;
    }
    console.WaitKey();
}

}  // namespace

void ComputerClass(Game& game) {
    if (!PassDoor(game)) return;
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Atkuvaus.name, "ATK-luokka"_t, game.state.money);
        FramedMenu(console, label::Atkmenu);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mitä teet"_t);
        if (choice == 1) {
            UseComputer(game);
        } else if (choice == 2) {
            TearWires(game);
        } else if (choice == 3) {
            SearchDesk(game);
        } else if (choice == 4) {
            TakeDisks(game);
        } else if (choice == 5) {
            // The only exit from the loop; a number that matches no choice just draws the room
            // again.
            return;
        }
    }
}

}  // namespace vorka
