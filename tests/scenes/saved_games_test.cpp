/*
 * Plays saving and loading from the keyboard through to the disk and the screen, and checks the
 * bytes in the .VSF file, the text on the rows and the state in memory. A scene puts saves or
 * obstacles in its folder, queues the keys on the device, then passes SaveGame, LoadGame, GameMenu
 * or NameEntry to Run. The keys must be queued first, because a call that wants more than the
 * script holds fails the test. A message takes one key, while a load that finds no save takes
 * none. A record is 64 bytes, with the money from byte 54, low byte first.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "core/game_menu.hpp"
#include "core/saved_games.hpp"
#include "hub/start_up.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(Scene, SavingWritesTheRecordAndConfirms) {
    game.state.money = 200;
    // Two keys for two saves, since the message waits for a key each time. The second save goes
    // over the first, and the file must still be 64 bytes long.
    device.Type("xx");
    Run([&] { SaveGame(game); });
    Run([&] { SaveGame(game); });
    const auto bytes = FileBytes("Testaaja.VSF");
    ASSERT_EQ(bytes.size(), 64u);
    // 200 is 0xC8 in the low byte at 54 and 0 in the high byte at 55. The cast is needed because a
    // plain char may be signed and would then read as -56.
    EXPECT_EQ(static_cast<unsigned char>(bytes[54]), 0xC8);
    EXPECT_EQ(bytes[55], 0);
    EXPECT_EQ(Row(1), "Peli tallennettu nimelle Testaaja");
    // The words before the name take 25 columns, so index 25 is its first letter. The 8 letters
    // and 3 blanks are read from the raw row, because Row() would drop the blanks.
    EXPECT_EQ(console.RowText(1).substr(25, 11), "Testaaja   ");
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(Scene, SavingOverALongerFileKeepsItsTail) {
    WriteSave("Testaaja.VSF", FreshState(), "old tail");
    game.state.money = 77;
    device.Type("x");
    Run([&] { SaveGame(game); });
    const auto bytes = FileBytes("Testaaja.VSF");
    // 64 bytes of record and the 8 of "old tail": saving replaces the front of the file and keeps
    // what lies past the record.
    ASSERT_EQ(bytes.size(), 72u);
    EXPECT_EQ(bytes[54], 77);
    EXPECT_EQ(std::string(bytes.begin() + 64, bytes.end()), "old tail");
}

TEST_F(Scene, LoadingAnotherPlayerMakesTheNextSaveTheirs) {
    GameState pekka = FreshState();
    SetName(pekka, "Pekka");
    pekka.money = 555;
    WriteSave("Pekka.VSF", pekka);
    device.TypeLine("Pekka");
    device.Type("x");
    Run([&] { LoadGame(game, ""); });
    EXPECT_EQ(game.state.money, 555);
    EXPECT_TRUE(ScreenHas("Peli avattu"));
    game.state.money = 1;
    device.Type("x");
    // The loaded state brought Pekka's name with it, and the name picks the file, so this save
    // goes to Pekka.VSF and Testaaja.VSF is not made.
    Run([&] { SaveGame(game); });
    EXPECT_EQ(FileBytes("Pekka.VSF")[54], 1);
    EXPECT_FALSE(fs::exists("Testaaja.VSF"));
}

TEST_F(Scene, LoadingFindsTheSaveWithoutRegardToCase) {
    GameState matti = FreshState();
    SetName(matti, "Matti");
    matti.money = 321;
    WriteSave("Matti.VSF", matti);
    device.TypeLine("mATTI");
    device.Type("x");
    Run([&] { LoadGame(game, ""); });
    EXPECT_EQ(game.state.money, 321);
}

// Every letter of the code page that has its other case there too.
TEST_F(Scene, LoadingIgnoresTheCaseOfEveryLetterWithAPartner) {
    struct Case {
        const char* file;
        const char* typed;
    };
    std::int16_t money = 100;
    for (const Case& c : std::vector<Case>{{"Über", "üBER"}, {"über", "ÜBER"}, {"Émile", "éMILE"},
                                           {"Çelik", "çELIK"}, {"Æsir", "æSIR"}, {"Ñandu", "ñANDU"},
                                           {"Åke", "åKE"}, {"Öljy", "öLJY"}, {"Äijä", "äIJÄ"},
                                           {"Σφ", "σΦ"}}) {
        SCOPED_TRACE(c.file);
        GameState saved = FreshState();
        // A new amount for each round, 101 in the first and 110 in the tenth, so a load that
        // failed would leave the amount of the round before and be noticed.
        saved.money = ++money;
        WriteSave(std::string(c.file) + ".VSF", saved);
        device.Type("x");
        Run([&] { LoadGame(game, Keys(c.typed)); });
        EXPECT_EQ(game.state.money, money);
        // Über.VSF must be gone before über.VSF is tried, or the typed ÜBER would have two files
        // to match.
        fs::remove(std::string(c.file) + ".VSF");
    }
    // A letter is not its neighbour: ü is not u.
    GameState other = FreshState();
    other.money = 7;
    WriteSave("Uber.VSF", other);
    game.state.money = 0;
    // No key is queued here: a load that finds no save says nothing and does not wait.
    Run([&] { LoadGame(game, Keys("über")); });
    EXPECT_EQ(game.state.money, 0);
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(Scene, TheExactNameWinsOverAnotherCase) {
    GameState a = FreshState(), b = FreshState();
    a.money = 1;
    b.money = 2;
    WriteSave("matti.VSF", a);
    WriteSave("Matti.VSF", b);
    device.Type("x");
    // Both files match when case is ignored. The amount must be 2, from the file spelled exactly
    // as asked, and not 1.
    Run([&] { LoadGame(game, "Matti"); });
    EXPECT_EQ(game.state.money, 2);
}

TEST_F(Scene, NoSaveOrAnEmptyAnswerChangesNothingAndSaysNothing) {
    const GameState before = game.state;
    // An empty line answers the name prompt of the first call. The second call is handed a name
    // and asks nothing, and neither waits for a key.
    device.TypeLine("");
    Run([&] { LoadGame(game, ""); });
    Run([&] { LoadGame(game, "Nobody"); });
    EXPECT_EQ(game.state, before);
    EXPECT_EQ(Row(2), "");
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(Scene, AShortSaveIsRefusedAndTheGameGoesOn) {
    // Ten bytes are fewer than the 64 of a record, so there is no whole state to take over, and
    // game.state must come out equal to what it was.
    std::ofstream("Lyhyt.VSF", std::ios::binary) << "0123456789";
    const GameState before = game.state;
    device.Type("x");
    Run([&] { LoadGame(game, "Lyhyt"); });
    EXPECT_EQ(game.state, before);
    EXPECT_EQ(Row(1), "Tiedosto Lyhyt.VSF on vaurioitunut (liian lyhyt). Peliä ei avattu.");
    EXPECT_EQ(Row(2), "(The file Lyhyt.VSF is damaged (too short). The game was not loaded.)");
    EXPECT_FALSE(ScreenHas("Peli avattu"));
}

// The English game says the same in English alone.
TEST_F(Scene, TheEnglishGameTellsOfItsFilesInEnglishAlone) {
    console.SetLanguage(LanguageOf("en"));
    std::ofstream("Lyhyt.VSF", std::ios::binary) << "0123456789";
    device.Type("x");
    Run([&] { LoadGame(game, "Lyhyt"); });
    EXPECT_EQ(Row(1), "The file Lyhyt.VSF is damaged (too short). The game was not loaded.");
    EXPECT_EQ(Row(2), "");

    // A save folder that cannot be made, with a save in the current folder.
    SetName(game.state, "Matti");
    WriteSave("Matti.VSF", FreshState());
    std::ofstream(folder / "blocked") << "a file where a folder should be";
    // A folder cannot be made below a plain file, so the save fails for root too. The "." lets the
    // game still find Matti.VSF in the current folder, which is why it speaks of an earlier save.
    console.SetPlaces({.dataFolder = ".", .saveFolder = folder / "blocked/vorka", .alsoLoadFrom = {"."}});
    console.Clear();
    device.Type("x");
    Run([&] { SaveGame(game); });
    const std::string said = "The game could not be saved to the file " + (folder / "blocked/vorka/Matti.VSF").string() + ".";
    EXPECT_EQ(TextFrom(1, said), said);
    // Rounds up to whole rows: a sentence of 100 columns takes (100 + 79) / 80 = 2, so the next
    // one starts on row 3.
    EXPECT_EQ(Row(1 + static_cast<int>((said.size() + 79) / 80)), "Your earlier save is as it was.");
    EXPECT_FALSE(ScreenHas("Peli"));
    EXPECT_FALSE(ScreenHas("Tiedosto"));
}

TEST_F(Scene, ASaveThatCannotBeWrittenLeavesTheOldOneWhole) {
    WriteSave("Testaaja.VSF", FreshState(), "tail");
    const auto old = FileBytes("Testaaja.VSF");
    game.state.money = 5;
    const GameState before = game.state;
    // A full disk: no file may grow past 10 bytes (root is not spared).
    struct rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    // A write past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an error instead, and the game can go on to its message.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = previous;
    // Just the soft limit is lowered. The hard one stays, so an ordinary user may raise the soft
    // one again afterwards.
    tiny.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &tiny);
    device.Type("x");
    Run([&] { SaveGame(game); });
    // Put back before the checks, since the limit holds for the whole process and would also cut
    // off test output that goes to a file.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(FileBytes("Testaaja.VSF"), old);
    EXPECT_EQ(game.state, before);
    EXPECT_TRUE(ScreenHas("Peliä ei voitu tallentaa"));
    EXPECT_FALSE(ScreenHas("Peli tallennettu"));
    for (const auto& entry : fs::directory_iterator(folder))  // no temporary file left behind
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos);
}

TEST_F(Scene, AReadOnlyFolderGivesTheMessage) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the full-disk scene covers it";
    // Without the write bit no file can be created here, while listing and entering the folder
    // still work. The permissions come back after the save, and ~Scene() adds them too should the
    // scene end early.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    device.Type("x");
    Run([&] { SaveGame(game); });
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_TRUE(ScreenHas("Peliä ei voitu tallentaa"));
    EXPECT_FALSE(fs::exists("Testaaja.VSF"));
}

TEST_F(Scene, TheGameMenuLoadsByName) {
    GameState matti = FreshState();
    SetName(matti, "Matti");
    matti.lives = 9;
    WriteSave("Matti.VSF", matti);
    // The menu wants a number, so "kaksi" gets "Redo from start" and the question again. Then 1
    // picks loading, "matti" answers the name prompt and finds Matti.VSF, and x ends the wait.
    device.TypeLine("kaksi");
    device.TypeLine("1");
    device.TypeLine("matti");
    device.Type("x");
    Run([&] { GameMenu(game); });
    EXPECT_EQ(game.state.lives, 9);
    EXPECT_TRUE(ScreenHas("Redo from start"));
    EXPECT_TRUE(device.ScriptDone());
}

// What can stand under a save's name that is not a save of the game's.
struct Intruder {
    const char* what;
    // Makes the thing at save, which must be free: creating a link there fails when something
    // already has the name. folder is where a helper file such as "private" goes.
    std::function<void(const fs::path& folder, const fs::path& save)> make;
};
// The list is built on the first call and shared from then on. The lambdas capture nothing, so
// they work in whichever folder they are given.
const std::vector<Intruder>& Intruders() {
    static const std::vector<Intruder> all = {
        {"a folder", [](const fs::path&, const fs::path& p) { fs::create_directory(p); }},
        {"a link to a folder", [](const fs::path& f, const fs::path& p) { fs::create_directory_symlink(f, p); }},
        {"a link to a private file",
         [](const fs::path& f, const fs::path& p) {
             // The 64 bytes fill a record's length, and the secret lies where a save's tail would
             // be. Since saving keeps a tail, following the link would carry the secret along.
             std::ofstream(f / "private") << std::string(64, 'P') << "the secret past the record";
             fs::permissions(f / "private", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_symlink(f / "private", p);
         }},
        {"a link to /dev/zero", [](const fs::path&, const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a named pipe", [](const fs::path&, const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    return all;
}

// Saving where such a thing stands is the "could not save" message, and the
// game goes on; the thing, and what a link points to, stay as they were, and
// no bytes of a linked file end up in a save.
TEST_F(Scene, SavingOverWhatIsNoSaveIsRefusedAndTheGameGoesOn) {
    for (const Intruder& intruder : Intruders()) {
        SCOPED_TRACE(intruder.what);
        const fs::path save = folder / "Testaaja.VSF";
        // remove_all deletes a link itself and does not follow it. That matters for the link to a
        // folder, which points at the scene's own folder.
        fs::remove_all(save);
        fs::remove(folder / "private");
        intruder.make(folder, save);
        // symlink_status looks at the link and not at its target, so a link replaced by a regular
        // file shows up as a changed type.
        const fs::file_type before = fs::symlink_status(save).type();
        const GameState state = game.state;
        console.Clear();
        device.Type("x");
        // Opening a pipe with nobody at the other end can block, and /dev/zero has no end. If the
        // save hangs, SIGALRM ends the process after 10 seconds; alarm(0) calls it off.
        alarm(10);
        EXPECT_EQ(Run([&] { SaveGame(game); }), -1);
        alarm(0);
        EXPECT_EQ(Row(1), "Peliä ei voitu tallentaa tiedostoon Testaaja.VSF.");
        EXPECT_EQ(Row(2), "(The game could not be saved to the file Testaaja.VSF.)");
        EXPECT_FALSE(ScreenHas("Aiempi tallennus"));  // what stands there was never a save
        EXPECT_FALSE(ScreenHas("earlier save"));
        EXPECT_FALSE(ScreenHas("Peli tallennettu"));
        EXPECT_EQ(game.state, state);
        EXPECT_EQ(fs::symlink_status(save).type(), before);
        // Anything in the folder besides these three names, such as a temporary file left behind,
        // fails the scene.
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "MAIN.DAT" || name == "private" || name == "Testaaja.VSF") << name;
        }
    }
}

// A save that is there but cannot be read is told at the name prompt, before
// any save could replace it; the fresh game goes on, and saving leaves the
// thing alone.
TEST_F(Scene, ASaveThatCannotBeReadIsToldAtTheNamePrompt) {
    // A copy, because one more case is added for ordinary users. Root can read a file without the
    // read bit, so the case would not hold there.
    std::vector<Intruder> cases = Intruders();
    if (geteuid() != 0)
        cases.push_back({"a file without read permission", [](const fs::path&, const fs::path& p) {
                             // The bytes are a good save; the missing read bit alone keeps it from
                             // loading.
                             WriteSave(p, FreshState());
                             fs::permissions(p, fs::perms::owner_write);
                         }});
    for (const Intruder& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path save = folder / "Matti.VSF";
        fs::remove_all(save);
        fs::remove(folder / "private");
        c.make(folder, save);
        game.state = FreshState();
        // Typed in lower case, yet the name ends up as Matti, the spelling of the file. The save
        // further down therefore aims at the same thing.
        device.TypeLine("matti");
        device.Type("x");
        alarm(10);
        EXPECT_EQ(Run([&] { NameEntry(game); }), -1);
        alarm(0);
        EXPECT_TRUE(device.ScriptDone());
        EXPECT_EQ(Row(2), "Tiedosto Matti.VSF on olemassa, mutta sitä ei voitu lukea.");
        EXPECT_EQ(Row(3), "(The file Matti.VSF is there, but it could not be read.)");
        EXPECT_EQ(Row(4), "Peliä ei avattu, eikä tallentaminen korvaa tiedostoa.");
        EXPECT_EQ(Row(5), "(The game was not loaded, and saving will not replace the file.)");
        EXPECT_EQ(game.state.money, 200);
        EXPECT_EQ(TrimmedName(game.state), "Matti");
        console.Clear();
        device.Type("x");
        Run([&] { SaveGame(game); });
        EXPECT_TRUE(ScreenHas("Peliä ei voitu tallentaa"));
    }
}

// Values no game reaches are a damaged save; anything the game itself could
// have saved loads, odd names and the last life included.
TEST_F(Scene, ImpossibleSavesAreRefusedAndPossibleOnesLoad) {
    struct Case {
        const char* what;
        std::int16_t lives;
        // A std::string and not a char pointer, so that a NUL can stand inside: the length 5 keeps
        // the "ti" after it.
        std::string name;  // code page 437, up to 10 bytes
        bool loads;
    };
    const std::vector<Case> cases = {
        {"no lives", 0, "Matti", false},
        {"lives below zero", -4, "Matti", false},
        {"a control byte in the name", 3, "Ma\x1b[2Jti", false},
        {"a NUL in the name", 3, std::string("Ma\0ti", 5), false},
        {"a blank name", 3, "", false},
        {"the last life", 1, "Matti", true},
        {"path characters", 3, "A/B:C*?", true},
        {"letters of the code page", 9, "\x8E\x99\x8F\x7F\xE1\xFF", true},
        {"a blank inside", 3, "Ab cd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState saved = FreshState();
        saved.lives = c.lives;
        saved.money = 1234;
        SetName(saved, c.name);
        // Encoded here and not by WriteSave, which would give the blank name the file's name and
        // turn that case into a save that loads.
        const auto bytes = Encode(saved);
        std::ofstream("Outo.VSF", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        game.state = FreshState();
        console.Clear();
        device.Type("x");
        Run([&] { LoadGame(game, "Outo"); });
        EXPECT_EQ(game.state.money, c.loads ? 1234 : 200);
        EXPECT_EQ(ScreenHas("Peli avattu"), c.loads);
        EXPECT_EQ(Row(1) == "Tiedosto Outo.VSF on vaurioitunut. Peliä ei avattu." &&
                      Row(2) == "(The file Outo.VSF is damaged. The game was not loaded.)",
                  !c.loads);
    }
}

// Every save the game writes loads again as it was.
TEST_F(Scene, WhatTheGameSavesItLoads) {
    for (const std::string& name : {std::string("Matti"), std::string("\x8Eiti"), std::string(".Piste"),
                                    std::string("A/B"), std::string("Kymmenen10"), std::string("\x7F\xFF")}) {
        SCOPED_TRACE(name);
        SetName(game.state, name);
        game.state.lives = 1;
        // The edges of what loads: 1 is the last life, and -32768 is the least a 16-bit amount can
        // hold.
        game.state.money = -32768;
        const GameState saved = game.state;
        device.Type("x");
        Run([&] { SaveGame(game); });
        // Reset first, so that the equality below has to come from the load and not from what was
        // still in memory.
        game.state = FreshState();
        device.Type("x");
        Run([&] { LoadGame(game, name); });
        EXPECT_EQ(game.state, saved);
    }
}

// An installed game saves in its own folder (made private when missing),
// still loads a save from the current folder, and never moves or changes it.
TEST_F(Scene, SavesGoToTheSaveFolderAndTheCurrentFolderIsStillRead) {
    // None of these folders exists yet, parents included, so the first save has to make the whole
    // path. Until then Matti.VSF is found through ".".
    const fs::path saves = folder / "home/.local/share/vorka";
    console.SetPlaces({.dataFolder = ".", .saveFolder = saves, .alsoLoadFrom = {"."}});
    GameState here = FreshState();
    SetName(here, "Matti");
    here.money = 444;
    WriteSave("Matti.VSF", here);
    const std::string hereBytes = FileBytes("Matti.VSF");

    device.Type("x");
    Run([&] { LoadGame(game, "matti"); });
    EXPECT_EQ(game.state.money, 444);
    game.state.money = 555;
    device.Type("x");
    Run([&] { SaveGame(game); });
    EXPECT_TRUE(ScreenHas("Peli tallennettu nimelle Matti"));
    // 555 is 0x22B, so its low byte is 0x2B, or 43.
    EXPECT_EQ(FileBytes(saves / "Matti.VSF")[54], static_cast<char>(555 & 0xFF));
    EXPECT_EQ(fs::status(saves).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(FileBytes("Matti.VSF"), hereBytes);

    game.state = FreshState();
    device.Type("x");
    Run([&] { LoadGame(game, "Matti"); });
    EXPECT_EQ(game.state.money, 555);  // the save folder's comes first

    // A home that cannot take the folder: the read-only message, with the path.
    std::ofstream(folder / "blocked") << "a file where a folder should be";
    console.SetPlaces({.dataFolder = ".", .saveFolder = folder / "blocked/vorka", .alsoLoadFrom = {"."}});
    console.Clear();
    device.Type("x");
    Run([&] { SaveGame(game); });
    const std::string blocked = (folder / "blocked/vorka/Matti.VSF").string();
    const std::string said = "Peliä ei voitu tallentaa tiedostoon " + blocked + ".";
    const std::string english = "(The game could not be saved to the file " + blocked + ".)";
    // Wrapped at column 80, on as many rows as the folder's path takes.
    const int saidRows = static_cast<int>((Utf8ToCp437(said)->size() + 79) / 80);
    EXPECT_EQ(TextFrom(1, said), said);
    EXPECT_EQ(TextFrom(1 + saidRows, english), english);
    // The Finnish text starts on row 1, so the row counts add up: 2 rows of Finnish and 2 of
    // English end on row 4, and the next message is on row 5.
    const int after = saidRows + static_cast<int>((english.size() + 79) / 80);  // the English's last row
    // The one in the current folder; both halves fit one line.
    EXPECT_EQ(Row(after + 1), "Aiempi tallennus on ennallaan. (Your earlier save is as it was.)");

    // Without an earlier save there is none to speak of.
    fs::remove("Matti.VSF");
    console.Clear();
    device.Type("x");
    Run([&] { SaveGame(game); });
    EXPECT_EQ(TextFrom(1, said), said);
    EXPECT_EQ(TextFrom(1 + saidRows, english), english);
    EXPECT_EQ(Row(after + 1), "");
}

}  // namespace
}  // namespace vorka::testing
