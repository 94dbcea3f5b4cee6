// The modem terminal: the title bar over its own window, the dial-up, the
// mailbox menu, marking and downloading, the door and the hang-up.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "hub/start_up.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "recording_device.hpp"
#include "scene.hpp"
#include "terminal/dos_computer.hpp"
#include "terminal/modem_terminal.hpp"

#include <gtest/gtest.h>

namespace vorka::testing {
namespace {

namespace fs = std::filesystem;

// A finished progress row is ten blocks with the bracket at column 11. ProgressRows compares whole
// rows with it, so a bar still filling is not counted.
const std::string kProgress = "■■■■■■■■■■]";

// Runs the real terminal against a recording device, inside a temporary folder of its own that
// holds the label script. Tests first queue the player's keys and idle time, then call Play, then
// search the recorded pictures; nothing queued takes effect until the terminal asks for input.
class ModemScene : public ::testing::Test {
protected:
    ModemScene() {
        // Saved before the working folder changes, because the destructor has to return there.
        previousFolder = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "vorka-modem-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in the buffer itself, so it needs a writable
        // string, and it creates the folder as well. Each fixture object thus gets a folder no
        // other test shares.
        folder = fs::absolute(mkdtemp(templ.data()));
        fs::current_path(folder);
        // Each section is its own label in brackets.
        WriteLabelScript(folder, {&label::Dirlist0, &label::Dirlist1, &label::Dirlist2, &label::Dirlist3, &label::Mem,
                          &label::Files, &label::Doors, &label::Help});
        game.state = FreshState();
        SetName(game.state, "Testaaja");
    }
    ~ModemScene() override {
        // The process leaves the folder before it is deleted, so the next test does not start in a
        // missing directory. The error_code overload keeps a failed removal from throwing out of
        // the destructor.
        fs::current_path(previousFolder);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    std::string Row(int r) const { return Current().Row(r); }
    // Copies the live console rather than a recorded picture. Cells go in row by row, so row r,
    // column c is at (r - 1) * kColumns + (c - 1); tests that index cells directly rely on that
    // order.
    Picture Current() const {
        Picture p{device.Now(), {}};
        for (int r = 1; r <= kTextRows; ++r)
            for (int c = 1; c <= kColumns; ++c) p.cells.push_back(console.CellAt(r, c));
        return p;
    }

    // The dial-up takes its seventeen seconds without the player.
    void Dial() { device.Idle(17'000); }
    // The menu choice and the file number are lines, but M is a single key with no Enter after it.
    void Mark(int file) {
        device.TypeLine("1");
        device.Type("M");
        device.TypeLine(std::to_string(file));
    }
    // Download, and the player waits until it is over.
    void Download() {
        device.TypeLine("2");
        // Three marked files take the longest, 3 * 10 + 2 = 32 seconds, so a minute outlasts every
        // download here. Keys queued after it arrive when the download is over and cannot cut a
        // pause short.
        device.Idle(60'000);
    }
    void Goodbye() { device.TypeLine("6"); }

    void Play() {
        try {
            ModemTerminal(game);
        } catch (const ScriptExhausted& e) {
            ADD_FAILURE() << "the script ran out: " << e.what << "\n";
        }
        // Keys left over mean the terminal returned earlier than the test planned, just as a
        // script that runs out means it asked for more.
        EXPECT_TRUE(device.ScriptDone());
    }

    // The pointer goes straight into device.pictures, so it is good only until that vector is
    // cleared or grows in another run. It is null when no picture has the text.
    const Picture* First(std::string_view utf8, std::size_t from = 0) const {
        for (std::size_t i = from; i < device.pictures.size(); ++i)
            if (device.pictures[i].Has(utf8)) return &device.pictures[i];
        return nullptr;
    }
    // The first picture from `from` on whose row r is exactly the text.
    const Picture* FirstRow(int r, std::string_view utf8, const Picture* from) const {
        // The distance from the first element turns the pointer into an index, and the 1 added
        // skips that picture itself. A null pointer searches from the start; any other must point
        // into device.pictures.
        for (std::size_t i = from ? static_cast<std::size_t>(from - device.pictures.data()) + 1 : 0;
             i < device.pictures.size(); ++i)
            if (device.pictures[i].Row(r) == utf8) return &device.pictures[i];
        return nullptr;
    }
    // The menu drawn again after the picture, waiting for a choice.
    const Picture* MenuAfter(const Picture* from) const { return FirstRow(4, "Selection:", from); }
    // The most progress rows any picture showed at once.
    int ProgressRows() const {
        // The maximum is taken, not the sum, because a finished row stays on the screen through
        // many pictures.
        int most = 0;
        for (const Picture& p : device.pictures) {
            int rows = 0;
            for (int r = 1; r <= kTextRows; ++r) rows += p.Row(r) == kProgress;
            most = std::max(most, rows);
        }
        return most;
    }

    fs::path folder;
    fs::path previousFolder;
    // The console is built on the device and the game on the console, so these three must stay in
    // this order: members are constructed from top to bottom and destroyed in reverse.
    RecordingDevice device;
    Console console{device};
    Game game{console};
};

TEST_F(ModemScene, TheTitleBarStaysOnRowOneWhileTheWindowScrolls) {
    device.TypeLine("1");
    device.Type("M");
    // Thirty refused answers fill more lines than fit below the title bar, so the window has to
    // scroll.
    for (int i = 0; i < 30; ++i) device.TypeLine("x");  // "Redo from start", line after line
    // The terminal is still asking for a file number when the keys run out, so the exception is
    // the expected end here and Play would report it as a failure.
    EXPECT_THROW(ModemTerminal(game), ScriptExhausted);
    std::string bar = "      SuperTerminal v1.20";
    // Six spaces and the 19 characters of the title make 25, and blocks fill the other 55 columns.
    for (int i = 25; i < 80; ++i) bar += "█";
    EXPECT_EQ(Row(1), bar);
    EXPECT_EQ(console.CellAt(1, 7).fg, 2);
    EXPECT_EQ(console.CellAt(1, 7).bg, 4);
    EXPECT_EQ(console.CellAt(1, 40).fg, 4);
    EXPECT_EQ(Row(23), "Input filenumber:");
    EXPECT_EQ(Row(22), "Redo from start");
    EXPECT_EQ(Row(2), "Redo from start");
    EXPECT_EQ(Row(24), "");
    EXPECT_EQ(Row(25), "");
}

TEST_F(ModemScene, TheConnectionTalksByItselfWithItsPauses) {
    Dial();
    Goodbye();
    // Dial and Goodbye have only queued input, so this is the moment the terminal starts. The
    // times below are microseconds counted from it.
    const std::int64_t start = device.Now();
    Play();
    const Picture* dialled = First("CONNECT 38400");
    ASSERT_NE(dialled, nullptr);
    EXPECT_EQ(dialled->at - start, 6'000'000);
    const std::vector<std::string> modem = {"", "", "ATZ", "", "OK", "", "ATM0DT0931415926", "CONNECT 38400"};
    // Row 1 is the title bar, so line i of the dial-up stands on row i + 2.
    for (std::size_t i = 0; i < modem.size(); ++i) EXPECT_EQ(dialled->Row(static_cast<int>(i) + 2), modem[i]);
    EXPECT_EQ(dialled->cells[static_cast<std::size_t>(kColumns) * 4].fg, 7);

    const Picture* board = First("Please wait...");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->at - start, 12'000'000);
    const std::vector<std::string> mailbox = {"SüpërBöärd v0.01", "CONNECT 38400/ARQ, MPN10", "", "Username:MERVIKKO",
                                              "Password:*******", "Please wait..."};
    for (std::size_t i = 0; i < mailbox.size(); ++i) EXPECT_EQ(board->Row(static_cast<int>(i) + 2), mailbox[i]);

    const Picture* menu = First("Selection:");
    ASSERT_NE(menu, nullptr);
    // The waits add up as 6 + 6 + 5 = 17 seconds, which is the time Dial leaves idle.
    EXPECT_EQ(menu->at - start, 17'000'000);
    EXPECT_EQ(menu->Row(2), "1 Files          2 Download              3 Döörs");
    EXPECT_EQ(menu->Row(3), "4 Comment        5 Help                  6 Goodbye");
    EXPECT_EQ(menu->Row(4), "Selection:");
}

TEST_F(ModemScene, AKeyEndsOnlyThePauseItFallsIn) {
    device.Idle(3000);  // two seconds into the five of dialling
    device.Type(" ");
    // After the key 6 + 5 = 11 seconds of pauses remain, so twenty idle seconds keep the goodbye
    // from ending one of them.
    device.Idle(20'000);
    Goodbye();
    const std::int64_t start = device.Now();
    Play();
    // The dialling ends at once; every pause after it keeps its time.
    const Picture* dialled = First("CONNECT 38400");
    ASSERT_NE(dialled, nullptr);
    // The key comes at three seconds instead of the full six, and the later marks move by the same
    // three: 12 becomes 9 and 17 becomes 14.
    EXPECT_EQ(dialled->at - start, 3'000'000);
    const Picture* board = First("Please wait...");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->at - start, 9'000'000);
    const Picture* menu = First("Selection:");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->at - start, 14'000'000);
}

TEST_F(ModemScene, CommentAndHelpShowForTwoSecondsOtherValuesNothing) {
    Dial();
    for (const char* choice : {"0", "7", "x", "4"}) device.TypeLine(choice);
    // The idle time must be longer than the two-second message, since the next key would otherwise
    // end it early.
    device.Idle(5000);
    device.TypeLine("5");
    device.Idle(5000);
    Goodbye();
    Play();
    const Picture* comment = First("No comments wanted");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Row(5), "No comments wanted");
    const Picture* help = First("[HELP]");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Row(4), "Selection:5");
    EXPECT_EQ(help->Row(5), "[HELP]");
    EXPECT_EQ(help->Row(2), "1 Files          2 Download              3 Döörs");  // under the menu, no clearing
    // MenuAfter wants row 4 to be exactly "Selection:", so the old menu with its echoed 4 does not
    // match and the time measured is that of the message.
    const Picture* after = MenuAfter(comment);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->at - comment->at, 2'000'000);
    EXPECT_FALSE(First("Marked!"));
    EXPECT_FALSE(First("Loading..."));
}

TEST_F(ModemScene, DownloadsLandOnDriveA) {
    struct Case {
        std::vector<int> marks;
        std::int16_t disks;
        int rows;
        bool diskKiller;
        std::int16_t disksAfter;
        std::int16_t killerAfter;
    };
    // File 1 sets killerOnDisk, file 2 costs a disk and file 3 changes neither. With marks 1 and 2
    // and one disk, both effects show: the disks go from 1 to 0 and killerOnDisk becomes 1.
    const std::vector<Case> cases = {
        {{1}, 10, 1, false, 10, 1},
        {{1, 2}, 1, 2, true, 0, 1},
        {{2}, 3, 1, true, 2, 0},
        {{3}, 5, 1, false, 5, 0},
        {{1, 1}, 2, 2, false, 2, 1},  // two rows for one file, one effect
        {{3, 3, 3, 1}, 10, 3, false, 10, 0},  // the fourth mark was refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks.size() * 100 + c.disks);
        // All cases share one device, so without this First would find pictures of an earlier
        // case.
        device.pictures.clear();
        game.state.disks = c.disks;
        game.state.killerOnDisk = 0;
        Dial();
        for (int file : c.marks) Mark(file);
        Download();
        // The DiskKiller message waits for a key. The menu's return then depends on when the
        // script sends it, which is why the total time is checked only for the other cases.
        if (c.diskKiller) device.Type("x");
        Goodbye();
        Play();
        EXPECT_EQ(ProgressRows(), c.rows);
        EXPECT_EQ(game.state.disks, c.disksAfter);
        EXPECT_EQ(game.state.killerOnDisk, c.killerAfter);
        EXPECT_EQ(First("Menetit yhden disketin DiskKiller IV vuoksi!") != nullptr, c.diskKiller);
        // The bracket at column 11 and the first block at column 1, then a
        // block a second.
        const Picture* started = First("Downloading,please wait...");
        ASSERT_NE(started, nullptr);
        EXPECT_TRUE(started->Has("■         ]"));
        const Picture* second = First("■■        ]");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->at - started->at, 1'000'000);
        if (!c.diskKiller) {
            const Picture* menu = MenuAfter(started);
            ASSERT_NE(menu, nullptr);
            // Ten seconds for each row and two at the end: two rows give 22 seconds.
            EXPECT_EQ(menu->at - started->at, (c.rows * 10 + 2) * 1'000'000LL);
        }
    }
}

