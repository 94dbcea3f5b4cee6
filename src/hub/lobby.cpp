/*
 * Shows the opening screens and then runs the lobby as an endless menu. Both functions draw
 * through the console held in the shared Game and read the player's record from its state. Each
 * lobby pass redraws the screen, reads a number and calls the matching function from a table; when
 * that function returns, the next pass begins.
 */
#include "hub/lobby.hpp"

#include <iterator>

#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "city/bus.hpp"
#include "core/game.hpp"
#include "core/game_menu.hpp"
#include "core/game_state.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "school/cafeteria.hpp"
#include "school/computer_class.hpp"
#include "school/gang.hpp"
#include "school/gym.hpp"
#include "school/office.hpp"
#include "school/technical_class.hpp"
#include "screen/console.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "shop/shop.hpp"

namespace vorka {

void TitleAndIntro(Game& game) {
    Console& console = game.console;
    console.Clear();
    console.SetColour(2);
    console.WriteLine("The VORKA jengi of"_t);
    ShowSection(console, label::Logo1.name);
    ShowSection(console, label::Logo2.name);
    console.Locate(22, 1);
    console.WriteLine("Updated version 1.2");
    // Holds the title until a key comes; without it the clear below would wipe the screen at once.
    console.WaitKey();

    console.Clear();
    console.Write(TrimmedName(game.state));
    console.WriteLine(", tule välittömästi rehtorin kansliaan, loppu."_t);
    ShowSection(console, label::Intro.name);
    console.WaitKey();
}

namespace {

// The lobby's menu, in the order of its lines: where each number leads.
using Room = void (*)(Game&);
// The table's size is also the limit given to MenuEntry, so a new door needs its menu line at the
// same position.
constexpr Room kDoors[] = {
    BusStop, ComputerClass, OfficeDoor, Cafeteria, Gym, Shop, TechnicalClass, Gang, GameMenu,
};

}  // namespace

void LobbyLoop(Game& game) {
    Console& console = game.console;
    for (;;) {
        console.Clear();
        ShowSection(console, label::Aula.name);
        console.SetColour(3);
        console.WriteLine("Olet aulassa. Minne haluat mennä?"_t);
        // Read anew on each pass, so a sum changed behind a door shows on return.
        WriteMoney(console, game.state.money);
        FramedMenu(console, label::Mainscreen);
        console.WriteLine();
        const float choice = ReadChoice(console, "Minne haluat mennä"_t);
        // Any other answer draws the lobby again.
        if (const auto door = MenuEntry(choice, std::size(kDoors))) CallWaiting(kDoors[*door], game);
    }
}

}  // namespace vorka
