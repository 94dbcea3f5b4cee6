// The bomb: the seven parts, the eight steps, the explosion and the ending's
// colour run.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/bomb.hpp"
#include "school/office.hpp"

namespace vorka::testing {
namespace {

constexpr const char* kRightOrder = "68174523";

void HoldEveryPart(GameState& state) {
    state.screwdriver = 1;
    state.gunpowder = 1;
    state.wires = 1;
    state.marker = 1;
    state.knife = 1;
    state.fuse10A = 1;
    state.logo = 1;
}

class BombScene : public Scene {
protected:
    BombScene() {
        // Each section is its own label in brackets: the tests see which one
        // came and in which colour, whatever the real texts say.
        WriteLabelScript({&label::Kansliakuvaus, &label::Kansliabombmenu, &label::Explosion, &label::Noexplosion, &label::Outro});
        HoldEveryPart(game.state);
        game.state.officeKey = 1;
    }

    bool AnySaveFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".VSF") return true;
        return false;
    }
};

TEST(BombParts, CompleteOnlyWithAllSevenOfTheRightKind) {
    GameState state;
    HoldEveryPart(state);
    EXPECT_TRUE(BombComplete(state));
    // A spare 5 A fuse is no part of the test; the building itself refuses it.
    state.fuse5A = 1;
    EXPECT_TRUE(BombComplete(state));

    using Part = std::int16_t GameState::*;
    for (Part part : {&GameState::screwdriver, &GameState::gunpowder, &GameState::wires, &GameState::marker,
                      &GameState::knife, &GameState::fuse10A, &GameState::logo}) {
        for (std::int16_t wrong : {0, -1, 2}) {
            GameState missing;
            HoldEveryPart(missing);
            missing.*part = wrong;
            EXPECT_FALSE(BombComplete(missing)) << wrong;
        }
    }
}

TEST_F(BombScene, StepsAreListedUnderTheOfficeMenuInBrightWhite) {
    device.TypeLine("3");
    device.Quit();  // stop at the order prompt and look at the screen there
    EXPECT_EQ(Run([&] { Office(game); }), 130);
    const int first = RowOf("1 Liität omat johtosi kahvinkeittimeen");
    ASSERT_GT(first, 0);
    EXPECT_EQ(Row(first - 1), "Mitä teet? 3");
    const std::vector<std::string> steps = {
        "1 Liität omat johtosi kahvinkeittimeen",
        "2 Suljet kahvinkeittimen",
        "3 Tarraa VORKA-logo kahvinkeittimen pohjaan",
        "4 Katkaiset tussin veitsellä ja laitat sen pystyyn ruutiin",
        "5 Laitat sulakkeen kahvinkeittimen sulakkeen tilalle",
        "6 Avaat ruuvimeisselillä kahvinkeittimen",
        "7 Asetat ruudin johtoihin ja laitat kahvinkeittimen taakse",
        "8 Katkaiset kahvinkeittimen johdot veitsellä",
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(Row(first + static_cast<int>(i)), steps[i]);
        EXPECT_EQ(console.CellAt(first + static_cast<int>(i), 1).fg, 15);
    }
    EXPECT_EQ(Row(first + 8), "Syötä oikea työjärjestys, esim.12345678:");
    EXPECT_TRUE(ScreenHas("[KANSLIABOMBMENU]"));
}

