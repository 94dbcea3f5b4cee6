#include "terminal/dos_computer.hpp"

#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/labels.hpp"
#include "core/puzzle_codes.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "base/messages.hpp"
#include "screen/number_text.hpp"
#include "screen/screen_script.hpp"
#include "terminal/modem_terminal.hpp"

namespace vorka {

namespace {

constexpr int kPasswordRow = 8;

// The visit's place in the file system: "1" C:\, "2" C:\SYSTEM, "3" C:\STERM,
// "0" the root of A:.
struct Shell {
    std::string dirCode = "1";
    std::string savedDirCode;  // what "A:" left behind; empty until then
    std::string prompt = "C:\\>";
};

bool Login(Console& console) {
    console.Clear();
    console.Locate(1, 26);
    console.WriteLine("Welcome to the KSDBS");
    for (int i = 0; i < 6; ++i) console.WriteLine();
    console.WriteLine("Password:");
    // Six keys and no Enter: whatever is pressed is part of the password, so
    // an Enter or a Backspace on the way spoils it.
    std::string typed;
    for (int i = 1; i <= static_cast<int>(kLoginPassword.size()); ++i) {
        typed += console.ReadKeys(1);
        console.Locate(kPasswordRow, 9 + i);
        console.WriteLine("*");
    }
    if (UpperAscii(typed) != kLoginPassword) {
        console.WriteLine("Access denied");
        return false;
    }
    console.WriteLine("Access granted");
    console.DelaySeconds(1);
    console.Clear();
    return true;
}

// "killer.exe" runs KILLER and "TERM.BAT" runs TERM; any other extension
// keeps the line unrecognised. A CD line keeps its dots ("CD..").
std::string CutExtension(std::string line) {
    const std::size_t dot = line.find('.');
    if (dot == std::string::npos || UpperAscii(line.substr(0, 2)) == "CD") return line;
    const std::string extension = UpperAscii(line.substr(dot + 1));
    if (extension == "COM" || extension == "EXE" || extension == "BAT") line.erase(dot);
    return line;
}

std::string PromptOf(std::string_view dirCode, const std::string& current) {
    if (dirCode == "1") return "C:\\>";
    if (dirCode == "2") return "C:\\SYSTEM>";
    if (dirCode == "3") return "C:\\STERM>";
    return current;
}

const SectionLabel& ListingOf(std::string_view dirCode) {
    if (dirCode == "2") return label::Dirlist2;
    if (dirCode == "3") return label::Dirlist3;
    return label::Dirlist1;
}

void Dir(Game& game, const Shell& shell) {
    Console& console = game.console;
    console.WriteLine();
    if (shell.dirCode == "0") {
        if (game.state.disks == 0 || game.state.disks == -1)
            console.WriteLine("Järjestelmävirhe: A-asemassa ei ole levykettä tai se ei kelpaa"_t);
        else
            DriveAListing(game);
        return;
    }
    ShowSection(console, ListingOf(shell.dirCode).name);
}

void Killer(Game& game) {
    Console& console = game.console;
    game.state.computerCrashed = 1;
    game.state.killerOnDisk = 0;
    console.WriteLine("HA HA HA HA HA HA! Killer iski!!!!!!!!!"_t);
    VirusTune(console);
    console.WriteLine("(Kone on kaatunut ja sähkösuoja samalla!)"_t);
    console.Beep();
    console.WaitKey();
}

// One command line; false when the command leaves the computer.
bool Command(Game& game, Shell& shell, const std::string& command) {
    Console& console = game.console;
    if (command == "C:") {
        // Before any "A:" there is nowhere to go back to: C: stays where it is.
        if (shell.savedDirCode.empty()) return true;
        shell.dirCode = shell.savedDirCode;
        shell.prompt = PromptOf(shell.dirCode, shell.prompt);
    } else if (command == "DIR") {
        Dir(game, shell);
    } else if (command == "CD SYSTEM" || command == "CD STERM") {
        if (shell.dirCode == "1") {
            shell.dirCode = command == "CD SYSTEM" ? "2" : "3";
            shell.prompt = PromptOf(shell.dirCode, shell.prompt);
        }
        console.WriteLine();
    } else if (command == "CD..") {
        // From A: too this leads to C:\, not back to where "A:" was given.
        if (shell.dirCode != "1") {
            shell.dirCode = "1";
            shell.prompt = "C:\\>";
        }
        console.WriteLine();
    } else if (command == "CLS") {
        console.Clear();
    } else if (command == "A:") {
        shell.savedDirCode = shell.dirCode;
        shell.dirCode = "0";
        shell.prompt = "A:\\>";
    } else if (command == "KILLER") {
        Killer(game);
        return false;
    } else if (command == "MEM") {
        ShowSection(console, label::Mem.name);
    } else if (command == "VER") {
        console.WriteLine();
        console.WriteLine("TDOS v1.2");
        console.WriteLine();
        console.WriteLine();
    } else if (command == "STERM") {
        if (shell.dirCode == "3") console.WriteLine("Älä suorita suoraan, vaan käytä TERM.BAT:ia"_t);
    } else if (command == "TERM") {
        if (shell.dirCode == "1") ModemTerminal(game);
    } else if (command == "COMMAND") {
        console.WriteLine("Ohjelma on jo käynnissä"_t);
    } else if (command == "AUTOEXEC") {
        console.WriteLine("Turvatasosi ei riitä suorittamaan toimintoa"_t);
    } else if (command == "EXIT") {
        console.WriteLine("LOGOUT");
        console.Sleep(1);
        return false;
    } else if (command.empty()) {
    } else if (command.substr(0, 2) == "CD") {
        console.WriteLine("Hakemisto ei kelpaa"_t);
        console.WriteLine();
    } else {
        console.WriteLine("Komento tai tiedostonimi ei kelpaa"_t);
        console.WriteLine();
    }
    return true;
}

}  // namespace

void DosComputer(Game& game) {
    Console& console = game.console;
    if (!Login(console)) return;
    Shell shell;
    for (;;) {
        console.Write(shell.prompt);
        const std::string line = CutExtension(console.ReadText("", false));
        if (!Command(game, shell, UpperAscii(line))) return;
    }
}

void DriveAListing(Game& game) {
    Console& console = game.console;
    ShowSection(console, label::Dirlist0.name);
    const bool listed = game.state.killerOnDisk == 1;
    if (listed) console.WriteLine("KILLER   EXE        11 111  !╓.╒╫.>Φ ╩µ.└%"_t);
    console.WriteLine("         1 tiedosto(a)         11 111 tavua"_t);
    console.Write("         0 hakemisto(a)       "_t);
    // 1 457 664 bytes on an empty 1.44 MB diskette, less KILLER's 11 111.
    if (listed)
        console.WriteFormatted("# ### ### tavua vapaana"_t, {1, 446, 553}, true);
    else
        console.WriteFormatted("# ### ### tavua vapaana"_t, {1, 457, 664}, true);
}

void VirusTune(Console& console) {
    // One waiting key is looked at on each side of a phrase; only Enter and
    // Escape stop the tune, anything else is thrown away.
    auto stopKey = [&console] {
        const std::string key = console.PollKey();
        return key == "\r" || key == "\x1b";
    };
    for (std::string_view phrase : kVirusTunePhrases) {
        if (stopKey()) return;
        console.PlayTune(phrase);
        if (stopKey()) return;
    }
}

}  // namespace vorka
