/*
 * Runs the city as nested numbered menus: the city loop draws its menu, calls one place function
 * per choice and redraws when that returns. The places report nothing back; what was bought, lost
 * or traded shows only in the shared GameState, and each sale tests the money before taking the
 * price. Places also depend on one another through that record: the packet bought at the station
 * is what the side street takes for powder. LoseLife and GameOver can end the program from inside
 * a place, so the lines after them run only for a living player.
 */
#include "city/helsinki.hpp"

#include <cmath>

#include "core/death.hpp"
#include "core/game.hpp"
#include "core/game_menu.hpp"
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

constexpr int kDiskPrice = 30;
// Added to the count instead of replacing it, so a player holding the broken disk (-1) ends up
// with 9.
constexpr int kDisksPerBox = 10;
constexpr int kCdRomPrice = 200;
constexpr int kHeroinPrice = 100;
constexpr int kBurgerPrice = 10;
constexpr int kBuildOrderPrice = 20;
// One station visit in 25 a pickpocket gets to the wallet.
constexpr float kRobbedBelow = 0.04f;
// The psycho hangs about the side street every other visit.
constexpr float kPsychoBelow = 0.5f;

// The whole answer, upper-cased, has to equal the console's text for "K"; anything else, an empty
// answer included, counts as no.
bool Yes(Console& console, Message prompt) {
    return UpperAscii(console.ReadText(prompt, true)) == console.Text("K"_t);
}

// Nearest whole markka, an exact half going towards 0.
long RoundHalfTowardsZero(float value) {
    // lround alone would take 2.5 to 3, so the fraction is judged by hand and only one strictly
    // above a half moves away from 0: 2.5 gives 2, 2.6 gives 3, -2.5 gives -2.
    const float whole = std::trunc(value);
    if (std::fabs(value - whole) > 0.5f) return std::lround(whole + (value < 0 ? -1.0f : 1.0f));
    return std::lround(whole);
}

void ComputerStore(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    for (;;) {
        RoomHeader(console, label::Pcsskuvaus.name, "PC-Superstore (c)"_cp, state.money);
        FramedMenu(console, label::Pcssmenu);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mitä haluut"_t);
        // The choice is a float compared exactly, so 7 or 1.5 matches no branch and the store is
        // simply drawn again; only 3 leaves.
        if (choice == 1) {
            console.SetColour(15);
            if (state.money >= kDiskPrice) {
                console.WriteLine("Saat 10 diskettiä"_t);
                Add(state.money, -kDiskPrice);
                // The broken disk from the computer class goes into the box too.
                Add(state.disks, kDisksPerBox);
            } else {
                console.WriteLine("Ei tipu luottoa!"_t);
            }
            console.SetColour(7);
            console.WaitKey();
        } else if (choice == 2) {
            console.SetColour(15);
            if (state.money >= kCdRomPrice) {
                // Nothing in the game ever asks for it: the player just wasted 200 mk.
                console.WriteLine("Saat CD-ROM pelin: Osku Oravan Seikkailut"_t);
                Add(state.money, -kCdRomPrice);
            } else {
                console.WriteLine("Hanki rahaa, pummi!"_t);
            }
            console.SetColour(7);
            console.WaitKey();
        } else if (choice == 3) {
            return;
        }
    }
}

void Pusher(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.SetColour(15);
    console.WriteLine("Meillä ois hieman hepoa jos kiinnostaa. Hinta 100mk"_t);
    if (Yes(console, "Haluatko<k/e>"_t)) {
        if (state.money >= kHeroinPrice) {
            Add(state.money, -kHeroinPrice);
            // Already paid for at this point. Only a yes means using it now; any other answer
            // keeps the packet.
            if (Yes(console, "Käytätkö nyt vai myöhemmin<k/e>"_t)) {
                ShowSection(console, label::Hepopiikki.name);
                console.WaitKey();
                // No life counter saves anyone from this one.
                GameOver(game);
            }
            // Reached only by a player who waits, since GameOver does not return. It is a flag,
            // not a count: a second packet costs another 100 mk and leaves it at 1.
            state.heroin = 1;
            console.WriteLine("Tässä sulle paketti huumetta"_t);
            console.WaitKey();
        } else {
            console.WriteLine("HÄIVY!"_t);
        }
    } else {
        console.WriteLine("Ei sitte"_t);
    }
    console.SetColour(7);
    console.WaitKey();
}

void RailwayStation(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;

    // Drawn before the money is written, so the menu below already shows what the pickpocket left.
    if (console.Rnd() < kRobbedBelow) {
        console.SetColour(15);
        console.WriteLine("Sinut ryöstettiin! Menetit 10% rahoistasi!"_t);
        // The single-precision tenth is a hair more than a tenth.
        const float money = state.money;
        // With 105 mk the tenth is 10.5, the rest 94.5, and the exact half goes down to 94: the
        // loss is 11 mk.
        state.money = Saturate(RoundHalfTowardsZero(money - money * 0.1f));
        console.SetColour(7);
        console.WaitKey();
    }

    // Under the robbery line, if there was one: the screen stays as it was.
    ShowSection(console, label::Rautakuvaus.name);
    console.SetColour(3);
    console.WriteLine("Rautatieasema"_t);
    WriteMoney(console, state.money);
    FramedMenu(console, label::Rautamenu);
    console.WriteLine();
    // One choice per visit: there is no loop here, and a number other than 1 or 2 goes straight
    // back to the city menu.
    const float choice = ReadChoice(console, "Minne menet"_t);
    if (choice == 1) {
        Pusher(game);
    } else if (choice == 2) {
        console.SetColour(15);
        console.WriteLine("Joo, tuota, mikä se on?"_t);
        console.WaitKey();
    }
}