TEST_F(ModemScene, AfterADownloadThreeNewMarksCanBeMade) {
    game.state.disks = 10;
    Dial();
    for (int file : {3, 3, 3}) Mark(file);
    Download();
    // File 1 comes last on purpose. If the first three marks still filled the list it would be
    // refused, and killerOnDisk would stay 0.
    for (int file : {3, 3, 1}) Mark(file);
    Download();
    Goodbye();
    Play();
    EXPECT_EQ(ProgressRows(), 3);
    EXPECT_EQ(game.state.killerOnDisk, 1);
}

TEST_F(ModemScene, OnlyMAndAFileNumberMark) {
    game.state.disks = 10;
    Dial();
    device.TypeLine("1");
    device.Type("x");  // back to the menu
    device.TypeLine("1");
    device.Type("m");
    device.TypeLine("4");
    device.TypeLine("1");
    device.Type("M");
    device.TypeLine("0");
    Download();
    Goodbye();
    Play();
    EXPECT_TRUE(First("No files marked!"));
    EXPECT_EQ(ProgressRows(), 0);
    EXPECT_EQ(game.state.killerOnDisk, 0);
}

TEST_F(ModemScene, AKeyOtherThanMMarksNothingAfterAnEarlierMark) {
    game.state.disks = 10;
    Dial();
    Mark(3);
    device.TypeLine("1");
    // The key 1 is also a valid file number, yet it must not add a second row to the one marked
    // before.
    device.Type("1");
    Download();
    Goodbye();
    Play();
    EXPECT_EQ(ProgressRows(), 1);
}

