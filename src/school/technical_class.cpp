/*
 * Plays a single visit to a room: it draws the header and menu, reads one choice and passes it to
 * a helper that prints a result and may change game.state. There is no loop, so control goes back
 * to the caller after one action. The helpers do not wait for a key after their result;
 * TechnicalClass does that for all three, which keeps their text readable.
 */
#include "school/technical_class.hpp"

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

void TakeSheathKnife(Game& game) {
    Console& console = game.console;
    // A reference into the game state, so assigning to it is the pick-up itself. The gym sets the
    // field to -1 when the 10 A fuse is pried out, and that value ends in the refusal below.
    std::int16_t& sheathKnife = game.state.sheathKnife;
    if (sheathKnife == 0) {
        console.WriteLine("Nappaat puukon"_t);
        sheathKnife = 1;
    } else if (sheathKnife == 1) {
        console.WriteLine("Sinulla on jo puukko"_t);
    } else {
        // The gym's plug ate the last one; the teacher keeps the rest locked.
        console.WriteLine("Et saa puukkoa, koska maikka vahtii puukkokaappia!"_t);
    }
}

void TakeScrewdriver(Game& game) {
    Console& console = game.console;
    const float kind = ReadChoice(console, "1 Risti, 2 Latta, 3 Vino<1,2,3>:"_t, false);
    // Only the cross-head one fits the coffee maker; the last pick wins.
    if (kind == 1) {
        console.WriteLine("Otat ristipäämeisselin"_t);
        game.state.screwdriver = 1;
    } else if (kind == 2) {
        console.WriteLine("Otat lattapäämeisselin"_t);
        game.state.screwdriver = -1;
    } else if (kind == 3) {
        console.WriteLine("Otat erikoismeisselin"_t);
        game.state.screwdriver = -1;
    } else {
        // The field is left alone here, so a screwdriver picked earlier is kept.
        console.WriteLine("Et siis haluakaan meisseliä?"_t);
    }
}

void SearchDesk(Game& game) {
    Console& console = game.console;
    // The marker is found once; after that the field is 1 and each search ends in the other
    // message.
    if (game.state.marker == 0) {
        console.WriteLine("Tutkit pöytää ja löydät permanenttitussin"_t);
        console.Beep();
        console.WriteLine("POMMINOSA:Permanenttitussi"_t);
        game.state.marker = 1;
    } else {
        console.WriteLine("Et löytänyt mitään erikoista pöydältä"_t);
    }
}

}  // namespace

void TechnicalClass(Game& game) {
    Console& console = game.console;

    RoomHeader(console, label::Tekninenkuvaus.name, "Teknisen työn luokka"_t, game.state.money);
    FramedMenu(console, label::Tekninenmenu);
    console.WriteLine();
    const std::string typed = console.ReadText("Mitä otat"_t, true);
    // Set after the prompt has been answered, so the helpers' text comes out in colour 15.
    console.SetColour(15);
    const float choice = static_cast<float>(NumberValue(typed));

    if (choice == 1) {
        TakeSheathKnife(game);
    } else if (choice == 2) {
        TakeScrewdriver(game);
    } else if (choice == 3) {
        SearchDesk(game);
    } else {
        return;  // the way out, and anything unknown, leaves without a key
    }
    console.WaitKey();
}

}  // namespace vorka
