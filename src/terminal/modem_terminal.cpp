/*
 * Plays a scripted modem call and then a menu loop that ends only with choice 6. The title bar is
 * drawn first and the text window set below it; the dial-up text and the menu then appear in that
 * window. One Mailbox, local to the call, carries the marks from the file list to the download,
 * which turns them into changes of the game state: a lost diskette or KILLER on the disk. Hanging
 * up takes the window away again before the shell gets the screen back.
 */
#include "terminal/modem_terminal.hpp"

#include <array>
#include <string>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_script.hpp"
#include "terminal/door_game.hpp"

namespace vorka {

namespace {

constexpr int kTitleRow = 1;
constexpr int kWindowTop = 2;
constexpr int kWindowBottom = 23;
constexpr int kMaxMarks = 3;
// Also the width of the progress row: blocks fill columns 1 to 10 and the closing bracket stands
// in column 11.
constexpr int kBlocksPerFile = 10;
constexpr std::string_view kMailboxNumber = "0931415926";

// Marks live for one call only: hanging up forgets them.
struct Mailbox {
    // Counts markings, not different files: file 1 marked twice gives 2 here and one flag in
    // marked, and Transfer shows two rows.
    int markCount = 0;
    std::array<bool, 4> marked{};  // [1] to [3]: the three files
};

// The bar is written before the window is set, because its row 1 lies outside rows 2 to 23. The
// blocks in colour 4 and the text's background 4 make one unbroken strip.
void TitleBar(Console& console) {
    console.Clear();
    console.SetColour(4);
    console.Locate(kTitleRow, 1);
    console.Write(std::string(80, '\xDB'));  // █
    console.SetColour(2, 4);
    console.Locate(kTitleRow, 1);
    console.Write("      SuperTerminal v1.20");
    console.SetTextWindow(kWindowTop, kWindowBottom);
}

// The player only watches: the modem and the mailbox do the talking.
void Connect(Console& console) {
    // TitleBar leaves colour 2 on 4, so the colours are set anew before the modem's text.
    console.SetColour(7, 0);
    console.WriteLine();
    console.WriteLine();
    console.WriteLine("ATZ");
    console.Sleep(1);
    console.WriteLine();
    console.WriteLine("OK");
    console.WriteLine();
    console.WriteLine("ATM0DT" + std::string(kMailboxNumber));
    console.Sleep(5);
    console.WriteLine("CONNECT 38400");
    console.Sleep(2);

    console.Clear();
    console.WriteLine("SüpërBöärd v0.01"_cp);
    console.WriteLine("CONNECT 38400/ARQ, MPN10");
    console.WriteLine();
    console.WriteLine("Username:MERVIKKO");
    console.Sleep(2);
    console.WriteLine("Password:*******");
    console.Sleep(2);
    console.WriteLine("Please wait...");
    console.Sleep(4);
    console.WriteLine("OK");
    console.Sleep(1);
}

// Any key but M, in either case, leads back to the menu. A number outside 1 to 3, or a fourth
// mark, is dropped without a message.
void Files(Console& console, Mailbox& box) {
    console.Clear();
    ShowSection(console, label::Files.name);
    if (UpperAscii(console.ReadKeys(1)) != "M") return;
    const int fileNumber = console.ReadInteger("Input filenumber:", false);
    // This range check also guards the index into marked below.
    if (fileNumber < 1 || fileNumber > 3 || box.markCount >= kMaxMarks) return;
    console.WriteLine("Marked!");
    ++box.markCount;
    box.marked[static_cast<std::size_t>(fileNumber)] = true;
}

// One progress row for every mark, a second for every block.
void Transfer(Console& console, int marks) {
    for (int i = 0; i < marks; ++i) {
        // The row is read once for each mark, since writing the blocks moves the cursor; the
        // WriteLine after the last block leads to the next row. Three marks take 30 seconds.
        const int row = console.Row();
        console.Locate(row, kBlocksPerFile + 1);
        console.Write("]");
        for (int k = 1; k <= kBlocksPerFile; ++k) {
            console.Locate(row, k);
            console.Write("■"_cp);
            console.Sleep(1);
        }
        console.WriteLine();
    }
}

// The diskette is checked before the marks: with no disks and no marks the player reads about the
// missing diskette, not about the marks. The error branches leave the marks alone, so they still
// count for a later try in the same call.
void Download(Game& game, Mailbox& box) {
    Console& console = game.console;
    GameState& state = game.state;
    if (box.markCount > 0 && state.disks > 0) {
        console.WriteLine("Downloading,please wait...");
        Transfer(console, box.markCount);
        // Cleared only after Transfer has used it for its rows; the flags below decide what the
        // files do.
        box.markCount = 0;
        if (box.marked[2]) {
            console.WriteLine("Menetit yhden disketin DiskKiller IV vuoksi!"_t);
            Add(state.disks, -1);
            box.marked[2] = false;
            console.WaitKey();
        }
        if (box.marked[1]) {
            state.killerOnDisk = 1;
            box.marked[1] = false;
        }
        // File 3 is harmless and its mark simply stays.
        console.Sleep(2);
    } else if (state.disks == 0) {
        console.WriteLine("Järjestelmävirhe:Ei levykettä asemassa A"_t);
        console.Sleep(1);
    } else if (state.disks == -1) {
        console.WriteLine("Järjestelmävirhe:Disketti ei kelpaa asemassa A"_t);
        console.Sleep(1);
    } else if (box.markCount == 0) {
        console.WriteLine("No files marked!");
        console.Sleep(1);
    } else {
        console.Sleep(2);
    }
}

// Any number but 1 returns to the menu. The colour is set afterwards because the section and the
// game may leave another one.
void Doors(Game& game) {
    Console& console = game.console;
    ShowSection(console, label::Doors.name);
    if (NumberValue(console.ReadText("Enter DOOR number(0=End):", false)) == 1) IceGame(game);
    console.SetColour(7);
}

void Goodbye(Console& console) {
    console.WriteLine("+++");
    console.Sleep(1);
    console.WriteLine("OK");
    console.WriteLine();
    console.WriteLine("ATH0");
    console.Sleep(1);
    console.WriteLine("OK");
    // The window must go before the Clear below, so that the title bar's row is cleared too.
    console.ResetTextWindow();
    console.Sleep(1);
    // Whatever colours the sections left, the shell gets light grey on black.
    console.SetColour(7, 0);
    console.Clear();
}

}  // namespace

// The choice is compared as a double, so 1.5 matches nothing and the menu is just drawn again.
// Each round starts with a Clear, which is why the comment and help branches sleep first: their
// text would vanish at once.
void ModemTerminal(Game& game) {
    Console& console = game.console;
    TitleBar(console);
    Connect(console);
    Mailbox box;
    for (;;) {
        console.Clear();
        console.WriteLine("1 Files          2 Download              3 Döörs"_t);
        console.WriteLine("4 Comment        5 Help                  6 Goodbye");
        const double choice = NumberValue(console.ReadText("Selection:", false));
        if (choice == 1) {
            Files(console, box);
        } else if (choice == 2) {
            Download(game, box);
        } else if (choice == 3) {
            Doors(game);
        } else if (choice == 4) {
            console.WriteLine("No comments wanted");
            console.Sleep(2);
        } else if (choice == 5) {
            ShowSection(console, label::Help.name);
            console.Sleep(2);
        } else if (choice == 6) {
            Goodbye(console);
            return;
        }
    }
}

}  // namespace vorka
