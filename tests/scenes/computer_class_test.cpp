// The computer class: the card and the keypad on the door, the five choices.
#include <fstream>
#include <string>
#include <vector>

#include "core/labels.hpp"
#include "scene.hpp"
#include "school/computer_class.hpp"
#include "school/keypad_lock.hpp"
#include "core/text_cipher.hpp"

namespace vorka::testing {
namespace {

constexpr int kAnswerRow = 12;  // under "Mitä teet? " on row 11

// Shared set-up for the visits to the class: a door whose code is known and a player who holds the
// lock card. Each test scripts its keys on the device first and then runs ComputerClass, which
// uses them up in order, so the typing has to follow the path from keypad to menu to choice.
class ClassScene : public Scene {
protected:
    ClassScene() {
        // Each section is its own label in brackets, a menu as many lines as
        // its frame has rows.
        WriteLabelScript({&label::Atkuvaus, &label::Atkmenu, &label::Searchdesk, &label::Grabdisk});
        LoadKeypadLayout(game);
        // The code is run through TextCipher before it is stored. OpenDoor asks KeypadCodeOf for
        // the keys, so the tests don't repeat the code's form.
        std::string code = "1#0*";
        TextCipher(code, 1);
        SetKeypadCode(game.state, code);
        // With card at 1 the door goes on to the keypad; 0, -1 and -4 are turned away in the first
        // test.
        game.state.card = 1;
    }

    // The right code, typed on the pad as the lock reads it.
    void OpenDoor() { device.Type(KeypadCodeOf(game.state)); }

