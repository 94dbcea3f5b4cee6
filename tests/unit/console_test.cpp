/*
 * Drives the console against a scripted device: a test queues keys and idle time, calls the
 * console, then checks the text rows, the cells and the device's clock. The script has to be
 * queued before the call that consumes it, since a wait inside the console is what plays it out.
 * Time is simulated, so durations are compared to the microsecond, except where a delay counts
 * clock ticks. Callbacks and a quit leave a wait by throwing ProgramEnd, which the tests catch to
 * see where and when the wait broke off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "screen/screen_helpers.hpp"

namespace vorka {
namespace {

// Each test gets its own device and console, so cursor, colours, script and clock start anew. The
// device is declared first because the console is built on it and must be destroyed before it.
class ConsoleTest : public ::testing::Test {
protected:
    // Trailing blanks are cut, so an untouched row and a row of written spaces both read as "". A
    // test that cares about such a cell has to ask CellAt.
    std::string Row(int r) {
        std::string t = console.RowText(r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    ScriptedDevice device;
    Console console{device};
};

// Rows and columns count from 1: of 85 characters, 80 fill row 1 and 5 go to row 2, which leaves
// the cursor on column 6, the next free cell.
TEST_F(ConsoleTest, WritingWrapsAfterColumn80) {
    console.Write(std::string(85, 'x'));
    EXPECT_EQ(Row(1), std::string(80, 'x'));
    EXPECT_EQ(Row(2), "xxxxx");
    EXPECT_EQ(console.Row(), 2);
    EXPECT_EQ(console.Column(), 6);
}

// The 80th character already moves the cursor to the next row, so the line break straight after it
// must add nothing; otherwise "b" would land on row 3 with an empty row above it.
TEST_F(ConsoleTest, AFullLineAndItsLineBreakTakeOneRow) {
    console.WriteLine(std::string(80, 'a'));
    console.WriteLine("b");
    EXPECT_EQ(Row(1), std::string(80, 'a'));
    EXPECT_EQ(Row(2), "b");
    EXPECT_EQ(console.Row(), 3);
    // The swallowed line break is only the one right after the wrap.
    console.Write(std::string(80, 'c'));
    // One character after the wrap makes the line break count again: the c's fill row 3, "d"
    // stands on row 4 and the break moves on to row 5.
    console.Write("d");
    console.WriteLine();
    EXPECT_EQ(Row(4), "d");
    EXPECT_EQ(console.Row(), 5);
}

TEST_F(ConsoleTest, LeavingTheBottomScrollsOnlyTheWindow) {
    console.Locate(1, 1);
    console.Write("title bar");
    console.SetTextWindow(2, 23);
    console.Locate(24, 1);
    console.Write("status");
    console.Locate(2, 1);
    for (int i = 0; i < 23; ++i) console.WriteLine("line " + std::to_string(i));
    EXPECT_EQ(Row(1), "title bar");
    EXPECT_EQ(Row(2), "line 2");
    EXPECT_EQ(Row(22), "line 22");
    EXPECT_EQ(Row(23), "");  // the empty row the last line break opened
    EXPECT_EQ(Row(24), "status");
    // With a text window set, clearing stays inside it too, and home is the window's first row
    // rather than row 1.
    console.Clear();
    EXPECT_EQ(Row(1), "title bar");
    EXPECT_EQ(Row(2), "");
    EXPECT_EQ(console.Row(), 2);
}

TEST_F(ConsoleTest, ClearUsesTheBackgroundAndHomesTheCursor) {
    console.SetColour(14, 1);
    console.Write("abc");
    console.Clear();
    EXPECT_EQ(console.CellAt(10, 10).bg, 1);
    EXPECT_EQ(console.CellAt(10, 10).ch, ' ');
    EXPECT_EQ(console.Row(), 1);
    EXPECT_EQ(console.Column(), 1);
}

// Nine inner rows plus top and bottom edges fill rows 5 to 15, and the cursor ends on row 16.
// Column 28 is the right edge, the inner rows have no wall at column 1, and the colour in force
// before the green drawing is back afterwards.
TEST_F(ConsoleTest, MenuFrameOfNineTakesElevenRows) {
    console.Locate(5, 1);
    MenuFrame(console, 9);
    EXPECT_EQ(console.Row(), 16);
    EXPECT_EQ(console.CellAt(5, 28).ch, 0xDB);
    EXPECT_EQ(console.CellAt(6, 1).ch, ' ');
    EXPECT_EQ(console.CellAt(6, 28).ch, 0xDB);
    EXPECT_EQ(console.CellAt(6, 28).fg, 2);
    EXPECT_EQ(console.CellAt(15, 1).ch, 0xDB);
    EXPECT_EQ(console.CellAt(5, 29).ch, ' ');
    EXPECT_EQ(console.Foreground(), 7);
    console.Locate(1, 1);
    // With no inner rows the two edges still stand, on rows 1 and 2.
    WideMenuFrame(console, 0);
    EXPECT_EQ(console.CellAt(1, 41).ch, 0xDB);
    EXPECT_EQ(console.CellAt(2, 41).ch, 0xDB);
    EXPECT_EQ(console.Row(), 3);
}

// The true argument ends the line. A number that is not negative keeps a blank in the place of its
// minus sign, hence the space before 3.
TEST_F(ConsoleTest, WriteFormattedAndNumbers) {
    console.WriteFormatted("####.## mk", {200}, true);
    console.WriteNumber(3);
    console.WriteNumber(-5, true);
    EXPECT_EQ(Row(1), " 200.00 mk");
    EXPECT_EQ(Row(2), " 3 -5");
    EXPECT_EQ(console.Row(), 3);
}

struct LineCase {
    const char* typed;  // bytes typed, \r is Enter
    int redo;           // "Redo from start" lines expected
    float value;
};

// An empty line counts as 0 and is not refused, blanks around a number are ignored, and a number
// with letters after it is refused whole. "3abc", "x", "1" therefore gives two redo lines and the
// value 1.
TEST_F(ConsoleTest, NumberReadsSayRedoFromStart) {
    const LineCase cases[] = {
        {"\r", 0, 0}, {"7\r", 0, 7}, {" 2.5 \r", 0, 2.5f}, {"kaksi\r4\r", 1, 4}, {"3abc\rx\r1\r", 2, 1},
        {"12\b\b9\r", 0, 9},
    };
    for (const auto& c : cases) {
        // Clearing puts the prompt on row 1 and removes the redo lines of the case before, which
        // the count over all 25 rows would otherwise include.
        console.Clear();
        device.Type(c.typed);
        EXPECT_EQ(console.ReadSingle("Valintasi:", false), c.value) << c.typed;
        int redo = 0;
        for (int r = 1; r <= 25; ++r) redo += Row(r) == "Redo from start";
        EXPECT_EQ(redo, c.redo) << c.typed;
        EXPECT_EQ(Row(1).rfind("Valintasi:", 0), 0u);
    }
}

// 40000 is too large for an integer and is asked for again like a word would be; 2.5 is accepted
// and becomes 2, not 3. The true argument puts "? " after the prompt.
TEST_F(ConsoleTest, IntegerReadRoundsAndRefusesOverflow) {
    device.Type("40000\r2.5\r");
    EXPECT_EQ(console.ReadInteger("n", true), 2);
    EXPECT_EQ(Row(1), "n? 40000");
    EXPECT_EQ(Row(2), "Redo from start");
}

TEST_F(ConsoleTest, TextReadsTrimAndFixedReadsFit) {
    device.Type("  hello  \r");
    EXPECT_EQ(console.ReadText("Mitä otat"_cp, true), "hello");
    // Three blanks follow the question mark: one belongs to "? " and two are the typed ones,
    // echoed as they came. Only the returned text is trimmed. \x84 is ä in code page 437.
    EXPECT_EQ(Row(1), "Mit\x84 otat?   hello");
    EXPECT_EQ(console.Row(), 2);
    device.Type("Aleksanteri\r");
    // A fixed read always returns the width asked for: the 11 letters typed are cut to 10, shorter
    // input is padded with blanks, and an empty line gives 10 blanks.
    EXPECT_EQ(console.ReadFixed("", false, 10), "Aleksante" "r");
    device.Type("Ei\r");
    EXPECT_EQ(console.ReadFixed("", false, 10), "Ei        ");
    device.Type("\r");
    EXPECT_EQ(console.ReadFixed("", false, 10), std::string(10, ' '));
    device.Type(" a, \"b\" \r");
    EXPECT_EQ(console.ReadWholeLine("> "), " a, \"b\" ");
}

// An arrow counts as one key but yields two bytes, so two keys return three. The expected string
// needs its explicit length, or it would end at the NUL. Row 1 shows only the "5" because keys
// read this way leave no trace on the screen.
TEST_F(ConsoleTest, ArrowsAreNulAndScanLetterAndNeverEcho) {
    device.Arrow('K');
    device.Type("x");
    device.Type("5\r");
    EXPECT_EQ(console.ReadKeys(2), std::string("\0Kx", 3));
    EXPECT_EQ(console.ReadText("", false), "5");
    EXPECT_EQ(Row(1), "5");
}

// TypeAhead puts keys in the keyboard at once, while Type leaves them in the script until the
// console waits. That is why the third poll comes back empty although "c" is queued, and why
// WaitKey then finds it.
TEST_F(ConsoleTest, PollSeesOnlyWhatWasTypedBeforeAndNeverWaits) {
    device.TypeAhead("ab");
    device.Type("c");
    const auto before = device.Now();
    EXPECT_EQ(console.PollKey(), "a");
    EXPECT_EQ(console.PollKey(), "b");
    EXPECT_EQ(console.PollKey(), "");
    EXPECT_EQ(device.Now(), before);
    console.WaitKey();
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(ConsoleTest, SleepEndsAtAKeyAndLeavesItWaiting) {
    device.Idle(1500);
    device.Type("z");
    const auto start = device.Now();
    console.Sleep(20);
    EXPECT_EQ(device.Now() - start, 1'500'000);
    // The key still waits, and the next sleep runs its whole time: only a key
    // pressed during a sleep ends it.
    auto again = device.Now();
    // This idle time outlasts both sleeps below, 2 and 3 seconds of its 30, so nothing in the
    // script can cut them short.
    device.Idle(30'000);
    console.Sleep(2);
    EXPECT_EQ(device.Now() - again, 2'000'000);
    EXPECT_EQ(console.PollKey(), "z");
    // Nor does a key that sits in the keyboard before the sleep begins.
    device.TypeAhead("y");
    again = device.Now();
    console.Sleep(3);
    EXPECT_EQ(device.Now() - again, 3'000'000);
    EXPECT_EQ(console.PollKey(), "y");
    EXPECT_EQ(console.PollKey(), "");
}

TEST_F(ConsoleTest, DelaysCountTicks) {
    auto start = device.Now();
    console.DelayTicks(0);
    console.DelaySeconds(0);
    EXPECT_EQ(device.Now(), start);
    console.DelayTicks(18);
    // 18 ticks at 18.2065 a second are about 0.989 s. The tolerance is roughly one tick, since a
    // delay may begin anywhere within a tick.
    EXPECT_NEAR(static_cast<double>(device.Now() - start), 18 / 18.2065 * 1e6, 55'000);
    // A few seconds before midnight the wait still ends after 2 x 18 ticks.
    device.SetTimeOfDay(86399.0 - static_cast<double>(device.Now()) / 1e6);
    start = device.Now();
    console.DelaySeconds(2);
    EXPECT_NEAR(static_cast<double>(device.Now() - start), 36 / 18.2065 * 1e6, 55'000);
    // The clock stood one second before midnight and 36 ticks are about 1.98 s, so the time of day
    // has started over and is near 1. A wait comparing plain times of day would not have ended
    // there.
    EXPECT_LT(console.TimeOfDay(), 2.0f);
}

// The empty-count pauses last what their counts say, to the microsecond, and
// back to back they keep to their deadlines: time the game spends between two
// (drawing a frame) is taken out of the next, unless another wait came
// between or the game fell too far behind.
TEST(ConsolePause, PausesKeepThePaceTheirCountsSay) {
    // Time added to spent reaches the console through the clock it reads, without any wait taking
    // place, as if the game had been busy drawing.
    struct DrawingClock : ScriptedDevice {
        std::int64_t spent = 0;  // time the game spent outside waits
        std::int64_t MonotonicMicros() override { return ScriptedDevice::MonotonicMicros() + spent; }
    };
    constexpr long kMilli = Console::kPauseIterationsPerMilli;
    struct Case {
        const char* what;
        std::function<void(Console&, DrawingClock&)> play;
        std::int64_t lasted;  // micros on the device's clock
    };
    const std::vector<Case> cases = {
        {"500 is a millisecond and a quarter", [](Console& c, DrawingClock&) { c.Pause(500); }, 1250},
        {"nothing for no count", [](Console& c, DrawingClock&) { c.Pause(0); }, 0},
        {"drawing between pauses is taken out of the next",
         [](Console& c, DrawingClock& d) {
             // The first 300 come before any pause and so add to the total. The pauses then end at
             // 1300, 2300 and 3300, each later 300 being absorbed by the pause that follows it.
             for (int i = 0; i < 3; ++i) {
                 d.spent += 300;
                 c.Pause(kMilli);
             }
         },
         300 + 3000},
        {"another wait between: the next pause starts when asked",
         [](Console& c, DrawingClock& d) {
             c.Pause(kMilli);
             // Tone lengths are in ticks of 18.2 to the second, so 0.0182 is 1 ms. The tone breaks
             // the chain of deadlines, and the 300 spent after it is not made up.
             c.Tone(1000, 0.0182);  // 1 ms
             d.spent += 300;
             c.Pause(kMilli);
         },
         1000 + 1000 + 300 + 1000},
        {"too far behind: the next pause starts afresh rather than rush",
         [](Console& c, DrawingClock& d) {
             c.Pause(kMilli);
             // The next deadline would have been 2000, but the clock already shows 21,000. The
             // pause runs its full millisecond from there.
             d.spent += 20'000;
             c.Pause(kMilli);
         },
         1000 + 20'000 + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingClock device;
        Console console{device};
        const std::int64_t start = device.MonotonicMicros();
        c.play(console, device);
        EXPECT_EQ(device.MonotonicMicros() - start, c.lasted);
    }
}

// One tick is 1000 / 18.2 = 54.9 ms, rounded to 55, and 18.2 ticks are 1000 ms. Tone returns only
// when the sound is over, so the two add up to 1.055 s.
TEST_F(ConsoleTest, TonesTakeTheirTimeAndKeysTypedMeanwhileWait) {
    device.Type("q");
    const auto start = device.Now();
    console.Tone(2000, 1);
    console.Tone(50, 18.2);
    ASSERT_EQ(device.Tones().size(), 2u);
    EXPECT_EQ(device.Tones()[0].hertz, 2000);
    EXPECT_EQ(device.Tones()[0].milliseconds, 55);
    EXPECT_EQ(device.Tones()[1].milliseconds, 1000);
    EXPECT_EQ(device.Now() - start, 1'055'000);
    EXPECT_EQ(console.PollKey(), "q");
}

// The key arrives at 20 s, before the countdown is due, so the first wait returns normally. The
// second is broken off at 35 s counted from the first switching on; a restart would have moved
// that to 55 s.
TEST_F(ConsoleTest, CountdownFiresAtAKeyWaitOnceItIsDue) {
    int fired = 0;
    console.Countdown().Register(35'000'000, [&] { ++fired; throw ProgramEnd{0, "dead"}; });
    console.SwitchOnCountdown();
    const auto start = device.Now();
    device.Idle(20'000);
    device.Type("a");
    console.WaitKey();
    EXPECT_EQ(fired, 0);
    console.SwitchOnCountdown();  // switching on again does not postpone it
    EXPECT_THROW(console.WaitKey(), ProgramEnd);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(device.Now() - start, 35'000'000);
}

// The countdown falls due at 35 s, in the middle of a 40 s gap in the typing, yet the callback
// runs only once Enter has ended the line. As it does not throw, ReadText still returns the whole
// text.
TEST_F(ConsoleTest, CountdownWaitsForEnterWhileALineIsTyped) {
    int fired = 0;
    console.Countdown().Register(35'000'000, [&] { ++fired; });
    console.SwitchOnCountdown();
    device.Type("ab");
    device.Idle(40'000);
    device.Type("c");
    EXPECT_EQ(fired, 0);
    device.Type("\r");
    EXPECT_EQ(console.ReadText("", false), "abc");
    EXPECT_EQ(fired, 1);
    // It fires once only.
    device.Idle(40'000);
    device.Type("x");
    console.WaitKey();
    EXPECT_EQ(fired, 1);
}

TEST_F(ConsoleTest, CountdownEndsASleep) {
    console.Countdown().Register(3'000'000, [&] { throw ProgramEnd{7, {}}; });
    console.SwitchOnCountdown();
    const auto start = device.Now();
    try {
        console.Sleep(20);
        FAIL() << "the sleep outlived the countdown";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 7);
    }
    EXPECT_EQ(device.Now() - start, 3'000'000);
}

// A countdown that falls due in the middle of any wait or delay strikes right
// there, on time; a poll serves it too.
TEST_F(ConsoleTest, CountdownStrikesInEveryWaitAndDelay) {
    struct Case {
        const char* name;
        // Must last longer than the 3 s countdown, or the call would return without throwing: 200
        // ticks, for example, are about 11 s.
        std::function<void(Console&)> wait;
    };
    const std::vector<Case> cases = {
        {"delay in ticks", [](Console& c) { c.DelayTicks(200); }},
        {"delay in seconds", [](Console& c) { c.DelaySeconds(20); }},
        {"empty-count pause", [](Console& c) { c.Pause(20'000 * Console::kPauseIterationsPerMilli); }},
        {"tone", [](Console& c) { c.Tone(50, 18.2 * 20); }},
        {"tune", [](Console& c) { c.PlayTune("MFl1o2cdefgabcdefgab"); }},
        {"beeps", [](Console& c) { for (int i = 0; i < 200; ++i) c.Beep(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A countdown fires once and its throw abandons the wait halfway, so each case needs a
        // device and console of its own.
        ScriptedDevice fresh;
        Console freshConsole{fresh};
        std::int64_t firedAt = -1;
        freshConsole.Countdown().Register(3'000'000, [&] {
            firedAt = fresh.Now();
            throw ProgramEnd{5, {}};
        });
        const auto start = fresh.Now();
        freshConsole.SwitchOnCountdown();
        // Keeps the script quiet for the whole wait, so that the countdown is the only thing that
        // can end it.
        fresh.Idle(60'000);
        EXPECT_THROW(c.wait(freshConsole), ProgramEnd);
        EXPECT_EQ(firedAt - start, 3'000'000);
    }
}

// A poll never waits, but a countdown already due strikes there: a loop that
// only polls still meets it.
TEST(ConsoleCountdown, APollServesADueCountdown) {
    // Polling does not move the scripted clock, so the test has to push it forward by hand to make
    // the countdown due.
    struct LateClock : ScriptedDevice {
        std::int64_t late = 0;
        std::int64_t MonotonicMicros() override { return ScriptedDevice::MonotonicMicros() + late; }
    } device;
    Console console{device};
    int fired = 0;
    console.Countdown().Register(1'000'000, [&] { ++fired; });
    console.SwitchOnCountdown();
    EXPECT_EQ(console.PollKey(), "");
    EXPECT_EQ(fired, 0);
    // Exactly the registered time: a countdown is due on its deadline, not just after it. The
    // callback returns, so the same poll still delivers the key.
    device.late = 1'000'000;
    device.TypeAhead("k");
    EXPECT_EQ(console.PollKey(), "k");
    EXPECT_EQ(fired, 1);
}

// A quit is no key: it leaves the wait as a ProgramEnd with status 130, and WaitKey must not
// return.
TEST_F(ConsoleTest, QuitFromTheDeviceEndsTheProgram) {
    device.Quit();
    try {
        console.WaitKey();
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 130);
    }
}

// The console presents at a wait only when something changed, and says
// whether the cells did: a device that diffs its own copy skips the rest.
TEST_F(ConsoleTest, APresentationComesOnlyWhenSomethingChanged) {
    console.Write("hello");
    console.Present();
    EXPECT_TRUE(device.LastCellsChanged());
    // Counts are compared with this baseline, because the writes and waits before it may present
    // as well.
    const int presents = device.Presents();
    console.Locate(1, 1);
    // Change is judged by what the cells hold in the end, not by whether something was written to
    // them.
    console.Write("hello");  // the same cells again, the cursor where it was
    console.Locate(1, 6);
    console.Present();
    EXPECT_EQ(device.Presents(), presents);
    console.Locate(3, 1);  // the cursor alone moves
    console.Present();
    EXPECT_EQ(device.Presents(), presents + 1);
    EXPECT_FALSE(device.LastCellsChanged());
    console.Locate(1, 2);
    console.SetColour(14);
    console.Write("e");  // a colour alone changes
    console.Present();
    EXPECT_EQ(device.Presents(), presents + 2);
    EXPECT_TRUE(device.LastCellsChanged());
}

TEST(FileExists, FalseForDirectoriesAndEmptyNames) {
    const auto dir = std::filesystem::absolute(std::filesystem::temp_directory_path()) / "vorka-fileexists";
    std::filesystem::create_directories(dir);
    const auto file = dir / "a.txt";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is looked up.
    std::ofstream(file) << "x";
    EXPECT_TRUE(Console::FileExists(file.string()));
    EXPECT_FALSE(Console::FileExists(dir.string()));
    EXPECT_FALSE(Console::FileExists(""));
    EXPECT_FALSE(Console::FileExists((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vorka
