#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "devices/lines/plain_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"

namespace vorka {
namespace {

// The plain device on a pipe of typed lines, writing into a file.
class PlainDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(in_), 0);
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
    }
    void TearDown() override {
        ::close(in_[0]);
        if (in_[1] >= 0) ::close(in_[1]);
        std::fclose(out_);
    }
    // Lines the player typed; `end` closes the input after them.
    void Typed(const std::string& lines, bool end = true) {
        ASSERT_EQ(::write(in_[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        if (end) {
            ::close(in_[1]);
            in_[1] = -1;
        }
    }
    std::string Written() {
        std::fflush(out_);
        std::string text;
        std::rewind(out_);
        for (int c; (c = std::fgetc(out_)) != EOF;) text.push_back(static_cast<char>(c));
        return text;
    }
    PlainOptions Options(bool mute = false) { return PlainOptions{mute, in_[0], fileno(out_)}; }

    int in_[2] = {-1, -1};
    std::FILE* out_ = nullptr;
};

TEST_F(PlainDeviceTest, LinesAnswerPromptsAndKeyWaitsAndTheEndOfInputEndsTheGame) {
    Typed("Matti\x1b[2J\n\nKT4815\n<esc>\n<ylös>\nabc\n");  // an escape sequence typed into the pipe
    PlainDevice device(Options());
    Console console(device);
    console.WriteLine("Tervetuloa");
    EXPECT_EQ(console.ReadText("Nimi", true), "Matti[2J");
    console.WriteLine("Paina jotain");
    console.WaitKey();                             // the empty line
    EXPECT_EQ(console.ReadKeys(6), "KT4815");       // a code on one line
    EXPECT_EQ(console.ReadKeys(1), "\x1b");
    EXPECT_EQ(console.ReadKeys(1), std::string("\0H", 2));
    // A line wait drops what is left of a line typed for a key.
    EXPECT_EQ(console.ReadKeys(1), "a");
    console.WriteLine();
    try {
        console.ReadText("Vielä"_cp, true);
        FAIL() << "the end of the input did not end the game";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 0);
    }
    device.Finish();
    // The input is no terminal, so each line is echoed after its prompt;
    // each key wait is cued, and its keys answer the cue.
    EXPECT_EQ(Written(),
              "Tervetuloa\nNimi? Matti[2J\nPaina jotain\n[näppäin] \n"  // never the escape
              "[näppäin] KT4815\n[näppäin] <esc>\n[näppäin] <ylös>\n[näppäin] abc\nVielä? \n[Peli päättyi.]\n");
}

TEST_F(PlainDeviceTest, ALookAtTheKeyboardTakesALineOnlyOnceTheGameRunsByItself) {
    Typed("<vasen>\n+\n", false);
    PlainDevice device(Options());
    Console console(device);
    console.Write("Valitse");
    // Right after the game last asked for something, a look finds nothing:
    // those lines may be meant for the next prompt.
    EXPECT_EQ(console.PollKey(), "");
    // Pauses that follow each other keep the game's pace, and one whose time
    // has already passed asks the device for nothing. A pause longer than the
    // pace's slack always ends in the future, however late the test runs.
    const long pause = 20 * Console::kPauseIterationsPerMilli;  // the slack is 10 ms
    console.Pause(pause);
    EXPECT_EQ(console.PollKey(), std::string("\0K", 2));
    EXPECT_EQ(console.PollKey(), "");  // one line a pause at most
    console.Pause(pause);
    EXPECT_EQ(console.PollKey(), "+");
    console.Pause(pause);
    EXPECT_EQ(console.PollKey(), "");  // nothing typed yet: the game goes on
    Typed("");                         // the player has gone
    console.Pause(pause);
    EXPECT_THROW(console.PollKey(), ProgramEnd);
}

TEST_F(PlainDeviceTest, TheBeepIsALineUnlessMuted) {
    for (bool mute : {false, true}) {
        SetUp();
        Typed("\n");
        {
            PlainDevice device(Options(mute));
            Console console(device);
            console.WriteLine("Hälytys!"_cp);
            console.Beep();
            console.Tone(440, 2);  // tones are silent either way
            console.WaitKey();
        }
        EXPECT_EQ(Written(), mute ? "Hälytys!\n[näppäin] \n[Peli päättyi.]\n"
                                  : "Hälytys!\n[piippaus]\n[näppäin] \n[Peli päättyi.]\n")
            << mute;
        TearDown();
    }
    SetUp();  // for the fixture's own TearDown
}

}  // namespace
}  // namespace vorka
