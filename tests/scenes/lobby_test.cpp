// The lobby's menu: each number opens its own room, and every other answer
// draws the lobby again.
#include "hub/lobby.hpp"

#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

// What each room shows first when the player has nothing yet: its title, or
// the line that sends the player back.
const std::vector<std::string> kRoomMarks = {
    "Dösäri",              // 1: the bus stop
    "SecPad 110-A4",       // 2: the computer class's keypad, for a player with the card
    "Etsi oven avain!",    // 3: the office, locked without the key
    "Ruokala",             // 4
    "Jumppasali",          // 5
    "Masan ostosparatiisi",  // 6: the shop
    "Teknisen työn luokka",  // 7
    "VORKA-jengi",         // 8
    "Valikko",             // 9: the game menu
};

class LobbyScene : public Scene {
protected:
    LobbyScene() {
        // Every section a label in brackets, so no room's name shows unless
        // that room drew it.
        WriteLabelScript({&label::Aula, &label::Mainscreen, &label::Busintro, &label::Busmenu,
                          &label::Ruokalakuvaus, &label::Ruokalamenu, &label::Gymintro, &label::Gymmenu,
                          &label::Shop, &label::Tekninenkuvaus, &label::Tekninenmenu, &label::Vorkakuvaus,
                          &label::Vorkamenu});
        game.state.card = 1;
    }

    // Answers the lobby once and plays on until the next thing it waits for.
    void Choose(const std::string& typed) {
        device.TypeLine(typed);
        EXPECT_THROW(LobbyLoop(game), ScriptExhausted);
    }
};

TEST_F(LobbyScene, EachNumberOpensItsRoom) {
    for (std::size_t i = 0; i < kRoomMarks.size(); ++i) {
        const std::string typed = std::to_string(i + 1);
        SCOPED_TRACE(typed);
        Choose(typed);
        for (std::size_t j = 0; j < kRoomMarks.size(); ++j)
            EXPECT_EQ(ScreenHas(kRoomMarks[j]), i == j) << kRoomMarks[j] << "\n" << Screen();
    }
}

TEST_F(LobbyScene, AnyOtherAnswerDrawsTheLobbyAgain) {
    for (const std::string typed : {"0", "10", "-1", "1.5", "8.9", "", "1e1"}) {
        SCOPED_TRACE(typed);
        Choose(typed);
        // A lobby drawn afresh, its prompt empty under the menu.
        EXPECT_EQ(Row(2), "Olet aulassa. Minne haluat mennä?");
        EXPECT_EQ(Row(15), "Minne haluat mennä?");
        for (const std::string& mark : kRoomMarks) EXPECT_FALSE(ScreenHas(mark)) << mark;
    }
}

}  // namespace
}  // namespace vorka::testing