TEST_F(ModemScene, DownloadsThatCannotStart) {
    struct Case {
        std::int16_t disks;
        bool mark;
        const char* message;  // nullptr: just the two seconds
        std::int64_t pause;
    };
    const std::vector<Case> cases = {
        {0, true, "Järjestelmävirhe:Ei levykettä asemassa A", 1'000'000},
        {-1, true, "Järjestelmävirhe:Disketti ei kelpaa asemassa A", 1'000'000},
        {10, false, "No files marked!", 1'000'000},
        {-2, true, nullptr, 2'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disks);
        device.pictures.clear();
        game.state.disks = c.disks;
        Dial();
        if (c.mark) Mark(1);
        Download();
        Goodbye();
        Play();
        EXPECT_EQ(game.state.disks, c.disks);
        EXPECT_EQ(game.state.killerOnDisk, 0);
        EXPECT_FALSE(First("Downloading"));
        // Without a message there is no text on row 5 to time from, so the pause is counted from
        // the picture where the choice 2 is echoed.
        const Picture* asked = c.message ? FirstRow(5, c.message, nullptr) : First("Selection:2");
        ASSERT_NE(asked, nullptr);
        const Picture* menu = MenuAfter(asked);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->at - asked->at, c.pause);
    }
}

TEST_F(ModemScene, TheDiskKillerCanTakeTheLastDisk) {
    game.state.disks = 1;
    Dial();
    Mark(2);
    Download();
    device.Type("x");
    // This mark is accepted, but file 2 has just taken the only disk, so the second download stops
    // at the missing disk and file 1 never sets killerOnDisk.
    Mark(1);
    Download();
    Goodbye();
    Play();
    EXPECT_EQ(game.state.disks, 0);
    EXPECT_EQ(game.state.killerOnDisk, 0);
    EXPECT_TRUE(First("Järjestelmävirhe:Ei levykettä asemassa A"));
}

