#include "city/red_onion.hpp"

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "core/death.hpp"

namespace vorka {

// One dish per visit, charged whatever the wallet says: the bill comes after
// the meal.
void RedOnion(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    RoomHeader(console, label::Redonion.name, "Ravintola Red Onion"_t, state.money);
    FramedMenu(console, label::Redonionmenu);
    console.WriteLine();
    const float choice = ReadChoice(console, "Mitä otat"_t);

    if (choice == 1) {
        Add(state.money, -20);
        // The soup's magic works once a program run; a loaded game has eaten
        // it already if this run has.
        if (!game.soupEaten) {
            console.WriteLine("Syöt keittoa ja tunnet olosi paremmaksi.(+1 elämä)"_t);
            Add(state.lives, 1);
            game.soupEaten = true;
        } else {
            console.WriteLine("Syöt keittoa, mutta et tunne oloasi paremmaksi"_t);
        }
    } else if (choice == 2) {
        Add(state.money, -85);
        console.WriteLine("Liha oli sitkeää ja pahanmakuista."_t);
    } else if (choice == 3) {
        Add(state.money, -69);
        console.WriteLine("Pippuri polttaa suutasi ja juot 3 lasillista vettä. 3mk/lasi"_t);
    } else if (choice == 4) {
        Add(state.money, -2);
        console.WriteLine("Kaadut maahan syötyäsi ja ruumiistasi mätänee 1 elämä..."_t);
        LoseLife(game);
    }
    console.WaitKey();
}

}  // namespace vorka