    // Plays until the class waits for more than the script holds: the screen
    // is then what the player sees at that wait. The next visit starts at the
    // door again.
    void PlayUntilStuck() { EXPECT_THROW(ComputerClass(game), ScriptExhausted); }
};

// No key is scripted, so the refusal has to end by itself: the clock moves exactly one second
// (1'000'000 microseconds). The keypad's graphics screen must not appear, and comparing the whole
// state shows that a refusal changes nothing.
TEST_F(ClassScene, WithoutTheLockCardTheDoorStaysShut) {
    struct Case {
        std::int16_t card;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{{0, "Hanki kortti!"},
                                           {-1, "Väärä kortti! Vain lukkokortti kelpaa!"},
                                           {-4, "Väärä kortti! Vain lukkokortti kelpaa!"}}) {
        SCOPED_TRACE(c.card);
        game.state.card = c.card;
        const GameState before = game.state;
        const std::int64_t start = device.Now();
        EXPECT_EQ(Run([&] { ComputerClass(game); }), -1);
        EXPECT_EQ(Row(1), c.message);
        EXPECT_EQ(device.Now() - start, 1'000'000);
        EXPECT_FALSE(device.SawGraphics());
        EXPECT_EQ(game.state, before);
    }
}

// The four digits are the wrong code and "x" is the key that ends the message. ScriptDone proves
// that both were read, and the missing [ATKUVAUS] that the class was never drawn.
TEST_F(ClassScene, AWrongCodeSendsThePlayerBackAfterAKey) {
    const GameState before = game.state;
    device.Type("0000");
    device.Type("x");
    EXPECT_EQ(Run([&] { ComputerClass(game); }), -1);
    EXPECT_TRUE(device.SawGraphics());
    EXPECT_EQ(Row(1), "Väärä koodi! Etsi se");
    EXPECT_FALSE(ScreenHas("[ATKUVAUS]"));
    EXPECT_EQ(game.state, before);
    EXPECT_TRUE(device.ScriptDone());
}

// None of the four other answers, the empty line included, is a choice from 1 to 5. The last
// screen has the frame and "Mitä teet? 5" in their usual rows, so the earlier answers left nothing
// behind.
TEST_F(ClassScene, TheRightCodeOpensTheClassAndOtherChoicesRedrawIt) {
    const GameState before = game.state;
    OpenDoor();
    for (const char* other : {"0", "6", "abc", ""}) device.TypeLine(other);
    device.TypeLine("5");
    EXPECT_EQ(Run([&] { ComputerClass(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state, before);
    EXPECT_EQ(Row(1), "[ATKUVAUS]");
    EXPECT_EQ(Row(2), "ATK-luokka");
    EXPECT_EQ(console.CellAt(2, 1).fg, 3);
    EXPECT_EQ(Row(3), " 200.00 mk");
    std::string menuRow = "[ATKMENU]";
    // The 9 characters of "[ATKMENU]" are padded to 27, which puts the frame's right side in
    // column 28.
    menuRow.resize(27, ' ');
    EXPECT_EQ(Row(5), menuRow + "█");
    // The block character takes three bytes in UTF-8, so substr(0, 3) is one character on the
    // screen.
    EXPECT_EQ(Row(10).substr(0, 3), "█");  // the bottom bar under five inner rows
    EXPECT_EQ(Row(11), "Mitä teet? 5");
}

// With the computer not crashed, choice 2 costs a life (3 to 2) and gives neither wires nor the
// beep that comes with a find.
TEST_F(ClassScene, TheWiresOfARunningComputerShock) {
    game.state.lives = 3;
    OpenDoor();
    device.TypeLine("2");
    PlayUntilStuck();
    EXPECT_EQ(Row(kAnswerRow), "ZAP! Menetät sähköiskusta yhden elämän!");
    EXPECT_EQ(game.state.lives, 2);
    EXPECT_EQ(game.state.wires, 0);
    EXPECT_EQ(device.Beeps(), 0);
}

TEST_F(ClassScene, TheLastLifeLostToTheWiresIsTheBurialAtOnce) {
    game.state.lives = 1;
    OpenDoor();
    device.TypeLine("2");
    device.Type("x");  // the burial screen's key: the class waits for none first
    EXPECT_EQ(Run([&] { ComputerClass(game); }), 0);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(game.state.lives, 0);
    EXPECT_TRUE(ScreenHas("Kuolit koska sinulta loppuivat elämät"));
}

// Three visits share one state and one beep counter, so the later counts build on the earlier: one
// beep after the first wires, two after the second.
TEST_F(ClassScene, AfterTheCrashTheComputerIsRefusedAndTheWiresComeOut) {
    game.state.computerCrashed = 1;
    game.state.lives = 3;
    OpenDoor();
    device.TypeLine("1");
    PlayUntilStuck();
    EXPECT_EQ(Row(kAnswerRow), "Sorry, kone on kaatunut!");

    OpenDoor();
    device.TypeLine("2");
    PlayUntilStuck();
    EXPECT_EQ(Row(kAnswerRow), "Revit koneesta johdot");
    EXPECT_EQ(Row(kAnswerRow + 1), "Saat POMMINOSAN: Johdot");
    EXPECT_EQ(game.state.wires, 1);
    EXPECT_EQ(game.state.lives, 3);
    EXPECT_EQ(device.Beeps(), 1);

    // As often as the player likes.
    game.state.wires = 0;
    // This visit is played to its end: "x" answers the wait after the wires and "5" leaves. The
    // wires were set back to 0 above, so finding 1 again shows a second taking and not the first
    // one's leftover.
    OpenDoor();
    device.TypeLine("2");
    device.Type("x");
    device.TypeLine("5");
    EXPECT_EQ(Run([&] { ComputerClass(game); }), -1);
    EXPECT_EQ(game.state.wires, 1);
    EXPECT_EQ(device.Beeps(), 2);
    EXPECT_EQ(game.state.lives, 3);
}

// The first search sets logo to 1 and beeps. The second finds it set and only prints the message,
// so the beep count stays at 1. The message is in colour 15, and the foreground must be back at 7
// afterwards.
TEST_F(ClassScene, TheDeskGivesTheLogoOnce) {
    OpenDoor();
    device.TypeLine("3");
    PlayUntilStuck();
    EXPECT_EQ(Row(kAnswerRow), "[SEARCHDESK]");
    EXPECT_EQ(game.state.logo, 1);
    EXPECT_EQ(device.Beeps(), 1);

    OpenDoor();
    device.TypeLine("3");
    PlayUntilStuck();
    EXPECT_EQ(Row(kAnswerRow), "Olet tutkinut jo pöydän...");
    EXPECT_EQ(ColourOf("Olet tutkinut"), 15);
    EXPECT_EQ(console.Foreground(), 7);
    EXPECT_EQ(device.Beeps(), 1);
    EXPECT_EQ(game.state.logo, 1);
}

// Any value but 0 counts as holding disks: 0 becomes -1, while 10 and -1 are refused and kept. The
// third case is the state the first one leaves.
TEST_F(ClassScene, TheDisksOnlyWhileNoneAreHeld) {
    struct Case {
        std::int16_t disks;
        const char* row;
        std::int16_t after;
    };
    for (const Case& c : std::vector<Case>{{0, "[GRABDISK]", -1},
                                           {10, "Sinulla on jo diskettejä", 10},
                                           {-1, "Sinulla on jo diskettejä", -1}}) {
        SCOPED_TRACE(c.disks);
        game.state.disks = c.disks;
        OpenDoor();
        device.TypeLine("4");
        PlayUntilStuck();
        EXPECT_EQ(Row(kAnswerRow), c.row);
        EXPECT_EQ(game.state.disks, c.after);
    }
}

// The first visit stops at the login screen to check its greeting. The second types six wrong
// characters there, and the "5" after them is then read by the class menu, which shows that the
// failed login returned to it.
TEST_F(ClassScene, ARunningComputerIsUsedAndAFailedLoginComesBack) {
    OpenDoor();
    device.TypeLine("1");
    PlayUntilStuck();
    EXPECT_NE(Row(1).find("Welcome to the KSDBS"), std::string::npos);

    OpenDoor();
    device.TypeLine("1");
    device.Type("xxxxxx");
    device.TypeLine("5");
    EXPECT_EQ(Run([&] { ComputerClass(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Row(1), "[ATKUVAUS]");
    // A failed login must not count as a crash, or the next use would be refused.
    EXPECT_EQ(game.state.computerCrashed, 0);
}

}  // namespace
}  // namespace vorka::testing
