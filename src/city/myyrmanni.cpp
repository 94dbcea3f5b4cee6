#include "city/myyrmanni.hpp"

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "city/betting.hpp"
#include "city/pet_shop.hpp"
#include "city/red_onion.hpp"
#include "city/selling.hpp"

namespace vorka {

// The pet shop and the restaurant send the player back inside; selling,
// the betting hall and anything else end the visit out on the street.
void Myyrmanni(Game& game) {
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Myyrmanni.name, "Myyrmanni"_cp, game.state.money);
        FramedMenu(console, label::Myyrmanni1);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mihin menet"_t);

        if (choice == 1) {
            PetShop(game);
        } else if (choice == 3) {
            RedOnion(game);
        } else {
            if (choice == 2) {
                SellItems(game);
            } else if (choice == 4) {
                BettingHall(game);
            }
            return;
        }
    }
}

}  // namespace vorka
