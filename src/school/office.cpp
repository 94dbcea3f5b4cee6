#include "school/office.hpp"

#include "core/caught.hpp"
#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "school/bomb.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

namespace {

// The safe's combination; the gang boss sells it for the right tobacco.
constexpr std::string_view kCombination = "7402";

// One visit in 25 somebody walks in on the player at the safe.
constexpr float kCaughtBelow = 0.04f;

void Safe(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.Clear();
    console.SetColour(8);

    if (console.Rnd() < kCaughtBelow) {
        Caught(game);
        return;
    }

    ShowSection(console, label::Safe.name);
    // Typed text, not a number: "7402.0" is no combination.
    if (console.ReadText("Anna yhdistelmä:"_t, false) == kCombination) {
        console.Clear();
        FramedMenu(console, label::Kassakaappimenu);
        console.WriteLine();
        if (console.ReadText("Valitse:"_t, false) == "1") {
            ShowSection(console, label::Grabtext.name);
            // Taking them again also swaps a bought wrong card for the real one.
            state.card = 1;
            state.orangeSlips = 1;
            state.idPapers = 1;
            console.WaitKey();
        }
    }
    console.SetColour(7);
}

void EmptyCashBox(Game& game) {
    Console& console = game.console;
    ShowSection(console, label::Grabmoney.name);
    console.Randomize(console.TimeOfDay());
    // Single precision, as the draw itself is.
    const int loot = 300 + static_cast<int>(console.Rnd() * 100.0f);
    Add(game.state.money, loot);
    game.state.cashBoxEmptied = 1;
    // The key stays in the cash box: the next visit needs a new one.
    game.state.officeKey = 0;
}

}  // namespace

void OfficeDoor(Game& game) {
    Console& console = game.console;
    if (game.state.officeKey == 0) {
        console.SetColour(15);
        console.WriteLine("Etsi oven avain!"_t);
        console.SetColour(7);
        console.WaitKey();
        return;
    }
    Office(game);
}

void Office(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;

    RoomHeader(console, label::Kansliakuvaus.name, "Kanslia"_t, state.money);
    FramedMenu(console, label::Kansliabombmenu);
    console.WriteLine();
    const float choice = ReadChoice(console, "Mitä teet"_t);

    if (choice == 1) {
        Safe(game);
    } else if (choice == 2) {
        if (state.cashBoxEmptied == 0) {
            EmptyCashBox(game);
        } else {
            console.SetColour(15);
            console.WriteLine("Kassalipas on tyhjä"_t);
        }
    } else if (choice == 3) {
        console.SetColour(15);
        if (BombComplete(state)) {
            BuildBomb(game);
        } else {
            console.WriteLine("Sinulla ei ole kaikkea tarvittavaa"_t);
        }
    }

    // Whatever was tried here stays on screen until a key; only the way out
    // (4 and up) leaves at once.
    if (choice < 4) console.WaitKey();
}

}  // namespace vorka
