#include "school/gym.hpp"

#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {

// Somebody's lost lunch money, one search in twenty, once a program run.
constexpr float kMoneyBelow = 0.05f;

void SearchForMoney(Game& game) {
    Console& console = game.console;
    // Drawn on every search, also once the money is gone, so the sequence of
    // draws does not depend on the flag.
    const float draw = console.Rnd();
    if (draw < kMoneyBelow && !game.gymMoneyFound) {
        ShowSection(console, label::Gotmoney.name);
        console.Randomize(console.TimeOfDay());
        // 10 to 100 mk, in single precision like the draw; the largest draw
        // below 1 still stays under 101.
        const int found = static_cast<int>(10.0f + 91.0f * console.Rnd());
        Add(game.state.money, found);
        game.gymMoneyFound = true;
    } else {
        ShowSection(console, label::Nomoneyongym.name);
    }
    console.Sleep(1);
}

void TakeFuse(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    ShowSection(console, label::Strafeknifeonplug.name);
    if (UpperAscii(console.ReadText("Haluatko ottaa sulakkeen<k/e>"_t, true)) == console.Text("K"_t)) {
        const float which = ReadChoice(console, "Kumpi, 10A vai 5A<1 tai 2>"_t);
        if (which == 1) {
            state.fuse10A = 1;
            state.fuse5A = 0;
            // The 10 A fuse sits tight: prying it out uses the knife up.
            state.sheathKnife = -1;
        } else {
            state.fuse5A = 1;
        }
        console.Beep();
        console.WriteLine("POMMINOSA:Sulake"_t);
    }
    console.WaitKey();
}

}  // namespace

void Gym(Game& game) {
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Gymintro.name, "Jumppasali"_t, game.state.money);
        const bool withKnife = game.state.sheathKnife == 1;
        if (withKnife) {
            FramedMenu(console, label::Gymknifemenu);
        } else {
            FramedMenu(console, label::Gymmenu);
        }
        console.WriteLine();
        const std::string typed = console.ReadText("Mitä teet"_t, true);
        console.SetColour(15);
        const float choice = static_cast<float>(NumberValue(typed));

        if (choice == 1) {
            SearchForMoney(game);
        } else if (withKnife && choice == 2) {
            TakeFuse(game);
        } else if (choice == (withKnife ? 3 : 2)) {
            return;
        }
    }
}

}  // namespace vorka
