// The picture file: which picture a draw shows, what a picture line may hold,
// and the stop when the file ends too early.
#include "shop/picture_viewer.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "scene.hpp"
#include "core/text_cipher.hpp"

namespace vorka::testing {
namespace {

const std::string kBar = [] {
    std::string bar;
    for (int i = 0; i < 80; ++i) bar += "█";
    return bar;
}();

// An 80-column picture line: it must take one row, not two.
const std::string kFullWidth = "<" + std::string(78, '=') + ">";

// The pictures out of order, with text before, between and after them that
// the viewer must skip, and the odd lines that are still picture lines.
const std::vector<std::string> kFixture = {
    "roskaa ennen kuvia",
    "@2",
    "kakkonen",
    "@S",
    "@3 kolmas kuva: tekstiä otsikon perässä",
    "ylärivi",
    "        ",
    "@V:ei tämä ole vastaus",
    kFullWidth,
    "@2 ei otsikko kuvan sisällä",
    "alarivi",
    "@S",
    "välissä",
    "@1",
    "ykkönen",
    "@S loppu",
    "@4",
    "nelonen",
    "@S",
    "@6",
    "kuutonen",
    "@S",
    "@5",
    "viitonen",
    "@S",
    "lopussa",
};

class PictureScene : public Scene {
protected:
    // Written as the build writes it: each line enciphered on its own, CR LF.
    void WriteFile(const std::vector<std::string>& lines) {
        std::ofstream out(folder / "VSTRA-1.DAT", std::ios::binary | std::ios::trunc);
        for (const std::string& utf8 : lines) {
            std::string line = *Utf8ToCp437(utf8);
            TextCipher(line, 1);
            out << line << "\r\n";
        }
    }
};

TEST_F(PictureScene, TheDrawPicksThePictureAndDrawsAboveSixAgain) {
    WriteFile(kFixture);
    struct Case {
        std::vector<float> draws;
        const char* shown;
        std::size_t drawsLeft;
    };
    const std::vector<Case> cases = {
        {{0.0f}, "ykkönen", 0},
        {{0.0999f}, "ykkönen", 0},
        {{0.1f}, "kakkonen", 0},
        {{0.35f}, "nelonen", 0},
        {{0.45f}, "viitonen", 0},
        {{0.5999f}, "kuutonen", 0},
        // 7 and 10 are drawn again; the third draw counts and the fourth stays.
        {{0.6f, 0.9999f, 0.5f, 0.0f}, "kuutonen", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        for (float draw : c.draws) game.random.Queue({draw});
        device.Type("x");
        EXPECT_EQ(Run([&] { PictureFileViewer(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(Row(1), kBar);
        EXPECT_EQ(Row(2), c.shown);
        EXPECT_EQ(Row(3), kBar);
        EXPECT_EQ(game.random.Queued(), c.drawsLeft);
        while (game.random.Queued() > 0) game.random.Next();
    }
}

TEST_F(PictureScene, EveryLineUpToTheEndMarkIsPartOfThePicture) {
    WriteFile(kFixture);
    const GameState before = game.state;
    game.random.Queue({0.2f});  // picture 3
    device.Type("x");
    EXPECT_EQ(Run([&] { PictureFileViewer(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state, before);
    const std::vector<std::string> expected = {kBar, "ylärivi", "", "@V:ei tämä ole vastaus", kFullWidth,
                                               "@2 ei otsikko kuvan sisällä", "alarivi", kBar, ""};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 1), expected[i]) << i + 1;
    EXPECT_EQ(console.CellAt(1, 1).fg, 2);
    EXPECT_EQ(console.CellAt(8, 80).fg, 2);
    EXPECT_EQ(console.CellAt(2, 1).fg, 15);
    EXPECT_EQ(console.CellAt(5, 80).fg, 15);
    // The line of blanks is written as it stands, in white.
    EXPECT_EQ(console.CellAt(3, 8).fg, 15);
    EXPECT_EQ(console.Row(), 9);
    EXPECT_EQ(console.Foreground(), 2);
}

// A file that ends early is a damaged installation: the report under what
// was shown, and the program ends with status 1 without waiting.
TEST_F(PictureScene, AFileThatEndsEarlyStopsTheProgram) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        float draw;
        std::vector<std::string> rows;  // from row 1; the report follows an empty row
        std::string picture;
    };
    const std::vector<Case> cases = {
        {"no header of the drawn picture", {"@1", "ykkönen", "@S", "@2 ", "kakkonen"}, 0.2f, {kBar}, "3"},
        {"no end mark", {"@1", "ykkönen", "@S", "@2 ", "kakkonen", "toinen rivi"}, 0.1f,
         {kBar, "kakkonen", "toinen rivi"}, "2"},
        {"an empty file", {}, 0.0f, {kBar}, "1"},
    };
    // One line of the screen, in the game's language (the English game
    // reads its own short file, with the same report but in English).
    const std::pair<Language, std::string> languages[] = {{LanguageOf("fi"), " loppui kesken kuvan "},
                                                          {LanguageOf("en"), " ended inside picture "}};
    for (const auto& [language, says] : languages)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(std::string(LanguageCode(language)));
        console.SetLanguage(language);
        WriteFile(c.lines);
        game.random.Queue({c.draw});
        int status = -1;
        std::string report;
        try {
            PictureFileViewer(game);
        } catch (const ProgramEnd& end) {
            status = end.status;
            report = end.message;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(report, "STOP: VSTRA-1.DAT" + says + c.picture);
        EXPECT_LE(report.size(), 80u);
        for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(static_cast<int>(i) + 1), c.rows[i]);
        const int after = static_cast<int>(c.rows.size()) + 1;
        EXPECT_EQ(Row(after), "");
        EXPECT_EQ(Row(after + 1), report);
        EXPECT_TRUE(device.ScriptDone());
    }
}

TEST_F(PictureScene, NoFileIsAMessageAndAKeyBack) {
    game.random.Queue({0.0f});
    device.Type("x");
    EXPECT_EQ(Run([&] { PictureFileViewer(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), "Kuvatiedostoa VSTRA-1.DAT ei löydy, joten kuvia ei nyt näytetä.");
    EXPECT_EQ(Row(2), "(The picture file VSTRA-1.DAT is missing, so there are no pictures today.)");

    // A folder of that name is no file either.
    std::filesystem::create_directory(folder / "VSTRA-1.DAT");
    game.random.Queue({0.0f});
    device.Type("x");
    EXPECT_EQ(Run([&] { PictureFileViewer(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), "Kuvatiedostoa VSTRA-1.DAT ei löydy, joten kuvia ei nyt näytetä.");
    EXPECT_EQ(Row(2), "(The picture file VSTRA-1.DAT is missing, so there are no pictures today.)");
}

}  // namespace
}  // namespace vorka::testing
