// The technical-work class: one action a visit.
#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/technical_class.hpp"

namespace vorka::testing {
namespace {

class TechnicalClassScene : public Scene {
protected:
    TechnicalClassScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows.
        WriteLabelScript({&label::Tekninenkuvaus, &label::Tekninenmenu});
    }
};

// The answer to "Mitä otat" is on row 10; what the choice says comes under it.
constexpr int kAnswerRow = 11;

TEST_F(TechnicalClassScene, WayOutAndUnknownChoicesLeaveWithoutAKey) {
    // Besides the way out, 4, these are numbers outside the menu, text, nothing at all and a
    // fraction; "1.5" must not be cut down to 1 and take the knife.
    for (const char* typed : {"4", "0", "abc", "", "5", "1.5"}) {
        SCOPED_TRACE(typed);
        // The same game serves each pass, so the state is copied afresh to show that this answer
        // changed nothing.
        const GameState before = game.state;
        device.TypeLine(typed);
        EXPECT_EQ(Run([&] { TechnicalClass(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state, before);
        EXPECT_EQ(Row(1), "[TEKNINENKUVAUS]");
        EXPECT_EQ(Row(2), "Teknisen työn luokka");
        EXPECT_EQ(console.CellAt(2, 1).fg, 3);
        EXPECT_EQ(Row(3), " 200.00 mk");
        EXPECT_EQ(Row(5), "[TEKNINENMENU]             █");
        EXPECT_EQ(Row(10), Answered("Mitä otat? ", typed));
        EXPECT_EQ(Row(kAnswerRow), "");
    }
}

TEST_F(TechnicalClassScene, SheathKnife) {
    // 0 is no knife yet, 1 a knife already taken and -1 a cupboard under guard. Only 0 changes, to
    // 1; the other two keep their value and just get their own line.
    struct Case {
        std::int16_t before, after;
        const char* says;
    };
    for (const Case& c : std::vector<Case>{{0, 1, "Nappaat puukon"},
                                           {1, 1, "Sinulla on jo puukko"},
                                           {-1, -1, "Et saa puukkoa, koska maikka vahtii puukkokaappia!"}}) {
        SCOPED_TRACE(c.before);
        game.state.sheathKnife = c.before;
        device.TypeLine("1");
        device.Type("x");
        EXPECT_EQ(Run([&] { TechnicalClass(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.sheathKnife, c.after);
        EXPECT_EQ(Row(kAnswerRow), c.says);
        EXPECT_EQ(ColourOf(c.says), 15);
    }
}

TEST_F(TechnicalClassScene, ScrewdriverLastPickWins) {
    // Kind 1 stores 1, while 2 and 3 both store -1, whatever was held before. The answer is read
    // as a number, so "01" is 1; "9", an empty line and "risti" leave the old value.
    struct Case {
        std::int16_t before;
        const char* kind;
        std::int16_t after;
        const char* says;
    };
    const std::vector<Case> cases = {
        {0, "1", 1, "Otat ristipäämeisselin"},   {0, "2", -1, "Otat lattapäämeisselin"},
        {0, "3", -1, "Otat erikoismeisselin"},   {1, "2", -1, "Otat lattapäämeisselin"},
        {-1, "1", 1, "Otat ristipäämeisselin"},  {-1, "01", 1, "Otat ristipäämeisselin"},
        {1, "9", 1, "Et siis haluakaan meisseliä?"}, {-1, "", -1, "Et siis haluakaan meisseliä?"},
        {0, "risti", 0, "Et siis haluakaan meisseliä?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        game.state.screwdriver = c.before;
        device.TypeLine("2");
        device.TypeLine(c.kind);
        device.Type("x");
        EXPECT_EQ(Run([&] { TechnicalClass(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.screwdriver, c.after);
        // The second question takes the answer row itself, so the remark lands one row lower, on
        // 12.
        EXPECT_EQ(Row(kAnswerRow), std::string("1 Risti, 2 Latta, 3 Vino<1,2,3>:") + c.kind);
        EXPECT_EQ(Row(kAnswerRow + 1), c.says);
    }
}

TEST_F(TechnicalClassScene, MarkerIsFoundOnceWithABeep) {
    device.TypeLine("3");
    device.Type("x");
    EXPECT_EQ(Run([&] { TechnicalClass(game); }), -1);
    EXPECT_EQ(game.state.marker, 1);
    EXPECT_EQ(device.Beeps(), 1);
    EXPECT_EQ(Row(kAnswerRow), "Tutkit pöytää ja löydät permanenttitussin");
    EXPECT_EQ(Row(kAnswerRow + 1), "POMMINOSA:Permanenttitussi");
    EXPECT_EQ(ColourOf("POMMINOSA:Permanenttitussi"), 15);

    device.TypeLine("3");
    device.Type("x");
    EXPECT_EQ(Run([&] { TechnicalClass(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state.marker, 1);
    // The count runs on over both visits, so a 1 here means that the second search made no sound.
    EXPECT_EQ(device.Beeps(), 1);
    EXPECT_EQ(Row(kAnswerRow), "Et löytänyt mitään erikoista pöydältä");
    EXPECT_EQ(Row(kAnswerRow + 1), "");
}

// Writes no label script of its own, so the scene shows the texts of the real data.
class TechnicalClassWithData : public Scene {};

TEST_F(TechnicalClassWithData, ScreenFitsWithTheRealTexts) {
    device.TypeLine("3");
    device.Type("x");
    EXPECT_EQ(Run([&] { TechnicalClass(game); }), -1);
    // The description may take any number of lines, so the title is found from the money row just
    // below it. The +8 and +9 are the distances from the title on row 2 to the answer on row 10
    // and the remark on row 11 in the scripted screen.
    const int title = RowOf(" 200.00 mk") - 1;
    ASSERT_GT(title, 0);
    EXPECT_EQ(Row(title), "Teknisen työn luokka");
    EXPECT_EQ(Row(title + 8), "Mitä otat? 3");
    EXPECT_EQ(Row(title + 9), "Tutkit pöytää ja löydät permanenttitussin");
}

}  // namespace
}  // namespace vorka::testing
