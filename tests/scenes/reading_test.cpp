// Screens of the game as a reader hears them: the real texts, each screen
// read whole (as the plain lines say it on arrival), in reading order.
#include <functional>
#include <string>
#include <vector>

#include "devices/lines/screen_text.hpp"
#include "hub/lobby.hpp"
#include "scene.hpp"
#include "school/bomb.hpp"
#include "school/keypad_lock.hpp"
#include "shop/comic_strip.hpp"
#include "terminal/dos_computer.hpp"

namespace vorka::testing {
namespace {

class ReadingScene : public Scene {
protected:
    // What a reader who arrives at the screen now hears of it.
    std::string Heard() {
        std::vector<Cell> cells;
        for (int r = 1; r <= console.Rows(); ++r)
            for (int c = 1; c <= kColumns; ++c) cells.push_back(console.CellAt(r, c));
        Frame frame;
        frame.graphics = console.InGraphics();
        frame.rows = console.Rows();
        frame.cells = cells;
        frame.cursorRow = console.Row() - 1;
        frame.cursorCol = console.Column() - 1;
        class ScreenText reader;
        reader.Show(frame);
        return reader.TakeChanges(true);
    }
    void PlayUntilItWaits(const std::function<void()>& play) { EXPECT_THROW(play(), ScriptExhausted); }
};

TEST_F(ReadingScene, EachScreenReadsAsItsLines) {
    struct Case {
        const char* screen;
        std::function<void()> play;
        std::string heard;
    };
    const std::string lobbyMenu =
        "1 Bussipysäkki\n2 ATK-luokka\n3 Rehtorin kanslia\n4 Ruokala\n5 Jumppasali\n6 Masan ostosparatiisi\n"
        "7 Teknisen työn luokka\n8 VORKA-jengi\n9 Pelivalikko\n";
    const std::vector<Case> cases = {
        // The picture's mark, then the words drawn in it as its caption: the
        // notice board whole, the door signs, the clock and the graffiti in
        // reading order; the title without the prompt's question.
        {"lobby", [this] { PlayUntilItWaits([&] { LobbyLoop(game); }); },
         "[kuva]\nILMOITUKSIA\n∙ Disko perjantaina klo 19!\n∙ Tupakointi EHDOTTOMASTI\nkielletty!  -Rehtori\n"
         "∙ Kadonnut: rehtorin hyvä\ntuuli. Löytäjälle palkkio!\nKANSLIA\n08:15\nRUOKALA\nKOPUTA!\nVORKA\nRULEZ!!\n"
         "Olet aulassa.\n 200.00 mk\n" + lobbyMenu + "Minne haluat mennä? "},
        // After the screen scrolled: every refusal is a line of its own.
        {"shell", [this] {
             device.Type("KT4815");
             for (int i = 0; i < 14; ++i) device.TypeLine("xyz");
             PlayUntilItWaits([&] { DosComputer(game); });
         },
         std::string() + "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\n\n"
             "C:\\>xyz\nKomento tai tiedostonimi ei kelpaa\nC:\\>"},
        {"ending", [this] {
             game.state.screwdriver = game.state.gunpowder = game.state.wires = game.state.marker = 1;
             game.state.knife = game.state.fuse10A = game.state.logo = 1;
             device.TypeLine("68174523");
             PlayUntilItWaits([&] { BuildBomb(game); });
         },
         "[kuva]\n\n"
         " Rehtori palaa kokouksesta ja napsauttaa kahvinkeittimen päälle. Klik...\n"
         " Kanslia lentää tuhannen päreiksi! Mapit, kahvikupit, kassakaapin ovi ja\n"
         " Vuoden rehtori -taulu sinkoilevat pitkin koulun pihaa. Rehtori seisoo\n"
         " raunioiden keskellä nokisena, tukka pystyssä ja kahvikupin korva kädessään.\n"
         " Ketään ei sattunut, mutta kahvia tässä koulussa ei keitetä vähään aikaan.\n"
         "                         Paina mitä tahansa näppäintä...\n"},
        // The comic's last picture: the words beside the drawing, the
        // picture with the gravestone's word, then the end.
        {"comic", [this] { Run([&] { ComicStrip(game); }); },
         "                                   0\no> <=-viljo\n[kuva]\nRip\n"
         "                                  The end of Viljo Vilperi\n"},
        // The graphics screen is a picture; its labels are read.
        {"keypad", [this] { PlayUntilItWaits([&] { KeypadLock(game); }); },
         "[kuva]\n                               SecPad 110-A4\n\n"
         "                     Error         Ready        Correct\n\n"
         "                       1             2             3\n\n"
         "                       4             5             6\n\n"
         "                       7             8             9\n"
         "                       #             0             *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        c.play();
        EXPECT_EQ(Heard(), c.heard);
    }
}

}  // namespace
}  // namespace vorka::testing
