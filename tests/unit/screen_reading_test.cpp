// Whole screens as the reader hears them: screens drawn as the game draws
// them (typed here in UTF-8, a row a line, the cursor at the end of the
// last) and what the plain lines, the transcript and the web page say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "devices/lines/screen_text.hpp"

namespace vorka {
namespace {

struct Screen {
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kTextRows) * kColumns);
    int cursorRow = 0;
    int cursorCol = 0;

    explicit Screen(std::string_view text) {
        int row = 0;
        std::size_t at = 0;
        for (;;) {
            const std::size_t end = text.find('\n', at);
            const auto line = Utf8ToCp437(text.substr(at, end == std::string_view::npos ? end : end - at));
            EXPECT_TRUE(line) << text;
            for (std::size_t c = 0; line && c < line->size() && c < kColumns; ++c)
                cells[static_cast<std::size_t>(row) * kColumns + c].ch = static_cast<std::uint8_t>((*line)[c]);
            cursorRow = row;
            cursorCol = line ? static_cast<int>(std::min<std::size_t>(line->size(), kColumns - 1)) : 0;
            if (end == std::string_view::npos) break;
            at = end + 1;
            ++row;
        }
    }
    Frame Shown() const {
        Frame frame;
        frame.cells = cells;
        frame.cursorRow = cursorRow;
        frame.cursorCol = cursorCol;
        return frame;
    }
};

void Show(ScreenText& reader, std::string_view screen) { reader.Show(Screen(screen).Shown()); }

std::string Read(ScreenText& reader, std::string_view screen, bool prompt = true) {
    Show(reader, screen);
    return reader.TakeChanges(prompt);
}

const std::string kLobby =
    "  ╔═══════════╗   ┌─ ILMOITUKSIA ────────────────┐  ┌───────┐   ╔═══════════╗\n"
    "  ║  KANSLIA  ║   │ ∙ Disko perjantaina klo 19!  │  │ 08:15 │   ║  RUOKALA  ║\n"
    "  ║ ┌───────┐ ║   │ ∙ Tupakointi EHDOTTOMASTI    │  └───────┘   ║ ┌───────┐ ║\n"
    "  ║ │KOPUTA!│ ║   │   kielletty!  -Rehtori       │   VORKA      ║ │       │ ║\n"
    "  ║ │      ∙│ ║   │ ∙ Kadonnut: rehtorin hyvä    │   RULEZ!!    ║ │∙      │ ║\n"
    "  ║ │       │ ║   │   tuuli. Löytäjälle palkkio! │   ☻  ☺  ☻    ║ │       │ ║\n"
    "  ║ │       │ ║   └──────────────────────────────┘  ▐█▌▐█▌▐█▌   ║ │       │ ║\n"
    "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
    "Olet aulassa. Minne haluat mennä?\n"
    " 200.00 mk\n"
    "Minne haluat mennä? ";
const std::string kLobbyBoard =
    "ILMOITUKSIA\n∙ Disko perjantaina klo 19!\n∙ Tupakointi EHDOTTOMASTI\nkielletty!  -Rehtori\n"
    "∙ Kadonnut: rehtorin hyvä\ntuuli. Löytäjälle palkkio!\nKANSLIA\n08:15\nRUOKALA\nKOPUTA!\nVORKA\nRULEZ!!\n";