TEST_F(ModemScene, OnlyDoorOneStartsTheGame) {
    Dial();
    // Each answer needs a 3 of its own, because the menu returns after a door that starts nothing.
    for (const char* door : {"0", "2", "ice", ""}) {
        device.TypeLine("3");
        device.TypeLine(door);
    }
    Goodbye();
    Play();
    const Picture* doors = First("[DOORS]");
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->Row(2), "1 Files          2 Download              3 Döörs");  // drawn under the menu
    EXPECT_EQ(doors->Row(5), "[DOORS]");
    EXPECT_EQ(doors->Row(6), "Enter DOOR number(0=End):");
    EXPECT_FALSE(First("Loading..."));
}

TEST_F(ModemScene, AfterTheDoorGameTheMenuIsLightGreyAgain) {
    Dial();
    device.TypeLine("3");
    device.TypeLine("1");
    device.Type("q");  // quits in the game's first frame
    device.Type("x");  // after "Sait ... pistettä!"
    Goodbye();
    Play();
    const Picture* loading = First("Loading...");
    ASSERT_NE(loading, nullptr);
    const Picture* end = First("Sait ");
    ASSERT_NE(end, nullptr);
    const Picture* menu = MenuAfter(end);
    ASSERT_NE(menu, nullptr);
    // The search starts from the score line, so this is the menu drawn after the game and not the
    // one before it.
    EXPECT_EQ(menu->cells[static_cast<std::size_t>(kColumns)].fg, 7);  // row 2, column 1
}

