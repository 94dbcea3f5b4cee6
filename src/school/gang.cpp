#include "school/gang.hpp"

#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

namespace {

constexpr int kPowderPrice = 300;
constexpr int kGift = 50;
// The boss talks to anyone who could pay the gift, give or take a couple of
// markka: he only checks the wallet properly when the money changes hands.
constexpr int kAdmissionAbove = 48;

bool Yes(std::string_view answer) { return UpperAscii(answer) == "K"; }

// What the player pays for the boss's knowledge. False when the player told
// him where to go: then the gang is left altogether.
bool InformationMenu(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;

    if (!(state.tobacco > 0 || state.heroin > 0 || state.money > kAdmissionAbove)) {
        console.WriteLine("Ei sull oo mitään annettavaakaan..."_cp);
        console.WaitKey();
        return true;
    }

    console.WriteLine("1 Huumetta"_cp);
    console.WriteLine("2 Tupakkaa"_cp);
    console.WriteLine("3 50 markkaa"_cp);
    console.WriteLine("4 EN MITÄÄN!"_cp);
    const float offer = ReadChoice(console, "Mitä annat tiedosta"_cp);

    if (offer == 1) {
        // He only gets a taste: the heroin stays with the player.
        if (state.heroin > 0) {
            console.WriteLine("Annat jengin pomolle hepoa ja tämä sekoaa"_cp);
            console.WriteLine("ja sanoo että se on #8*3"_cp);
        } else {
            console.WriteLine("No hanki sitä!"_cp);
        }
    } else if (offer == 2) {
        if (state.tobacco > 0) {
            console.WriteLine("Annat jengin pomolle tupakkaa ja tämä"_cp);
            console.WriteLine("sanoo että se on 7402"_cp);
            state.tobacco = 0;
        } else if (state.tobacco == 0) {
            console.WriteLine("No hanki tupakkaa, senkin juntti!"_cp);
        } else {
            console.WriteLine("Väärää merkkiä, taukki!"_cp);
        }
    } else if (offer == 3) {
        if (state.money > kGift) {
            console.WriteLine("Annat jengin pomolle rahaa ja tämä"_cp);
            console.WriteLine("sanoo että kiitos rahoista!"_cp);
            Add(state.money, -kGift);
        } else {
            console.WriteLine("Eihän sulla oo edes rahaa!"_cp);
        }
    } else if (offer == 4) {
        console.WriteLine("No painu sitten HELVETTIIN!"_cp);
        console.WaitKey();
        return false;
    }
    console.WaitKey();
    return true;
}

void BuyPowder(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.WriteLine("Tässä ois kilo ruutia, hinta 300mk"_cp);
    if (Yes(console.ReadText("Haluutko<k/e>"_cp, true))) {
        if (state.money >= kPowderPrice) {
            // Whatever powder the player had goes into the gang's sack.
            state.gunpowder = -1;
            Add(state.money, -kPowderPrice);
        } else {
            console.WriteLine("Hanki rahat, nilkki!"_cp);
        }
    } else {
        console.WriteLine("Luuseri!"_cp);
    }
    console.WaitKey();
}

}  // namespace

void Gang(Game& game) {
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Vorkakuvaus.name, "VORKA-jengi"_cp, game.state.money);
        FramedMenu(console, label::Vorkamenu);
        console.WriteLine();
        const std::string typed = console.ReadText("Mitä haluut"_cp, true);
        console.SetColour(15);
        const float choice = static_cast<float>(NumberValue(typed));

        if (choice == 1) {
            console.WriteLine("Koulun koneen salasana on ZH7163"_cp);
            console.WaitKey();
        } else if (choice == 2) {
            if (!InformationMenu(game)) return;
        } else if (choice == 3) {
            BuyPowder(game);
        } else if (choice == 4) {
            return;
        }
    }
}

}  // namespace vorka
