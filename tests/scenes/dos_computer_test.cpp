// The school computer: the login, the shell's command table, drive A: and the
// virus.
#include <fstream>
#include <string>
#include <vector>

#include "core/death.hpp"
#include "core/labels.hpp"
#include "scene.hpp"
#include "terminal/dos_computer.hpp"

namespace vorka::testing {
namespace {

using Rows = std::vector<std::string>;

class DosScene : public Scene {
protected:
    DosScene() {
        // Each section is its own label in brackets.
        WriteLabelScript({&label::Dirlist0, &label::Dirlist1, &label::Dirlist2, &label::Dirlist3, &label::Mem,
                          &label::Files, &label::Doors, &label::Help});
    }

    // The screen from row 1 down to the last row with anything on it.
    Rows Written() const {
        Rows rows;
        for (int r = 1; r <= 25; ++r) rows.push_back(Row(r));
        while (!rows.empty() && rows.back().empty()) rows.pop_back();
        return rows;
    }

    // Logs in, types the lines and EXIT, and returns what the screen shows.
    Rows Session(const std::vector<std::string>& lines) {
        device.Type("KT4815");
        for (const std::string& line : lines) device.TypeLine(line);
        device.TypeLine("exit");
        EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        return Written();
    }
};

TEST_F(DosScene, TheLoginTakesSixKeysWithAStarEach) {
    struct Case {
        const char* keys;
        bool granted;
    };
    for (const Case& c : std::vector<Case>{{"KT4815", true},
                                           {"kt4815", true},
                                           {"Kt4815", true},
                                           {"KT48\r1", false},  // Enter is one of the six keys
                                           {"KT4\b81", false},
                                           {"ZH7163", false}}) {
        SCOPED_TRACE(c.keys);
        device.Type(c.keys);
        if (c.granted) device.TypeLine("exit");
        const std::int64_t start = device.Now();
        EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        if (c.granted) {
            // Granted: a second that no key shortens, then the shell on a clear screen.
            EXPECT_GE(device.Now() - start, 980'000);
            EXPECT_EQ(Written(), (Rows{"C:\\>exit", "LOGOUT"}));
        } else {
            EXPECT_EQ(device.Now(), start);  // no pause before going back
            EXPECT_EQ(Row(1), std::string(25, ' ') + "Welcome to the KSDBS");
            EXPECT_EQ(Row(8), "Password:******");
            EXPECT_EQ(Row(9), "Access denied");
        }
    }
}

TEST_F(DosScene, TheCommandTable) {
    struct Case {
        std::vector<std::string> lines;
        Rows screen;
    };
    const std::vector<Case> cases = {
        {{"cd system"}, {"C:\\>cd system", "", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"Cd System"}, {"C:\\>Cd System", "", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"CD SYSTEM"}, {"C:\\>CD SYSTEM", "", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"  cd sterm  "}, {"C:\\>  cd sterm", "", "C:\\STERM>exit", "LOGOUT"}},
        {{"CD\\SYSTEM"}, {"C:\\>CD\\SYSTEM", "Hakemisto ei kelpaa", "", "C:\\>exit", "LOGOUT"}},
        {{"CD  SYSTEM"}, {"C:\\>CD  SYSTEM", "Hakemisto ei kelpaa", "", "C:\\>exit", "LOGOUT"}},
        {{"CD SYSTEM\\"}, {"C:\\>CD SYSTEM\\", "Hakemisto ei kelpaa", "", "C:\\>exit", "LOGOUT"}},
        {{"cdrom"}, {"C:\\>cdrom", "Hakemisto ei kelpaa", "", "C:\\>exit", "LOGOUT"}},
        // Only from C:\ into a directory; CD.. only out of one.
        {{"cd system", "cd system"}, {"C:\\>cd system", "", "C:\\SYSTEM>cd system", "", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"cd sterm", "cd system"}, {"C:\\>cd sterm", "", "C:\\STERM>cd system", "", "C:\\STERM>exit", "LOGOUT"}},
        {{"cd.."}, {"C:\\>cd..", "", "C:\\>exit", "LOGOUT"}},
        {{"cd sterm", "CD.."}, {"C:\\>cd sterm", "", "C:\\STERM>CD..", "", "C:\\>exit", "LOGOUT"}},
        {{"dir"}, {"C:\\>dir", "", "[DIRLIST1]", "C:\\>exit", "LOGOUT"}},
        {{"cd system", "dir.com"}, {"C:\\>cd system", "", "C:\\SYSTEM>dir.com", "", "[DIRLIST2]", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"cd sterm", "DIR"}, {"C:\\>cd sterm", "", "C:\\STERM>DIR", "", "[DIRLIST3]", "C:\\STERM>exit", "LOGOUT"}},
        {{"ver", "mem"}, {"C:\\>ver", "", "TDOS v1.2", "", "", "C:\\>mem", "[MEM]", "C:\\>exit", "LOGOUT"}},
        {{"command", "COMMAND.COM"},
         {"C:\\>command", "Ohjelma on jo käynnissä", "C:\\>COMMAND.COM", "Ohjelma on jo käynnissä", "C:\\>exit", "LOGOUT"}},
        {{"autoexec.bat"}, {"C:\\>autoexec.bat", "Turvatasosi ei riitä suorittamaan toimintoa", "C:\\>exit", "LOGOUT"}},
        // STERM and TERM only where they live; elsewhere not a word.
        {{"sterm"}, {"C:\\>sterm", "C:\\>exit", "LOGOUT"}},
        {{"cd sterm", "sterm.exe"},
         {"C:\\>cd sterm", "", "C:\\STERM>sterm.exe", "Älä suorita suoraan, vaan käytä TERM.BAT:ia", "C:\\STERM>exit", "LOGOUT"}},
        {{"cd system", "TERM"}, {"C:\\>cd system", "", "C:\\SYSTEM>TERM", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"cd sterm", "term.bat"}, {"C:\\>cd sterm", "", "C:\\STERM>term.bat", "C:\\STERM>exit", "LOGOUT"}},
        {{"KILLER.TXT"}, {"C:\\>KILLER.TXT", "Komento tai tiedostonimi ei kelpaa", "", "C:\\>exit", "LOGOUT"}},
        {{"format c:"}, {"C:\\>format c:", "Komento tai tiedostonimi ei kelpaa", "", "C:\\>exit", "LOGOUT"}},
        {{"", "   "}, {"C:\\>", "C:\\>", "C:\\>exit", "LOGOUT"}},
        {{"ver", "cls"}, {"C:\\>exit", "LOGOUT"}},
        // A: and back.
        {{"cd system", "a:", "c:"}, {"C:\\>cd system", "", "C:\\SYSTEM>a:", "A:\\>c:", "C:\\SYSTEM>exit", "LOGOUT"}},
        {{"cd system", "a:", "cd.."}, {"C:\\>cd system", "", "C:\\SYSTEM>a:", "A:\\>cd..", "", "C:\\>exit", "LOGOUT"}},
        {{"a:", "cd system"}, {"C:\\>a:", "A:\\>cd system", "", "A:\\>exit", "LOGOUT"}},
        {{"a:", "a:", "c:"}, {"C:\\>a:", "A:\\>a:", "A:\\>c:", "A:\\>exit", "LOGOUT"}},
        // Before any A: there is nothing to go back to: C: stays where it is.
        {{"c:"}, {"C:\\>c:", "C:\\>exit", "LOGOUT"}},
        {{"cd sterm", "C:", "dir"}, {"C:\\>cd sterm", "", "C:\\STERM>C:", "C:\\STERM>dir", "", "[DIRLIST3]", "C:\\STERM>exit", "LOGOUT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        EXPECT_EQ(Session(c.lines), c.screen);
        EXPECT_EQ(game.state.computerCrashed, 0);
    }
}

TEST_F(DosScene, ExitSaysLogoutAndSleepsASecond) {
    device.Type("KT4815");
    device.TypeLine("exit.bat");
    const std::int64_t start = device.Now();
    EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
    EXPECT_EQ(Written(), (Rows{"C:\\>exit.bat", "LOGOUT"}));
    EXPECT_GE(device.Now() - start, 1'950'000);  // the login's 18 ticks and LOGOUT's second
}

TEST_F(DosScene, DriveAInItsThreeStates) {
    const std::string files = "         1 tiedosto(a)         11 111 tavua";
    const std::string free = "         0 hakemisto(a)       1 457 664 tavua vapaana";
    const std::string freeWithKiller = "         0 hakemisto(a)       1 446 553 tavua vapaana";
    const std::string killer = "KILLER   EXE        11 111  !╓.╒╫.>Φ ╩µ.└%";
    const std::string noDisk = "Järjestelmävirhe: A-asemassa ei ole levykettä tai se ei kelpaa";
    struct Case {
        std::int16_t disks;
        std::int16_t killerOnDisk;
        Rows listing;
    };
    const std::vector<Case> cases = {
        {0, 0, {noDisk}},
        {0, 1, {noDisk}},
        {-1, 1, {noDisk}},
        {10, 0, {"[DIRLIST0]", files, free}},
        {1, 1, {"[DIRLIST0]", killer, files, freeWithKiller}},
        {-3, 0, {"[DIRLIST0]", files, free}},  // anything but 0 and -1 is a diskette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disks * 10 + c.killerOnDisk);
        game.state.disks = c.disks;
        game.state.killerOnDisk = c.killerOnDisk;
        Rows expected = {"C:\\>a:", "A:\\>dir", ""};
        expected.insert(expected.end(), c.listing.begin(), c.listing.end());
        expected.insert(expected.end(), {"A:\\>exit", "LOGOUT"});
        EXPECT_EQ(Session({"a:", "dir"}), expected);
    }
}

TEST_F(DosScene, KillerRunsFromAnywhereAndCrashesTheComputer) {
    struct Case {
        std::vector<std::string> lines;
        const char* row;  // the command line as typed, with its prompt
    };
    const std::vector<Case> cases = {
        {{"killer.exe"}, "C:\\>killer.exe"},
        {{"KILLER.COM"}, "C:\\>KILLER.COM"},
        {{"cd system", "Killer.bat"}, "C:\\SYSTEM>Killer.bat"},
        {{"a:", "killer"}, "A:\\>killer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        game.state.computerCrashed = 0;
        game.state.killerOnDisk = 1;
        const int beeps = device.Beeps();
        const std::size_t tones = device.Tones().size();
        device.Type("KT4815");
        for (const std::string& line : c.lines) device.TypeLine(line);
        device.Idle(120'000);  // past the tune, which takes any key it sees
        device.Type("x");     // the key after the crash
        EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(game.state.computerCrashed, 1);
        EXPECT_EQ(game.state.killerOnDisk, 0);
        const int at = RowOf(c.row);
        ASSERT_GT(at, 0);
        EXPECT_EQ(Row(at + 1), "HA HA HA HA HA HA! Killer iski!!!!!!!!!");
        EXPECT_EQ(Row(at + 2), "(Kone on kaatunut ja sähkösuoja samalla!)");
        EXPECT_EQ(device.Beeps(), beeps + 1);
        EXPECT_GT(device.Tones().size(), tones);
    }
}

// The tune with nobody touching a key: every phrase, the octave of one phrase
// carried into the next.
TEST_F(DosScene, TheVirusTuneCarriesItsOctaveFromPhraseToPhrase) {
    EXPECT_EQ(Run([&] { VirusTune(console); }), -1);
    const auto& tones = device.Tones();
    ASSERT_GT(tones.size(), 6u);
    // Phrase 1 is six notes from o2's C; phrase 2 opens with that octave's A flat.
    EXPECT_NEAR(tones[0].hertz, 261.63, 0.1);
    EXPECT_NEAR(tones[6].hertz, 415.30, 0.1);
}

// The countdown falls due a second into the tune: the burial comes then, and
// no note is started after it.
TEST_F(DosScene, TheCountdownStrikesDuringTheTune) {
    RegisterDeathCountdown(game);
    const std::int64_t start = device.Now();
    CatchInfection(game);
    device.Idle(34'000);
    device.Type("a");
    console.WaitKey();
    device.Idle(30'000);
    device.Type("x");
    EXPECT_EQ(Run([&] { VirusTune(console); }), 0);
    EXPECT_EQ(Row(1), "Kuolit koska olit saanut AIDSin. Sinut haudattiin lähimpään ojaan.");
    const auto& tones = device.Tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_LT(tones.back().atMicros - start, 35'000'000);
    EXPECT_LT(tones.size(), 6u);  // still inside the first phrase
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(DosScene, EnterOrEscapeBetweenPhrasesStopsTheTune) {
    EXPECT_EQ(Run([&] { VirusTune(console); }), -1);
    const std::size_t whole = device.Tones().size();

    struct Case {
        const char* key;
        bool stops;
    };
    for (const Case& c : std::vector<Case>{{"\r", true}, {"\x1b", true}, {"a", false}, {" ", false}}) {
        SCOPED_TRACE(static_cast<int>(c.key[0]));
        const std::size_t before = device.Tones().size();
        device.Idle(1000);  // inside phrase 1, which lasts 2.75 seconds
        device.Type(c.key);
        EXPECT_EQ(Run([&] { VirusTune(console); }), -1);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(device.Tones().size() - before, c.stops ? 6u : whole);
        EXPECT_EQ(console.PollKey(), "");  // taken either way
    }
}

TEST_F(DosScene, EnterDuringTheTuneStillLeavesTheCrashMessageAndItsKey) {
    device.Type("KT4815");
    device.TypeLine("killer");
    device.Idle(4000);  // into phrase 2
    device.Type("\r");
    device.Type("x");
    const std::int64_t start = device.Now();
    EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_TRUE(ScreenHas("(Kone on kaatunut ja sähkösuoja samalla!)"));
    EXPECT_EQ(device.Beeps(), 1);
    EXPECT_LT(device.Now() - start, 10'000'000);  // well short of the whole tune
}

TEST_F(DosScene, TermInTheRootDialsTheMailbox) {
    for (const char* line : {"TERM.BAT", "term", "Term.Com"}) {
        SCOPED_TRACE(line);
        device.Type("KT4815");
        device.TypeLine(line);
        // Stuck at the mailbox's menu.
        EXPECT_THROW(DosComputer(game), ScriptExhausted);
        EXPECT_EQ(Row(1).substr(0, 25), "      SuperTerminal v1.20");
        EXPECT_EQ(Row(4), "Selection:");
        console.ResetTextWindow();
    }
}

TEST_F(DosScene, AfterTheMailboxTheShellGoesOnOnAClearedScreen) {
    device.Type("KT4815");
    device.TypeLine("term");
    device.TypeLine("6");  // Goodbye at the mailbox menu
    device.TypeLine("exit");
    EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
    EXPECT_TRUE(device.ScriptDone());
    EXPECT_EQ(Written(), (Rows{"C:\\>exit", "LOGOUT"}));
    EXPECT_EQ(console.CellAt(1, 1).fg, 7);
    EXPECT_EQ(console.CellAt(1, 1).bg, 0);
}

// The directory listings of the real data: the files the shell knows are there.
TEST_F(Scene, TheListingsShowWhatTheShellRuns) {
    device.Type("KT4815");
    for (const char* line : {"dir", "cls", "cd sterm", "dir"}) device.TypeLine(line);
    device.TypeLine("exit");
    EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
    const std::string sterm = Screen();
    EXPECT_NE(sterm.find("STERM    EXE"), std::string::npos) << sterm;

    device.Type("KT4815");
    device.TypeLine("dir");
    device.TypeLine("exit");
    EXPECT_EQ(Run([&] { DosComputer(game); }), -1);
    const std::string root = Screen();
    for (const char* entry : {"TERM     BAT", "SYSTEM       <DIR>", "STERM        <DIR>"})
        EXPECT_NE(root.find(entry), std::string::npos) << entry << "\n" << root;
}

}  // namespace
}  // namespace vorka::testing