void HamburgerHeaven(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    RoomHeader(console, label::Hamburgerkuvaus.name, "Hamburger Heaven"_cp, state.money);
    console.SetColour(15);
    WideMenuFrame(console, 2);
    // The frame leaves the cursor below itself. Two text rows and the lower edge make 3, so this
    // returns to the first row inside; the 3 must change with the 2 above.
    console.Locate(console.Row() - 3, 1);
    console.WriteLine("Hampurilainen maksaa 10mk"_t);
    const bool yes = Yes(console, "Haluutsä hampurilaisen<k/e>"_t);
    console.WriteLine();
    if (yes) {
        if (state.money >= kBurgerPrice) {
            Add(state.money, -kBurgerPrice);
            ShowSection(console, label::Hamburger.name);
            // The burger costs a life besides the 10 mk. On the last life this call does not
            // return.
            LoseLife(game);
        } else {
            console.WriteLine("Vain maksukykyisille"_t);
        }
    } else {
        console.WriteLine("ULOS!"_t);
    }
    console.WaitKey();
    console.SetColour(7);
}

// Changes nothing but the money: no flag records the purchase, so the list is shown once per
// payment. The caller sets the text colour before and resets it after.
void BuildOrder(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.WriteLine("Se maksaa 20mk"_t);
    if (Yes(console, "Haluutko maksaa<k/e>"_t)) {
        if (state.money >= kBuildOrderPrice) {
            Add(state.money, -kBuildOrderPrice);
            console.WriteLine("Rakennusjärjestys"_t);
            console.WriteLine("1 Avaat ruuvimeisselillä kahvinkeittimen"_t);
            console.WriteLine("2 Katkaiset johdot sisältä veitsellä"_t);
            console.WriteLine("3 Liität johtosi kahvinkeittimeen"_t);
            console.WriteLine("4 Asetat ruudin johtoihin ja laitat kahvinkeittimen taakse"_t);
            console.WriteLine("5 Katkaiset tussin veitsellä ja laitat sen pystyyn ruutiin"_t);
            console.WriteLine("6 Laitat sulakkeen kahvinkeittimen sulakkeen tilalle"_t);
            console.WriteLine("7 Suljet kahvinkeittimen"_t);
            console.WriteLine("Siinä"_t);
        } else {
            console.WriteLine("Sorry, inte pengarna, inte information"_cp);
        }
    } else {
        console.WriteLine("Ei sitten"_t);
    }
    console.WaitKey();
}

void SideStreet(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.Clear();
    ShowSection(console, label::Sidestreetintro.name);

    // The clock is fed to the generator right before the draw that decides whether anyone is here.
    console.Randomize(console.TimeOfDay());
    if (console.Rnd() >= kPsychoBelow) {
        console.SetColour(15);
        console.WriteLine("tulet takaisin kadulta löytämättä tällä kertaa ketään"_t);
        console.WriteLine("Yritä uudelleen jos haluat(täällä on joku)..."_t);
        console.WaitKey();
        console.SetColour(7);
        return;
    }

    ShowSection(console, label::Psykokuvaus.name);
    console.SetColour(3);
    console.WriteLine("Psykoterroristi"_t);
    WriteMoney(console, state.money);
    console.SetColour(15);
    FramedMenu(console, label::Psykomenu);
    console.WriteLine();
    const float choice = ReadChoice(console, "Mitä haluut"_t);
    console.SetColour(15);
    if (choice == 1) {
        // The trade costs no money, only the packet. Both flags change together, so one packet
        // gives one kilo and the next kilo needs a new packet.
        if (state.heroin == 0) {
            console.WriteLine("Hanki hepoa(heroiinia) niin saat!"_t);
        } else {
            // The real thing replaces whatever powder the gang sold.
            console.WriteLine("Tässä on sulle kilo N235 ruutia!"_t);
            state.gunpowder = 1;
            state.heroin = 0;
        }
        console.WaitKey();
    } else if (choice == 2) {
        BuildOrder(game);
    }
    console.SetColour(7);
}

}  // namespace

void Helsinki(Game& game) {
    Console& console = game.console;
    console.Clear();
    ShowSection(console, label::Helsinkimage.name);
    console.WaitKey();

    for (;;) {
        RoomHeader(console, label::Helsinkintro.name, "Helsinki"_cp, game.state.money);
        FramedMenu(console, label::Helsinkimenu);
        console.WriteLine();
        const float choice = ReadChoice(console, "Mihin menet"_t);
        // RailwayStation does not clear the screen itself, so without this a robbery line would
        // appear under the city menu.
        console.Clear();
        if (choice == 1) {
            ComputerStore(game);
        } else if (choice == 2) {
            RailwayStation(game);
        } else if (choice == 3) {
            HamburgerHeaven(game);
        } else if (choice == 4) {
            SideStreet(game);
        } else if (choice == 5) {
            ShowInventory(game);
        } else if (choice == 6) {
            return;
        }
    }
}

}  // namespace vorka
