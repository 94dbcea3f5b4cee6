// The informant's quiz: the drawn question, the answer compared through
// Capitalise, the file's odd blocks, and the two secrets behind a right answer.
#include "shop/quiz.hpp"

#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/keypad_lock.hpp"
#include "core/text_cipher.hpp"

namespace vorka::testing {
namespace {

std::string Blocks(int n) {
    std::string bar;
    for (int i = 0; i < n; ++i) bar += "█";
    return bar;
}

// The columns a text takes on the screen.
int Columns(const std::string& utf8) { return static_cast<int>(Utf8ToCp437(utf8)->size()); }

// A question line as it stands on the screen: the green edge at column 40.
std::string Edged(const std::string& utf8) { return utf8 + std::string(39 - Columns(utf8), ' ') + "█"; }

const std::vector<std::string> kQuiz = {
    "# kommentti ennen kysymyksiä",
    "@1",
    "Missä Sibelius syntyi?",
    "@V:Hämeenlinna",
    "@S",
    "@2 otsikon perässä tekstiä",
    "Kaksirivinen",
    "kysymys?",
    "@V:ensin väärä",
    "@V:Åland",
    "@S",
    "@3",
    "Tässä ei ole vastausta.",
    "@S",
    "@4",
    "@V:Sana, jossa pilkku",
    "Neljäs",
    "@S",
};

constexpr float kQuestion1 = 0.0f;
constexpr float kQuestion2 = 0.25f;
constexpr float kQuestion3 = 0.5f;
constexpr float kQuestion4 = 0.9999f;

class QuizScene : public Scene {
protected:
    QuizScene() {
        std::ofstream out(folder / "MAIN.DAT", std::ios::binary | std::ios::trunc);
        // Two lines in the frame of three, as the informant's menu has.
        out << "@LBL:PULTSARIMENU\r\n[PULTSARIMENU]\r\n|\r\n@EOF\r\n";
        WriteQuiz(kQuiz);
    }

    void WriteQuiz(const std::vector<std::string>& lines) {
        std::ofstream out(folder / "VSTRA-1.TAB", std::ios::binary | std::ios::trunc);
        for (const std::string& utf8 : lines) {
            std::string line = *Utf8ToCp437(utf8);
            TextCipher(line, 1);
            out << line << "\r\n";
        }
    }

    // The typed answer as the keyboard delivers it.
    void Answer(const std::string& utf8) { device.TypeLine(*Utf8ToCp437(utf8)); }

