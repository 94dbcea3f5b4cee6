/*
 * Shows the city picture once, then loops over a menu that calls one place at a time. When a place
 * returns, the header is drawn again with the money as that visit left it. Only 5 leads back to
 * the caller; an unlisted number just asks again.
 */
#include "city/vantaa.hpp"

#include "city/kiosk.hpp"
#include "city/myyrmanni.hpp"
#include "city/red_light.hpp"
#include "core/game.hpp"
#include "core/game_menu.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"

namespace vorka {

void Vantaa(Game& game) {
    Console& console = game.console;
    console.Clear();
    ShowSection(console, label::Vantaaimage.name);
    console.WaitKey();

    for (;;) {
        RoomHeader(console, label::Vantaaintro.name, "Vantaa"_cp, game.state.money);
        FramedMenu(console, label::Vantaamenu);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mitä tehdään"_t);
        // The red-light door writes its refusal without clearing the screen, so the menu has to go
        // first.
        console.Clear();

        if (choice == 1) {
            Myyrmanni(game);
        } else if (choice == 2) {
            Kiosk(game);
        } else if (choice == 3) {
            RedLightEntry(game);
        } else if (choice == 4) {
            ShowInventory(game);
        } else if (choice == 5) {
            return;
        }
    }
}

}  // namespace vorka
