#include "city/bus.hpp"

#include <iterator>

#include "city/helsinki.hpp"
#include "city/vantaa.hpp"
#include "core/caught.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {

// The inspector gets on at one stop in 25; with the orange slips, which pass
// for tickets at a glance, at one in 33. Single precision, like the draw.
constexpr float kCaughtAbove = 0.96f;
constexpr float kCaughtAboveWithSlips = 0.97f;
constexpr int kFare = 5;

// Once each time the player walks out to the stop; true when caught.
bool CaughtBoarding(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.Clear();
    console.Randomize(console.TimeOfDay());
    const float threshold = state.orangeSlips > 0 ? kCaughtAboveWithSlips : kCaughtAbove;
    if (!(console.Rnd() > threshold)) return false;

    Caught(game);
    return true;
}

// A ticket while there are any, else five marks whether the player has them
// or not: the driver lets nobody walk.
void PayFare(GameState& state) {
    if (state.busTickets != 0) {
        Add(state.busTickets, -1);
    } else {
        Add(state.money, -kFare);
    }
}

// Nobody gets off in Suvela; the view from the window is enough.
void LookAtSuvela(Game& game) {
    ShowSection(game.console, label::Suvela.name);
    game.console.WaitKey();
}

// The bus menu, in the order of its lines: where each number leads. The two
// cities come first and cost the fare; the line after the stops is the way
// back to the lobby.
using Stop = void (*)(Game&);
constexpr Stop kStops[] = {Helsinki, Vantaa, LookAtSuvela};
constexpr int kPaidStops = 2;

}  // namespace

void BusStop(Game& game) {
    Console& console = game.console;
    if (CaughtBoarding(game)) return;

    for (;;) {
        RoomHeader(console, label::Busintro.name, "Dösäri"_t, game.state.money);
        FramedMenu(console, label::Busmenu);
        console.WriteLine();
        const float choice = ReadChoice(console, "Minnepäin olet sitten menossa"_t);

        // The fare goes first, for anything between the two city stops too:
        // 1.5 pays and goes nowhere.
        if (choice > 0 && choice < kPaidStops + 1) PayFare(game.state);

        if (const auto stop = MenuEntry(choice, std::size(kStops))) {
            CallWaiting(kStops[*stop], game);
        } else if (choice == static_cast<float>(std::size(kStops) + 1)) {
            return;
        }
    }
}

}  // namespace vorka
