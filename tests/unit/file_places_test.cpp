// Where the data is found and where the saves go, for the layouts a player
// has: an unpacked folder, the portable build folder, an installation.
#include "base/file_places.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace vorka {
namespace {

namespace fs = std::filesystem;

// Builds a small tree of folders under a fresh temporary root for each test, puts data files in
// some of them, and checks which data folder, save folder and extra load folders LocateGameFiles
// picks. The fixture makes the tree, steps into its "here" folder, and afterwards steps back out
// and deletes it. A test places files with Data, describes the player's situation with Search, and
// compares the resulting places by path. The table tests reuse one tree for all their rows, so
// each row first clears what the row before it left. The last test needs no tree and judges bare
// file names.
class FilePlacesTest : public ::testing::Test {
protected:
    FilePlacesTest() {
        previous = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "vorka-places-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string itself, so templ has to be
        // writable. canonical resolves links in the temporary folder's path, giving root one
        // spelling; the expectations compare paths by their text, not by the folder they reach.
        root = fs::canonical(mkdtemp(templ.data()));
        for (const char* f : {"here", "usr/games", "usr/share/games/vorka", "home/matti", "build/game"})
            fs::create_directories(root / f);
        // Search also passes this folder explicitly, but some expected results are relative, such
        // as ".", and those mean "here" only while the process really stands in it.
        fs::current_path(root / "here");
    }
    ~FilePlacesTest() override {
        // Step out before deleting, so that the process is not left in a removed folder. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        fs::current_path(previous);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // One byte per file is enough, as these tests depend on which files exist and not on what they
    // hold. The folder must exist already: ofstream creates none, and a failed open would pass
    // silently here.
    void Data(const fs::path& folder, std::vector<std::string_view> names = {kDataFiles.begin(), kDataFiles.end()}) {
        for (std::string_view name : names) std::ofstream(folder / std::string(name)) << "x";
    }
    // The binary is only a path: no test creates a file there. An empty xdg goes with the rows
    // that expect saves under home/matti/.local/share.
    FileSearch Search(const fs::path& binary, std::string xdg = {}) const {
        return {root / "here", binary, (root / "home/matti").string(), std::move(xdg)};
    }
    fs::path previous, root;
};

TEST_F(FilePlacesTest, EachLayoutFindsItsDataAndSaveFolder) {
    struct Case {
        const char* what;
        // Paths in the table are relative to root, apart from "." and the XDG marker, which the at
        // lambda below treats specially.
        std::vector<fs::path> dataIn;  // folders that get all three files
        fs::path binary;
        std::string xdg;
        fs::path data;
        fs::path saves;
        std::vector<fs::path> alsoLoad;
    };
    const fs::path installed = "usr/share/games/vorka";
    // The first two rows also fill the installed folder, so they prove precedence and not just
    // discovery: with data both in "here" and in usr/share/games/vorka, "." must win.
    const std::vector<Case> cases = {
        {"an unpacked folder", {"here", installed}, "usr/games/vorka", "", ".", ".", {}},
        {"the portable build folder", {"build/game", installed}, "build/game/vorka", "", "build/game",
         "build/game", {}},
        {"installed in games/", {installed}, "usr/games/vorka", "", installed, "home/matti/.local/share/vorka",
         {"."}},
        {"installed in bin/", {installed}, "usr/bin/vorka", "", installed, "home/matti/.local/share/vorka", {"."}},
        {"XDG_DATA_HOME set", {installed}, "usr/games/vorka", "XDG", installed, "XDG/vorka", {"."}},
        {"XDG_DATA_HOME relative, so ignored", {installed}, "usr/games/vorka", "relative/data", installed,
         "home/matti/.local/share/vorka", {"."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a file that is not there is no error, so every folder can be swept without
        // knowing which ones the last row used.
        for (const char* f : {"here", "build/game", "usr/share/games/vorka"})
            for (std::string_view name : kDataFiles) fs::remove(root / f / std::string(name));
        for (const fs::path& f : c.dataIn) Data(root / f);
        // Only the exact marker "XDG" becomes an absolute path under root; "relative/data" goes
        // through unchanged, to show that it has no effect on the save folder.
        const std::string xdg = c.xdg == "XDG" ? (root / "xdg").string() : c.xdg;
        const FileLookup found = LocateGameFiles(Search(root / c.binary, xdg));
        ASSERT_TRUE(found.found) << found.Report(std::nullopt);
        // "." stays relative, as the lookup returns it; "XDG/vorka" keeps its last part and
        // becomes root/xdg/vorka; "build/game" becomes root/build/game.
        const auto at = [&](const fs::path& p) {
            return p == "." ? fs::path(".") : p.string().starts_with("XDG") ? root / "xdg" / p.filename() : root / p;
        };
        EXPECT_EQ(found.places.dataFolder, at(c.data));
        EXPECT_EQ(found.places.saveFolder, at(c.saves));
        std::vector<fs::path> also;
        for (const fs::path& p : c.alsoLoad) also.push_back(at(p));
        EXPECT_EQ(found.places.alsoLoadFrom, also);
    }
}

// Both languages keep one set of saves: where the Finnish game keeps them,
// whichever folder each language's data comes from.
TEST_F(FilePlacesTest, BothLanguagesSaveInOnePlaceWhereverTheirDataIs) {
    struct Case {
        const char* what;
        std::vector<fs::path> finnishIn;
        std::vector<fs::path> englishIn;
        fs::path binary;
        fs::path englishData;
        fs::path saves;
        std::vector<fs::path> englishAlsoLoads;
    };
    const fs::path installed = "usr/share/games/vorka";
    // In the third row the Finnish data is found first in "here", so saves go to "."; the English
    // data is in the installed folder's "en". Saves for an installed game alone would go to
    // home/matti/.local/share/vorka, so that folder is still loaded from.
    const std::vector<Case> cases = {
        {"both here", {"here"}, {"here"}, "build/game/vorka", "./en", ".", {}},
        {"Finnish here, English beside the binary", {"here", "build/game"}, {"build/game"}, "build/game/vorka",
         "build/game/en", ".", {"build/game"}},
        {"Finnish here, English installed", {"here", installed}, {installed}, "usr/games/vorka", installed / "en",
         ".", {"home/matti/.local/share/vorka"}},
        {"English here only, Finnish beside the binary", {"build/game"}, {"here", "build/game"}, "build/game/vorka",
         "./en", "build/game", {"."}},
        {"only the English anywhere", {}, {"build/game"}, "build/game/vorka", "build/game/en", "build/game", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"here", "build/game", "usr/share/games/vorka"}) {
            fs::remove_all(root / f / "en");
            for (std::string_view name : kDataFiles) fs::remove(root / f / std::string(name));
        }
        for (const fs::path& f : c.finnishIn) Data(root / f);
        for (const fs::path& f : c.englishIn) {
            // The "en" folder was removed with the last row's files and must be there before Data
            // can write into it.
            fs::create_directories(root / f / "en");
            Data(root / f / "en");
        }
        // Whatever starts with "." is kept, so "./en" stays relative too. A path such as
        // home/matti/.local/share/vorka starts with "h" and still gets root in front.
        const auto at = [&](const fs::path& p) { return p.string().starts_with(".") ? p : root / p; };
        const FileLookup english = LocateGameFiles(Search(root / c.binary), LanguageOf("en"));
        ASSERT_TRUE(english.found) << english.Report(std::nullopt);
        EXPECT_EQ(english.places.dataFolder, at(c.englishData));
        EXPECT_EQ(english.places.saveFolder, at(c.saves));
        std::vector<fs::path> also;
        for (const fs::path& p : c.englishAlsoLoads) also.push_back(at(p));
        EXPECT_EQ(english.places.alsoLoadFrom, also);
        // Without Finnish data there is no Finnish lookup to compare with; the row's own saves
        // column has already checked the English one.
        if (c.finnishIn.empty()) continue;
        const FileLookup finnish = LocateGameFiles(Search(root / c.binary), LanguageOf("fi"));
        ASSERT_TRUE(finnish.found) << finnish.Report(std::nullopt);
        EXPECT_EQ(finnish.places.saveFolder, english.places.saveFolder);
    }
}

// MAIN.DAT picks the folder: the picture and quiz files are looked for
// beside it, and a folder that has only them is passed by.
TEST_F(FilePlacesTest, TheFirstFolderWithTheScreenScriptIsTheDataFolder) {
    struct Case {
        const char* what;
        std::vector<std::string_view> here;  // of the current folder's files
        // Compared as it stands, with no at lambda, so the installed folder is written out with
        // root while the current one is ".".
        fs::path data;
    };
    const std::vector<Case> cases = {
        {"no picture file", {kScreenScriptFile, kQuizFile}, "."},
        {"no quiz file", {kScreenScriptFile, kPictureFile}, "."},
        {"the screen script alone", {kScreenScriptFile}, "."},
        {"all but the screen script", {kPictureFile, kQuizFile}, root / "usr/share/games/vorka"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only "here" varies between rows; the installed folder gets the full set each time, as a
        // complete rival that must lose whenever "here" has the screen script.
        for (std::string_view name : kDataFiles) fs::remove(root / "here" / std::string(name));
        Data(root / "here", c.here);
        Data(root / "usr/share/games/vorka");
        const FileLookup found = LocateGameFiles(Search(root / "usr/games/vorka"));
        ASSERT_TRUE(found.found) << found.Report(std::nullopt);
        EXPECT_EQ(found.places.dataFolder, c.data);
        // The quiz file's path stays in the chosen folder even in the rows where it is absent
        // there, although the installed folder has a copy.
        EXPECT_EQ(found.places.DataFile(kQuizFile), c.data / std::string(kQuizFile));
    }
}

// Without MAIN.DAT anywhere the report names every full path looked at and
// what was there, and only MAIN.DAT: the other two are not what is missing.
TEST_F(FilePlacesTest, AMissingScreenScriptIsReportedWithEveryPathTried) {
    Data(root / "here", {kPictureFile, kQuizFile});
    // A folder under the script's name gives the third state: something is there, but it is not a
    // regular file, so it must be neither accepted nor reported as missing.
    fs::create_directory(root / "usr/share/games/vorka" / std::string(kScreenScriptFile));
    const FileLookup found = LocateGameFiles(Search(root / "usr/games/vorka"));
    EXPECT_FALSE(found.found);
    const std::string report = found.Report(std::nullopt);
    EXPECT_NE(report.find("MAIN.DAT was not found"), std::string::npos) << report;
    EXPECT_NE(report.find((root / "here/MAIN.DAT").string() + ": puuttuu / missing"), std::string::npos) << report;
    EXPECT_NE(report.find((root / "usr/games/MAIN.DAT").string() + ": puuttuu / missing"), std::string::npos)
        << report;
    EXPECT_NE(report.find((root / "usr/share/games/vorka/MAIN.DAT").string() + ": ei tavallinen tiedosto"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("VSTRA"), std::string::npos) << report;
    // Told in the language asked for, and in that alone.
    const std::string english = found.Report(LanguageOf("en"));
    // The line break right after "missing" proves that no second language follows on that line.
    EXPECT_NE(english.find((root / "here/MAIN.DAT").string() + ": missing\n"), std::string::npos) << english;
    EXPECT_EQ(english.find("puuttuu"), std::string::npos) << english;
    EXPECT_EQ(english.find("ei löytynyt"), std::string::npos) << english;
}

TEST_F(FilePlacesTest, WithoutAHomeThereIsNowhereToSave) {
    Data(root / "usr/share/games/vorka");
    // No home, or a relative one (a relative XDG_DATA_HOME beside it does not help).
    for (const std::string home : {"", "matti", "./home"}) {
        // Search fills in a usable home, so it is overwritten with the row's value below; "data"
        // is the relative XDG_DATA_HOME.
        FileSearch search = Search(root / "usr/games/vorka", "data");
        search.home = home;
        const FileLookup found = LocateGameFiles(search);
        ASSERT_TRUE(found.found);
        // Having nowhere to save does not fail the lookup: found stays true and the empty
        // saveFolder is the only sign of it, so a caller has to check for it.
        EXPECT_TRUE(found.places.saveFolder.empty()) << home << ": " << found.places.saveFolder;
        EXPECT_EQ(found.places.alsoLoadFrom, std::vector<fs::path>{"."});
    }
}

// The ending matches in any case, but it must come last and have a name before it, which is why
// "a.VSF.bak" and ".VSF" fail. TOPONE.DAT is matched letter for letter.
TEST(IsPlayerFile, SavesInAnyCaseAndTheBestScore) {
    const std::pair<const char*, bool> cases[] = {
        {"Matti.VSF", true}, {"matti.vsf", true}, {"Ä.Vsf", true},     {"TOPONE.DAT", true},
        {".VSF", false},     {"VSF", false},      {"a.VSF.bak", false}, {"MAIN.DAT", false},
        {"topone.dat", false},  // the door game writes and reads it by this one name
        {".Matti.VSF", false},  // no save of the game's is hidden
    };
    for (const auto& [name, player] : cases) EXPECT_EQ(IsPlayerFile(name), player) << name;
}

}  // namespace
}  // namespace vorka