    // Stores a code in the record the way start-up does.
    void StoreCode(std::string code) {
        TextCipher(code, 1);
        SetKeypadCode(game.state, code);
    }
};

TEST_F(QuizScene, TheQuestionStandsBetweenBarsWithAGreenEdge) {
    game.random.Queue({kQuestion2});
    Answer("väärin");
    device.Type("x");
    EXPECT_EQ(Run([&] { Quiz(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), Blocks(40));
    EXPECT_EQ(console.CellAt(1, 1).fg, 2);
    EXPECT_EQ(Row(2), Edged("Kaksirivinen"));
    EXPECT_EQ(Row(3), Edged("kysymys?"));
    EXPECT_EQ(console.CellAt(2, 1).fg, 15);
    EXPECT_EQ(console.CellAt(2, 40).fg, 2);
    EXPECT_EQ(Row(4), Blocks(40));
    EXPECT_EQ(Row(5), "Vastaus?väärin");
    EXPECT_EQ(console.CellAt(5, 1).fg, 15);
    EXPECT_EQ(Row(6), "Sorry, HIK, mutta et osannut!");
    EXPECT_EQ(console.CellAt(6, 1).fg, 7);
    EXPECT_FALSE(ScreenHas("@V:"));
    EXPECT_FALSE(ScreenHas("Åland"));
}

// The typed line is taken as typed and both sides go through Capitalise:
// letter case does not count, ä ö å included; blanks and commas do.
TEST_F(QuizScene, TheAnswerIsComparedThroughCapitalise) {
    struct Case {
        float draw;
        const char* typed;
        bool right;
    };
    const std::vector<Case> cases = {
        {kQuestion1, "Hämeenlinna", true},
        {kQuestion1, "HÄMEENLINNA", true},
        {kQuestion1, "hämeenlinna", true},
        {kQuestion1, "hÄMEENLINNA", true},
        {kQuestion1, " Hämeenlinna", false},
        {kQuestion1, "Hämeenlinna ", false},
        {kQuestion1, "Hameenlinna", false},
        {kQuestion1, "", false},
        {kQuestion2, "åland", true},
        {kQuestion2, "ÅLAND", true},
        {kQuestion2, "ensin väärä", false},  // the last answer of a block counts
        {kQuestion4, "sana, jossa pilkku", true},  // the answer line may come first
        {kQuestion4, "Sana jossa pilkku", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.typed + "\"");
        game.random.Queue({c.draw});
        Answer(c.typed);
        if (c.right) {
            device.TypeLine("3");
        } else {
            device.Type("x");
        }
        EXPECT_EQ(Run([&] { Quiz(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(Row(1) == "Pultsarin tietoja...", c.right);
        EXPECT_EQ(ScreenHas("Sorry, HIK, mutta et osannut!"), !c.right);
    }
}

// A question that is not all there is never asked: no answer, the empty
// one included, gets past a damaged file to the informant's secrets.
TEST_F(QuizScene, ADamagedFileIsAMessageAndAKeyBack) {
    std::string random;
    for (int i = 0; i < 600; ++i) random += static_cast<char>((i * 7919 + 13) % 256);
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // deciphered; empty with raw set
        std::string raw;
        float draw;
    };
    const std::vector<Case> cases = {
        {"an empty file", {}, "", kQuestion1},
        {"random bytes", {}, random, kQuestion1},
        {"no such block", {"@1", "Vain yksi", "@V:eka", "@S"}, "", kQuestion4},
        {"a block without its end", {"@1", "Ensimmäinen", "@V:eka"}, "", kQuestion1},
        {"a block without an answer", kQuiz, "", kQuestion3},
        {"an answer of blanks", {"@1", "Kysymys?", "@V:   ", "@S"}, "", kQuestion1},
        {"a block without a question", {"@1", "@V:eka", "@S"}, "", kQuestion1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.lines.empty()) {
            std::ofstream(folder / "VSTRA-1.TAB", std::ios::binary | std::ios::trunc) << c.raw;
        } else {
            WriteQuiz(c.lines);
        }
        game.random.Queue({c.draw});
        device.Type("x");
        EXPECT_EQ(Run([&] { Quiz(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(Row(1), "Kysymystiedosto VSTRA-1.TAB on vaurioitunut, eikä pultsari puhu ilman sitä.");
        EXPECT_EQ(Row(2), "(The question file VSTRA-1.TAB is damaged and the wino won't talk without it.)");
        EXPECT_FALSE(ScreenHas("Vastaus?"));
    }
}

TEST_F(QuizScene, NoFileIsAMessageAndAKeyBack) {
    std::filesystem::remove(folder / "VSTRA-1.TAB");
    game.random.Queue({kQuestion1});
    device.Type("x");
    EXPECT_EQ(Run([&] { Quiz(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), "Kysymystiedostoa VSTRA-1.TAB ei löydy, eikä pultsari puhu ilman sitä.");
    EXPECT_EQ(Row(2), "(The question file VSTRA-1.TAB is missing and the wino won't talk without it.)");
}

TEST_F(QuizScene, TheInformantsMenuLeavesAtOnceOnAnythingElse) {
    for (const char* typed : {"3", "0", "", "abc", "1.5", "-1"}) {
        SCOPED_TRACE(typed);
        game.random.Queue({kQuestion1});
        Answer("Hämeenlinna");
        device.TypeLine(typed);
        EXPECT_EQ(Run([&] { Quiz(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(Row(1), "Pultsarin tietoja...");
        EXPECT_EQ(console.CellAt(1, 1).fg, 3);
        EXPECT_EQ(Row(2), Blocks(41));
        EXPECT_EQ(Row(3), "[PULTSARIMENU]" + std::string(26, ' ') + "█");
        EXPECT_EQ(Row(4), "|" + std::string(39, ' ') + "█");
        EXPECT_EQ(Row(5), std::string(40, ' ') + "█");
        // The two-line menu leaves the prompt on the frame's bottom bar.
        const std::string prompt = "Mitä haluut tietää? " + std::string(typed);
        EXPECT_EQ(Row(6), prompt + Blocks(41 - Columns(prompt)));
        EXPECT_EQ(Row(7), "");
    }
}

TEST_F(QuizScene, TheSecondSecretIsTheLoginPassword) {
    game.random.Queue({kQuestion1});
    Answer("hämeenlinna");
    device.TypeLine("2");
    device.Type("x");
    const auto start = device.Now();
    EXPECT_EQ(Run([&] { Quiz(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(7), "Se on niinku se toi...KT4815");
    // A second to think before he says it: 18 ticks counted from the tick
    // he started in, so 17 to 18 ticks of time.
    EXPECT_GE(device.Now() - start, 17 * 54'900);
    EXPECT_LE(device.Now() - start, 18 * 55'000);
}

// The code the informant tells is the one the computer-class door opens with,
// in the same game: made, enciphered and stored as start-up does it.
TEST_F(QuizScene, TheFirstSecretOpensTheKeypad) {
    LoadKeypadLayout(game);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        StoreCode(MakeKeypadCode(game));
        game.random.Queue({kQuestion1});
        Answer("Hämeenlinna");
        device.TypeLine("1");
        device.Type("x");
        const auto start = device.Now();
        EXPECT_EQ(Run([&] { Quiz(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_GE(device.Now() - start, 17 * 54'900);
        const std::string told = Row(7);
        const std::string lead = "No se on tuota...";
        ASSERT_EQ(told.substr(0, lead.size()), lead);
        const std::string code = told.substr(lead.size());
        ASSERT_EQ(code.size(), 4u);

        for (char key : code) device.Type(std::string(1, key));
        int opened = -1;
        EXPECT_EQ(Run([&] { opened = KeypadLock(game); }), -1);
        EXPECT_EQ(opened, 1) << code;
        EXPECT_TRUE(device.ScriptDone());
    }
}

}  // namespace
}  // namespace vorka::testing
