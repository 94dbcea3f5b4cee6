#include "school/cafeteria.hpp"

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

// The rat sends the kitchen staff running, and what they drop is the
// player's for the taking.
void RatTrick(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.Clear();
    // Once on the floor the rat is gone, whether or not the player grabs.
    state.toyRat = 0;
    ShowSection(console, label::Putratonfloor.name);
    if (UpperAscii(console.ReadText("Otatko ne<K/E>"_t, true)) == console.Text("K"_t)) {
        console.WriteLine("Otat avaimen ja veitsen"_t);
        console.WriteLine("POMMINOSA: Veitsi"_t);
        state.officeKey = 1;
        state.knife = 1;
        console.Beep();
        console.WaitKey();
    }
}

}  // namespace

void Cafeteria(Game& game) {
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Ruokalakuvaus.name, "Ruokala"_t, game.state.money);
        const bool withRat = game.state.toyRat == 1;
        if (withRat) {
            FramedMenu(console, label::Ruokalarottamenu);
        } else {
            FramedMenu(console, label::Ruokalamenu);
        }
        console.WriteLine();
        const float choice = ReadChoice(console, "Mitä teet"_t);

        if (choice == 1) {
            ShowSection(console, label::Ruokalachat.name);
            console.WaitKey();
            continue;
        }
        if (choice == 2 && withRat) RatTrick(game);
        return;
    }
}

}  // namespace vorka
