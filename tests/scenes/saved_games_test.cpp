#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "core/game_menu.hpp"
#include "core/saved_games.hpp"
#include "scene.hpp"

namespace vorka::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(Scene, SavingWritesTheRecordAndConfirms) {
    game.state.money = 200;
    device.Type("xx");
    Run([&] { SaveGame(game); });
    Run([&] { SaveGame(game); });
    const auto bytes = FileBytes("Testaaja.VSF");
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[54]), 0xC8);
    EXPECT_EQ(bytes[55], 0);
    EXPECT_EQ(Row(1), "Peli tallennettu nimelle Testaaja");
    EXPECT_EQ(console.RowText(1).substr(25, 11), "Testaaja   ");
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(Scene, SavingOverALongerFileKeepsItsTail) {
    WriteSave("Testaaja.VSF", FreshState(), "old tail");
    game.state.money = 77;
    device.Type("x");
    Run([&] { SaveGame(game); });
    const auto bytes = FileBytes("Testaaja.VSF");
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
        saved.money = ++money;
        WriteSave(std::string(c.file) + ".VSF", saved);
        device.Type("x");
        Run([&] { LoadGame(game, Keys(c.typed)); });
        EXPECT_EQ(game.state.money, money);
        fs::remove(std::string(c.file) + ".VSF");
    }
    // A letter is not its neighbour: ü is not u.
    GameState other = FreshState();
    other.money = 7;
    WriteSave("Uber.VSF", other);
    game.state.money = 0;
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
    Run([&] { LoadGame(game, "Matti"); });
    EXPECT_EQ(game.state.money, 2);
}

TEST_F(Scene, NoSaveOrAnEmptyAnswerChangesNothingAndSaysNothing) {
    const GameState before = game.state;
    device.TypeLine("");
    Run([&] { LoadGame(game, ""); });
    Run([&] { LoadGame(game, "Nobody"); });
    EXPECT_EQ(game.state, before);
    EXPECT_EQ(Row(2), "");
    EXPECT_TRUE(device.ScriptDone());
}

TEST_F(Scene, AShortSaveIsRefusedAndTheGameGoesOn) {
    std::ofstream("Lyhyt.VSF", std::ios::binary) << "0123456789";
    const GameState before = game.state;
    device.Type("x");
    Run([&] { LoadGame(game, "Lyhyt"); });
    EXPECT_EQ(game.state, before);
    EXPECT_TRUE(ScreenHas("Lyhyt.VSF on vaurioitunut"));
    EXPECT_FALSE(ScreenHas("Peli avattu"));
}

TEST_F(Scene, ASaveThatCannotBeWrittenLeavesTheOldOneWhole) {
    WriteSave("Testaaja.VSF", FreshState(), "tail");
    const auto old = FileBytes("Testaaja.VSF");
    game.state.money = 5;
    const GameState before = game.state;
    // A full disk: no file may grow past 10 bytes (root is not spared).
    struct rlimit previous {};
    getrlimit(RLIMIT_FSIZE, &previous);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = previous;
    tiny.rlim_cur = 10;
    setrlimit(RLIMIT_FSIZE, &tiny);
    device.Type("x");
    Run([&] { SaveGame(game); });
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
    device.TypeLine("kaksi");
    device.TypeLine("1");
    device.TypeLine("matti");
    device.Type("x");
    Run([&] { GameMenu(game); });
    EXPECT_EQ(game.state.lives, 9);
    EXPECT_TRUE(ScreenHas("Redo from start"));
    EXPECT_TRUE(device.ScriptDone());
}

}  // namespace
}  // namespace vorka::testing
