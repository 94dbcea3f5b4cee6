#include "city/vantaa.hpp"

#include <iterator>
#include <string>

#include "city/betting.hpp"
#include "city/selling.hpp"
#include "core/death.hpp"
#include "core/game.hpp"
#include "core/game_menu.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/screen_helpers.hpp"
#include "screen/screen_script.hpp"
#include "shop/comic_strip.hpp"

namespace vorka {

namespace {

// --- R-Kioski ---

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

// --- Faunatar, the pet shop ---

// The sign promises better odds than the shopkeeper's boa allows.
constexpr float kFreedAbove = 0.95f;
constexpr int kRatPrice = 40;
constexpr int kTill = 30;

void BuyRat(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.SetColour(15);
    if (state.money >= kRatPrice && state.toyRat == 0) {
        state.toyRat = 1;
        Add(state.money, -kRatPrice);
        console.Write("Saat rotan"_t);
    } else if (state.toyRat == 1) {
        console.Write("Sinulla on jo rotta!"_t);
    } else {
        console.Write("Sinulla ei ole tarpeeksi rahaa!"_t);
    }
    console.WaitKey();
    console.SetColour(7);
}

void FreeAnimals(Game& game) {
    Console& console = game.console;
    console.Randomize(console.TimeOfDay());
    if (console.Rnd() > kFreedAbove) {
        console.WriteLine("Onnistut ja vapautat eläimet!"_t);
        console.WriteLine("Saat kassasta 30mk"_t);
        Add(game.state.money, kTill);
    } else {
        console.WriteLine("Kauppias nappaa sinut ja boa kuristaa sinusta 1 elämän ulos!"_t);
        LoseLife(game);
    }
    console.WaitKey();
}

// One purchase or one rescue attempt per visit.
void PetShop(Game& game) {
    Console& console = game.console;
    console.Clear();
    console.SetColour(15);
    console.WriteLine("Näet hyvinhoidettuja eläimiä ja ikkunassa EVR-logon."_t);
    console.SetColour(3);
    console.WriteLine("Lemmikkieläinkauppa Faunatar"_t);
    WriteMoney(console, game.state.money);
    WideMenuFrame(console, 3);
    console.Locate(5, 1);
    console.WriteLine("1 Osta lelu               40 mk"_t);
    console.WriteLine("2 Vapauta eläimet(19% tod.näk.)"_t);
    console.WriteLine("3 Poistu"_t);
    console.WriteLine();
    const float choice = ReadChoice(console, "Mitä teet"_t);

    if (choice == 1) {
        BuyRat(game);
    } else if (choice == 2) {
        FreeAnimals(game);
    }
}

// --- Ravintola Red Onion ---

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

// --- the street ---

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

}  // namespace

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
