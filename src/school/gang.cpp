#include "school/gang.hpp"

#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/room_menu.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {

namespace {

constexpr int kPowderPrice = 300;
constexpr int kGift = 50;
// The boss talks to anyone who could pay the gift, give or take a couple of
// markka: he only checks the wallet properly when the money changes hands.
constexpr int kAdmissionAbove = 48;

bool Yes(const Console& console, std::string_view answer) { return UpperAscii(answer) == console.Text("K"_t); }

// What the player pays for the boss's knowledge. False when the player told
// him where to go: then the gang is left altogether.
bool InformationMenu(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;

    if (!(state.tobacco > 0 || state.heroin > 0 || state.money > kAdmissionAbove)) {
        console.WriteLine("Ei sull oo mitään annettavaakaan..."_t);
        console.WaitKey();
        return true;
    }

    console.WriteLine("1 Huumetta"_t);
    console.WriteLine("2 Tupakkaa"_t);
    console.WriteLine("3 50 markkaa"_t);
    console.WriteLine("4 EN MITÄÄN!"_t);
    const float offer = ReadChoice(console, "Mitä annat tiedosta"_t);

    if (offer == 1) {
        // He only gets a taste: the heroin stays with the player.
        if (state.heroin > 0) {
            console.WriteLine("Annat jengin pomolle hepoa ja tämä sekoaa"_t);
            console.WriteLine("ja sanoo että se on #8*3"_t);
        } else {
            console.WriteLine("No hanki sitä!"_t);
        }
    } else if (offer == 2) {
        if (state.tobacco > 0) {
            console.WriteLine("Annat jengin pomolle tupakkaa ja tämä"_t);
            console.WriteLine("sanoo että se on 7402"_t);
            state.tobacco = 0;
        } else if (state.tobacco == 0) {
            console.WriteLine("No hanki tupakkaa, senkin juntti!"_t);
        } else {
            console.WriteLine("Väärää merkkiä, taukki!"_t);
        }
    } else if (offer == 3) {
        if (state.money > kGift) {
            console.WriteLine("Annat jengin pomolle rahaa ja tämä"_t);
            console.WriteLine("sanoo että kiitos rahoista!"_t);
            Add(state.money, -kGift);
        } else {
            console.WriteLine("Eihän sulla oo edes rahaa!"_t);
        }
    } else if (offer == 4) {
        console.WriteLine("No painu sitten HELVETTIIN!"_t);
        console.WaitKey();
        return false;
    }
    console.WaitKey();
    return true;
}

void BuyPowder(Game& game) {
    Console& console = game.console;
    GameState& state = game.state;
    console.WriteLine("Tässä ois kilo ruutia, hinta 300mk"_t);
    if (Yes(console, console.ReadText("Haluutko<k/e>"_t, true))) {
        if (state.money >= kPowderPrice) {
            // Whatever powder the player had goes into the gang's sack.
            state.gunpowder = -1;
            Add(state.money, -kPowderPrice);
        } else {
            console.WriteLine("Hanki rahat, nilkki!"_t);
        }
    } else {
        console.WriteLine("Luuseri!"_t);
    }
    console.WaitKey();
}

}  // namespace

void Gang(Game& game) {
    Console& console = game.console;
    for (;;) {
        RoomHeader(console, label::Vorkakuvaus.name, "VORKA-jengi"_t, game.state.money);
        FramedMenu(console, label::Vorkamenu);
        console.WriteLine();
        const std::string typed = console.ReadText("Mitä haluut"_t, true);
        console.SetColour(15);
        const float choice = static_cast<float>(NumberValue(typed));

        if (choice == 1) {
            console.WriteLine("Koulun koneen salasana on ZH7163"_t);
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