TEST_F(BombScene, MissingPartStopsAtTheOfficeWithoutTheSteps) {
    game.state.gunpowder = -1;  // the gang's powder
    device.TypeLine("3");
    device.Type("x");
    EXPECT_EQ(Run([&] { Office(game); }), -1);
    EXPECT_TRUE(ScreenHas("Sinulla ei ole kaikkea tarvittavaa"));
    EXPECT_FALSE(ScreenHas("Syötä oikea työjärjestys"));
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(BombScene, OnlyTheRightOrderWithTheRightPartsExplodes) {
    struct Case {
        const char* order;
        std::function<void(GameState&)> change;
        bool explodes;
    };
    const auto same = [](GameState&) {};
    const std::vector<Case> cases = {
        {kRightOrder, same, true},
        {"12345678", same, false},
        {"6817452", same, false},      // a step left out
        {"681745231", same, false},    // a ninth digit
        {"6817 4523", same, false},    // a blank inside
        {"68174532", same, false},
        {"", same, false},
        {kRightOrder, [](GameState& s) { s.fuse5A = 1; }, false},  // both fuses in
        {kRightOrder, [](GameState& s) { s.gunpowder = -1; }, false},
        {kRightOrder, [](GameState& s) { s.screwdriver = -1; }, false},
        {kRightOrder, [](GameState& s) { s.fuse10A = 0; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        HoldEveryPart(game.state);
        game.state.fuse5A = 0;
        c.change(game.state);
        const GameState before = game.state;
        device.TypeLine(c.order);
        device.Type("x");
        if (c.explodes) device.Type("y");  // the closing screen
        EXPECT_EQ(Run([&] { BuildBomb(game); }), c.explodes ? 0 : -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state, before);
        if (c.explodes) {
            EXPECT_EQ(Row(1), "[OUTRO]");
        } else {
            // Back to the office on a cleared screen.
            EXPECT_EQ(Screen(), std::string(25, '\n'));
        }
    }
}

TEST_F(BombScene, FailureIsYellowAndTakesTwoKeysBackToTheLobby) {
    device.TypeLine("3");
    device.TypeLine("12345678");
    device.Quit();
    EXPECT_EQ(Run([&] { Office(game); }), 130);
    EXPECT_EQ(Row(1), "[NOEXPLOSION]");
    EXPECT_EQ(ColourOf("[NOEXPLOSION]"), 14);

    device.TypeLine("3");
    device.TypeLine("12345678");
    device.Type("x");  // the failure screen
    device.Type("y");  // the office's own wait, on the cleared screen
    EXPECT_EQ(Run([&] { Office(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_TRUE(BombComplete(game.state));
}

TEST_F(BombScene, ExplosionInBrightWhiteThenTheEnding) {
    device.TypeLine("3");
    device.TypeLine(kRightOrder);
    device.Quit();
    EXPECT_EQ(Run([&] { Office(game); }), 130);
    EXPECT_EQ(Row(1), "[EXPLOSION]");
    EXPECT_EQ(ColourOf("[EXPLOSION]"), 15);

    device.TypeLine("3");
    device.TypeLine(kRightOrder);
    device.Type("x");
    device.Type("y");
    EXPECT_EQ(Run([&] { Office(game); }), 0);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), "[OUTRO]");
    EXPECT_FALSE(ScreenHas("[EXPLOSION]"));
    EXPECT_FALSE(AnySaveFile());
}

TEST_F(BombScene, EndingRunsColourOneThroughAllSixtyFourValuesAndBackToBlue) {
    // The player sits idle through the colour run and then closes the window
    // at the last key wait: the screen and palette are as that wait shows them.
    device.Idle(10'000);
    device.Quit();
    EXPECT_EQ(Run([&] { Ending(game); }), 130);

    EXPECT_EQ(Row(1), "[OUTRO]");
    EXPECT_EQ(ColourOf("[OUTRO]"), 1);
    const auto& palettes = device.Palettes();
    ASSERT_EQ(palettes.size(), 66u);  // the standard one, 64 steps, blue again
    for (int v = 0; v < 64; ++v) {
        SCOPED_TRACE(v);
        auto expected = kStandardPalette;
        expected[1] = static_cast<std::uint8_t>(v);
        EXPECT_EQ(palettes[static_cast<std::size_t>(v) + 1], expected);
    }
    EXPECT_EQ(palettes.back(), kStandardPalette);
    EXPECT_FALSE(AnySaveFile());
}

// The closing screen as it ships: the colour run is for the frame and the big
// letters; once it has passed, colour 1 is dark blue on black again, and the
// words the player reads while the game waits for the last key must not be
// in it.
class ShippedEnding : public Scene {};

TEST_F(ShippedEnding, WordsStayReadableAfterTheColourRun) {
    device.Idle(10'000);
    device.Quit();
    EXPECT_EQ(Run([&] { Ending(game); }), 130);
    ASSERT_EQ(device.Palettes().back(), kStandardPalette);

    const auto isLetter = [](std::uint8_t c) {
        // a to z either case, and ä ö å Ä Ö Å as code page 437 has them.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x84 || c == 0x94 || c == 0x86 ||
               c == 0x8E || c == 0x99 || c == 0x8F;
    };
    int letters = 0;
    int inTheRun = 0;  // frame and block cells that the colour run lights up
    std::string dark;  // the rows with a letter left in the run's colour
    for (int r = 1; r <= console.Rows(); ++r) {
        bool rowIsDark = false;
        for (int c = 1; c <= 80; ++c) {
            const Cell& cell = console.CellAt(r, c);
            if (isLetter(cell.ch)) {
                ++letters;
                rowIsDark = rowIsDark || cell.fg == 1;
            } else if (cell.ch != ' ' && cell.fg == 1) {
                ++inTheRun;
            }
        }
        if (rowIsDark) dark += Row(r) + "\n";
    }
    EXPECT_EQ(dark, "");
    EXPECT_GT(letters, 200);  // the story, the credits and the thanks are there
    EXPECT_GT(inTheRun, 200);  // and so are the frame and the big letters

    const int thanks = RowOf("KIITOS PELAAMISESTA!");
    ASSERT_GT(thanks, 0);
    EXPECT_GE(ColourOf("KIITOS PELAAMISESTA!"), 9);  // a bright colour, not the dim grey of the small print
    EXPECT_EQ(console.CellAt(thanks, 2).fg, 1);      // its line's frame runs with the rest
    EXPECT_EQ(console.CellAt(thanks, 79).fg, 1);
}

// One tick (1/18.2 s) a step: the run takes about 3.5 seconds.
TEST_F(BombScene, EndingTakesOneTickAStepAndEndsWithStatusZero) {
    device.Type("x");
    const std::int64_t start = device.Now();
    EXPECT_EQ(Run([&] { Ending(game); }), 0);
    EXPECT_TRUE(device.ScriptDone());
    const double ticks = static_cast<double>(device.Now() - start) / 1e6 * (1193182.0 / 65536.0);
    EXPECT_GE(ticks, 63.0);
    EXPECT_LE(ticks, 64.5);
}

}  // namespace
}  // namespace vorka::testing
