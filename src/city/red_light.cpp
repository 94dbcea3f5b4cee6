#include "city/red_light.hpp"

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

namespace {

// The street wants more than the visit costs before it lets anyone in.
constexpr int kVisitPrice = 40;

void RedLightStreet(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    RoomHeader(console, label::Redlight.name, "Punaisten lyhtyjen katu"_t, state.money);
    FramedMenu(console, label::Redlight1);
    console.WriteLine();
    // Whatever the answer, short of walking away, the money is gone.
    if (ReadChoice(console, "Kumman otat"_t) == 3) return;

    Add(state.money, -kVisitPrice);
    if (state.condoms > 0) {
        ShowSection(console, label::Sexkortzu.name);
        Add(state.condoms, -1);
    } else {
        ShowSection(console, label::Sex.name);
        CatchInfection(game);
    }
    console.WaitKey();
}

}  // namespace

void RedLightEntry(Game& game) {
    Console& console = game.console;
    if (game.state.idPapers != 1) {
        console.WriteLine("Hanki vähän ikää ensin senkin heittiö(tai henkkarit!)"_t);
        console.Sleep(1);
    } else if (game.state.money > kVisitPrice) {
        RedLightStreet(game);
    } else {
        // No pause: the city menu draws over this at once.
        console.WriteLine("Ei ole tarpeeksi rahaa!"_t);
    }
}

}  // namespace vorka