TEST(ScreenReadingTest, ScreensReadWhole) {
    struct Case {
        const char* what;
        std::string screen;
        std::string heard;
    };
    const std::vector<Case> cases = {
        // The picture's one mark, the words drawn in it after it, the title
        // without the prompt's question.
        {"the lobby", kLobby, "[kuva]\n" + kLobbyBoard + "Olet aulassa.\n 200.00 mk\nMinne haluat mennä? "},
        // The labels of the fuse box are the picture's; the text beside it
        // is read whole, the word on a row that is mostly drawing too.
        {"the gym",
         " ╓─╥─╥─╥─╖    ┌─────────┐        ┌──────────┐    Jumppasali kaikuu tyhjyyttään.\n"
         " ╟─╫─╫─╫─╢    │  ┌───┐  │        │ SULAKKEET│    Liikunnanmaikka on lähtenyt\n"
         " ╟─╫─╫─╫─╢    └──▀▀▀▀▀──┘        │ ▐▌ ▐▌ ▐▌ │    tupakalle.\n"
         " ╟─╫─╫─╫─╢      \\/\\/\\/           │ VAARA!   │\n"
         " ╟─╫─╫─╫─╢       \\/\\/            └──────────┘    Pukukaapit ovat auki ja seinän\n"
         " ╟─╫─╫─╫─╢                 ▄▄                    sulaketaulun kansi on ihan\n"
         " ║ ║ ║ ║ ║                ▐▓▓▌                   jumissa. Puukko auttaisi...\n"
         "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀\n"
         "Mitä teet? ",
         "[kuva]\nSULAKKEET\nVAARA!\nJumppasali kaikuu tyhjyyttään.\nLiikunnanmaikka on lähtenyt\ntupakalle.\n"
         "Pukukaapit ovat auki ja seinän\nsulaketaulun kansi on ihan\njumissa. Puukko auttaisi...\nMitä teet? "},
        // A drawing of lines with a framed row in it is one picture, its
        // labels its words; the sentence beside it whole.
        {"the fuses",
         "  ┌──────┬──────┐\n"
         "  │ 10 A │ 5 A  │  Sulakkeita on kaksi: 1) 10 ampeerin ja 2) 5 ampeerin.\n"
         "  └──────┴──────┘\n"
         "Haluatko ottaa sulakkeen<k/e>? ",
         "[kuva]\n10 A\n5 A\nSulakkeita on kaksi: 1) 10 ampeerin ja 2) 5 ampeerin.\nHaluatko ottaa sulakkeen<k/e>? "},
        // Signs standing on a picture are its words.
        {"the mall",
         " ┌──────────┐ ┌───────────┐  ≈ ≈ ≈ ≈ ≈  ┌───────────┐\n"
         " │ FAUNATAR │ │ RED ONION │   ° ° ° °   │ PELIKAANI │\n"
         " └──────────┘ └───────────┘ ▄▄▄▄▄▄▄▄▄▄▄ └───────────┘\n"
         "    ☺  ☻          /         ▀█████████▀         \\\n"
         "   ▐█▌▐█▌        /            ▀▀▀▀▀              \\\n"
         "Mihin menet? ",
         "[kuva]\nFAUNATAR\nRED ONION\nPELIKAANI\nMihin menet? "},
        // A menu row with its price, in its frame of blocks.
        {"a shop",
         "█████████████████████████████████████████\n"
         "█  1 Kilo ruutia            30,00 mk    █\n"
         "█  8 Kurkkaa kuvakansioon   ilmainen    █\n"
         "█████████████████████████████████████████\n"
         "Mitä haluut? ",
         "1 Kilo ruutia            30,00 mk\n8 Kurkkaa kuvakansioon   ilmainen\nMitä haluut? "},
        // Faces and smileys drawn with signs are left out, the words kept.
        {"decorations", "☻ ~ ☻ (■_■) ☻ ~ ☻ aurinkolasit päässä ja katsoo\nKehä III  ► Hki\nNo? ",
         "aurinkolasit päässä ja katsoo\nKehä III  Hki\nNo? "},
        // A word the line's end cut in two is one word again.
        {"a cut word",
         std::string(" Seinällä on ilmoitustaulu täynnä lappuja ja julisteita, isoin kutsuu kaikkia ko") + "\nulun discoon.\nNo? ",
         " Seinällä on ilmoitustaulu täynnä lappuja ja julisteita, isoin kutsuu kaikkia koulun discoon.\nNo? "},
    };
    for (const Case& c : cases) {
        ScreenText reader;
        EXPECT_EQ(Read(reader, c.screen), c.heard) << c.what;
    }
}