TEST_F(ModemScene, GoodbyeHangsUpAndGivesTheWholeScreenBack) {
    Dial();
    Goodbye();
    Play();
    const Picture* hangUp = First("ATH0");
    ASSERT_NE(hangUp, nullptr);
    EXPECT_EQ(hangUp->Row(4), "Selection:6");
    const std::vector<std::string> rows = {"+++", "OK", "", "ATH0"};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(hangUp->Row(static_cast<int>(i) + 5), rows[i]);
    // The screen cleared, the title bar too, and the window whole again.
    for (int r = 1; r <= kTextRows; ++r) EXPECT_EQ(Row(r), "") << r;
    EXPECT_EQ(console.Row(), 1);
    EXPECT_EQ(console.Foreground(), 7);
    EXPECT_EQ(console.Background(), 0);
    console.Locate(25, 1);
    console.WriteLine("x");
    EXPECT_EQ(Row(24), "x");  // row 25 scrolled the whole screen
}

TEST_F(ModemScene, MarksAreForgottenWhenTheLineIsHungUp) {
    game.state.disks = 10;
    device.Type("KT4815");
    device.TypeLine("term");
    Dial();
    Mark(1);
    Goodbye();
    device.TypeLine("term");
    Dial();
    Download();
    Goodbye();
    device.TypeLine("exit");
    try {
        // Both connections run inside one DosComputer call, so the mark from the first would reach
        // the second if hanging up did not drop it.
        DosComputer(game);
    } catch (const ScriptExhausted& e) {
        ADD_FAILURE() << e.what;
    }
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_TRUE(First("No files marked!"));
    EXPECT_EQ(game.state.killerOnDisk, 0);
    int connections = 0;
    // CONNECT is the eighth line of the dial-up, index 7, and so stands on row 9.
    for (const Picture& p : device.pictures)
        if (p.Row(9) == "CONNECT 38400") ++connections;
    EXPECT_GE(connections, 2);
}

}  // namespace
}  // namespace vorka::testing
