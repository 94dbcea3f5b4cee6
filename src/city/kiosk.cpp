#include "city/kiosk.hpp"

#include <iterator>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "core/death.hpp"
#include "shop/comic_strip.hpp"

namespace vorka {

namespace {

struct KioskItem {
    int price;
    Message line;  // what the girl behind the counter says she hands over
};

enum KioskChoice { kTobacco = 1, kCard, kBag, kComic, kLiquor, kCondoms };

const KioskItem kKioskItems[] = {
    {40, "Hän antaa sulle tupakka-askin"_t},
    {50, "Hän antaa sulle kortin"_t},
    {10, "Hän antaa sulle pussin"_t},
    {10, "Hän antaa sulle sarjiksen"_t},
    {100, "Hän antaa sulle viinaa"_t},
    {10, "Hän antaa sulle kortzupakan"_t},
};

void Drink(Game& game) {
    Console& console = game.console;
    console.SetColour(15);
    console.WriteLine("Juot pullon ja näkökenttäsi muuttuu kumman kiemurtelevaksi!"_t);
    console.WriteLine("Hoipertelet ulos ja kaadut katuun.(-1 elämä)"_t);
    LoseLife(game);
    console.SetColour(7);
}

}  // namespace

// Sells until the player asks for something not on the list.
void Kiosk(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    for (;;) {
        RoomHeader(console, label::Kioskiintro.name, "R-Kioski"_cp, state.money);
        FramedMenu(console, label::Rkioski);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mitä haluut raggari"_t);
        console.SetColour(15);

        const auto entry = MenuEntry(choice, std::size(kKioskItems));
        if (!entry) {
            console.WriteLine("Ei sitten!"_t);
            return;
        }

        const int index = static_cast<int>(*entry);
        const KioskItem& item = kKioskItems[*entry];
        if (state.money < item.price) {
            console.WriteLine("Sulla ei oo rahaa"_t);
        } else {
            console.WriteLine(item.line);
            // The comic is read on the spot and paid for once it is read.
            if (index + 1 == kComic) ComicStrip(game);
            Add(state.money, -item.price);
            switch (index + 1) {
            case kTobacco:
                state.tobacco = 1;  // the brand the gang smokes
                break;
            case kCard:
                state.card = -1;  // looks like a door card, opens nothing
                break;
            case kLiquor:
                Drink(game);
                break;
            case kCondoms:
                state.condoms = 2;  // a fresh pack of two, not two more
                break;
            default:
                break;
            }
        }
        console.Sleep(1);
    }
}

}  // namespace vorka