TEST(ScreenReadingTest, APictureReadBeforeIsItsMarkAndTheReadersKeyReadsItAgain) {
    ScreenText reader;
    EXPECT_EQ(Read(reader, kLobby), "[kuva]\n" + kLobbyBoard + "Olet aulassa.\n 200.00 mk\nMinne haluat mennä? ");
    reader.Answered("7", "7");
    Show(reader, "Teknisen työn luokka\nMitä otat? ");
    reader.TakeChanges(true);
    reader.Answered("4", "4");
    // Back in the lobby: the board is not read again; the first time the
    // reader's key is named.
    EXPECT_EQ(Read(reader, kLobby), "[kuva kuten ennen; <lue> lukee ruudun uudelleen]\nOlet aulassa.\n 200.00 mk\n"
                                    "Minne haluat mennä? ");
    EXPECT_EQ(reader.ReadAgain(), "\n[kuva]\n" + kLobbyBoard + "Olet aulassa.\n 200.00 mk\nMinne haluat mennä? ");
    reader.Answered("7", "7");
    Show(reader, "Teknisen työn luokka\nMitä otat? ");
    reader.TakeChanges(true);
    reader.Answered("4", "4");
    EXPECT_EQ(Read(reader, kLobby), "[kuva kuten ennen]\nOlet aulassa.\n 200.00 mk\nMinne haluat mennä? ");
    ScreenText english(LanguageOf("en"));
    Read(english, kLobby);
    english.Answered("7", "7");
    Read(english, "Technical class\nWhat do you take? ");
    english.Answered("4", "4");
    EXPECT_TRUE(Read(english, kLobby).starts_with("[picture as before; <read> reads the screen again]\n"));
}

TEST(ScreenReadingTest, AMenuThatChangedIsReadWhole) {
    ScreenText reader;
    const std::string top = "████████████████████████████\n";
    Read(reader, top + "█ 1 Etsi rahaa             █\n█ 2 Sörki sulaketaulua     █\n█ 3 Palaa aulaan           █\n" +
                     top + "Mitä teet? ");
    reader.Answered("2", "2");
    EXPECT_EQ(Read(reader, top + "█ 1 Etsi rahaa             █\n█ 2 Palaa aulaan           █\n" + top + "Mitä teet? "),
              "1 Etsi rahaa\n2 Palaa aulaan\nMitä teet? ");
}

TEST(ScreenReadingTest, ARowThatMovesInItsPlaceIsHeardWhenItStops) {
    ScreenText reader;
    Read(reader, "Anna panos(1-100):30\nNo? ");
    reader.Answered("", "");
    const auto reels = [](const std::string& digits) {
        return "Anna panos(1-100):30\n                           █████████████\n                           █ " + digits +
               " █\n                           █████████████\nViimeisin tapahtuma:";
    };
    const auto shown = [&](const std::string& digits, const std::string& result = "") {
        return reels(digits) + result + "\n";
    };
    Show(reader, shown("1 █ 1 █ 1"));
    EXPECT_TRUE(reader.HasNews());  // the machine is new
    EXPECT_EQ(reader.TakeChanges(false, true), "1 1 1\nViimeisin tapahtuma:\n");
    for (const char* step : {"2 █ 2 █ 2", "3 █ 3 █ 3", "4 █ 4 █ 5"}) {
        Show(reader, shown(step));
        EXPECT_FALSE(reader.HasNews()) << step;  // the reels turn: nothing to say yet
        EXPECT_EQ(reader.TakeChanges(false, true), "") << step;
        EXPECT_TRUE(reader.Changed()) << step;
    }
    // Stopped, with the result: the last reels are heard, once.
    Show(reader, shown("4 █ 4 █ 5", " 2/3 Potti"));
    EXPECT_EQ(reader.KeyWait(), "4 4 5\nViimeisin tapahtuma: 2/3 Potti\n[näppäin] ");
}

}  // namespace
}  // namespace vorka
