#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "screen/screen_script.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

class ShowSectionTest : public ::testing::Test {
protected:
    ShowSectionTest() {
        previous = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "vorka-script-XXXXXX").string();
        folder = fs::absolute(mkdtemp(templ.data()));
        fs::current_path(folder);
        Script(
            "ignored before any label\r\n"
            "@LBL:PLAIN\r\nfirst line\r\n\r\nthird line\r\n@EOF\r\n"
            "@LBL:PLAIN\r\nsecond copy\r\n@EOF\r\n"
            "@LBL:EMPTY\r\n@EOF\r\n"
            "@LBL:NEXTLABEL\r\n@LBL:NOEOF\r\nrunning on\r\n@LBLX\r\n@LBL:whatever it is\r\nnot shown\r\n"
            "@LBL:COLOURS\r\n@X0Eyellow\r\nstill\r\n@EOF\r\n"
            "@LBL:ENDCODE\r\nred@X04\r\n@EOF\r\n"
            "@LBL:ONEDIGIT\r\na@X1\r\n@EOF\r\n"
            "@LBL:NODIGIT\r\nb@X\r\n@EOF\r\n"
            "@LBL:SMALLX\r\n@x0Eplain @Y @\r\n@EOF\r\n"
            "@LBL:TOOHIGH\r\n@X0Ca@X20b@XFFc\r\n@EOF\r\n"
            "@LBL:GLYPHS\r\n\x01\xDB\x84\r\n@EOF\r\n"
            "@LBL:TRAILING \r\nx\r\n@EOF\r\n"
            "@LBL:LAST\r\nto the end");
    }
    ~ShowSectionTest() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    void Script(const std::string& bytes) { std::ofstream(folder / "MAIN.DAT", std::ios::binary) << bytes; }
    std::string Row(int r) {
        std::string t = console.RowText(r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    fs::path previous, folder;
    ScriptedDevice device;
    Console console{device};
};

TEST_F(ShowSectionTest, DrawsTheFirstOccurrenceUpToItsEnd) {
    // The first line starts at the cursor, here after four blanks, the later ones at column 1;
    // three lines from row 3 leave the cursor on row 6.
    console.Locate(3, 5);
    ShowSection(console, "PLAIN");
    EXPECT_EQ(Row(3), "    first line");
    EXPECT_EQ(Row(4), "");
    EXPECT_EQ(Row(5), "third line");
    EXPECT_EQ(console.Row(), 6);
    EXPECT_EQ(console.Column(), 1);
}

TEST_F(ShowSectionTest, AnEmptySectionLeavesTheCursorWhereItWas) {
    console.Locate(4, 7);
    ShowSection(console, "EMPTY");
    ShowSection(console, "NEXTLABEL");
    EXPECT_EQ(console.Row(), 4);
    EXPECT_EQ(console.Column(), 7);
}

TEST_F(ShowSectionTest, AnyLabelLineEndsABodyAndSoDoesTheEndOfTheFile) {
    // @LBLX has no colon and is drawn as text. LAST has neither @EOF nor a closing line break and
    // goes on from row 3, where NOEOF left the cursor.
    ShowSection(console, "NOEOF");
    EXPECT_EQ(Row(1), "running on");
    EXPECT_EQ(Row(2), "@LBLX");
    EXPECT_EQ(Row(3), "");
    ShowSection(console, "LAST");
    EXPECT_EQ(Row(3), "to the end");
}

TEST_F(ShowSectionTest, ColourCodesSetTheForegroundAndOutliveTheSection) {
    // 0E is hexadecimal, 14; no later code changes it, so the second row and the text written
    // afterwards keep it.
    ShowSection(console, "COLOURS");
    EXPECT_EQ(Row(1), "yellow");
    EXPECT_EQ(console.CellAt(1, 1).fg, 14);
    EXPECT_EQ(console.CellAt(2, 1).fg, 14);
    console.Write("after");
    EXPECT_EQ(console.CellAt(3, 1).fg, 14);
}

struct CodeCase {
    const char* label;
    const char* row;
    int colourAfter;
};

// A code takes up to two hex digits: @X1 gives 1, a bare @X gives 0, and one at the end of a line
// still counts for what follows. A small x is drawn as it stands. 20 and FF, 32 and 255, are
// swallowed without effect, so the 12 from 0C remains.
TEST_F(ShowSectionTest, ShortAndOddColourCodes) {
    const CodeCase cases[] = {
        {"ENDCODE", "red", 4}, {"ONEDIGIT", "a", 1}, {"NODIGIT", "b", 0},
        {"SMALLX", "@x0Eplain @Y @", 7}, {"TOOHIGH", "abc", 12},
    };
    for (const auto& c : cases) {
        console.SetColour(7);
        console.Clear();
        ShowSection(console, c.label);
        EXPECT_EQ(Row(1), c.row) << c.label;
        EXPECT_EQ(console.Foreground(), c.colourAfter) << c.label;
    }
    // Reads the row the last case left, so TOOHIGH has to stay at the end of the table.
    EXPECT_EQ(console.CellAt(1, 1).fg, 12);  // the codes above 31 changed nothing
    EXPECT_EQ(console.CellAt(1, 3).fg, 12);
}

TEST_F(ShowSectionTest, ControlBytesAreCellsLikeAnyOther) {
    ShowSection(console, "GLYPHS");
    EXPECT_EQ(Row(1), "\x01\xDB\x84");
}

TEST_F(ShowSectionTest, CtrlZEndsTheFileAndLineFeedsAloneWork) {
    // B stands behind the Ctrl-Z and therefore counts as missing.
    Script("@LBL:A\nlf only\n\x1A@LBL:B\nafter\n");
    ShowSection(console, "A");
    EXPECT_EQ(Row(1), "lf only");
    EXPECT_THROW(ShowSection(console, "B"), ProgramEnd);
}

// The fatal error: the two fixed lines, the line that names the file and the
// label, then the save, then the end with its own status. A file that is
// gone, unreadable or no longer a regular file in the middle of the game is
// the same error: every label is missing from it.
TEST_F(ShowSectionTest, AMissingLabelOrALostFileSavesAndEnds) {
    const std::string path = (fs::canonical(folder) / "MAIN.DAT").string();
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* label;
        std::string named;    // in Finnish
        std::string english;  // on the line after it
    };
    const std::string lacks = "Tiedostosta " + path + " puuttuu nimiö ";
    const std::string lacksEnglish = "(The file " + path + " lacks the label ";
    const std::string unreadable = "Tiedostoa " + path + " ei voi lukea (nimiö PLAIN)";
    const std::string unreadableEnglish = "(The file " + path + " cannot be read (label PLAIN))";
    const std::vector<Case> cases = {
        {"a label it lacks", [] {}, "plain", lacks + "plain", lacksEnglish + "plain)"},
        {"a label line with a trailing blank", [] {}, "TRAILING", lacks + "TRAILING", lacksEnglish + "TRAILING)"},
        {"the file removed", [&] { fs::remove(folder / "MAIN.DAT"); }, "PLAIN", unreadable, unreadableEnglish},
        {"a folder in its place", [&] { fs::create_directory(folder / "MAIN.DAT"); }, "PLAIN", unreadable,
         unreadableEnglish},
        {"a named pipe in its place",
         [&] {
             fs::remove_all(folder / "MAIN.DAT");
             ASSERT_EQ(mkfifo((folder / "MAIN.DAT").c_str(), 0600), 0);
         },
         "PLAIN", unreadable, unreadableEnglish},
    };
    // The rows a line of text fills from column 1, joined again.
    const auto rowsOf = [](const std::vector<std::string>& rows, std::size_t first, const std::string& text) {
        std::string joined;
        for (std::size_t r = first; r < first + (text.size() + 79) / 80 && r < rows.size(); ++r) joined += rows[r];
        return joined;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        std::vector<std::string> saw;
        console.SetFatalSave([&] {
            for (int r = 1; r <= 12; ++r) saw.push_back(Row(r));
            EXPECT_EQ(console.CellAt(1, 1).fg, 31);
            EXPECT_EQ(console.CellAt(2, 1).fg, 31);
        });
        console.Clear();
        try {
            ShowSection(console, c.label);
            ADD_FAILURE() << "went on";
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, kExitDamagedData);
            EXPECT_NE(end.message.find(path), std::string::npos) << end.message;
            // The words on the way out name the label in every language, told
            // in the player's after the terminal is back.
            ASSERT_TRUE(end.said);
            for (const std::string& words : end.said->text)
                EXPECT_NE(words.find(c.label), std::string::npos) << words;
            EXPECT_NE(end.said->text[Index(LanguageOf("fi"))].find("nimiö " + std::string(c.label)), std::string::npos);
        }
        ASSERT_EQ(saw.size(), 12u);
        EXPECT_EQ(saw[0], "Vakava virhe tiedostossa, ohjelman suoritus lopetetaan");
        EXPECT_EQ(saw[1], "Pelisi on tallennettu");
        // Finnish, then English on a line of its own, each wrapped when long.
        const std::string named = *Utf8ToCp437(c.named);
        EXPECT_EQ(rowsOf(saw, 2, named), named);
        const std::size_t englishRow = 2 + (named.size() + 79) / 80;
        EXPECT_EQ(rowsOf(saw, englishRow, c.english), c.english);
        EXPECT_EQ(saw[englishRow + (c.english.size() + 79) / 80], "");
        EXPECT_EQ(console.Foreground(), 7);
    }
}

// In the English game the line that names the file and the label is English alone.
TEST_F(ShowSectionTest, TheEnglishGameNamesTheMissingLabelInEnglish) {
    const std::string path = (fs::canonical(folder) / "MAIN.DAT").string();
    const std::string named = "The file " + path + " lacks the label plain";
    console.SetLanguage(LanguageOf("en"));
    std::vector<std::string> saw;
    console.SetFatalSave([&] {
        for (int r = 1; r <= 8; ++r) saw.push_back(Row(r));
    });
    EXPECT_THROW(ShowSection(console, "plain"), ProgramEnd);
    ASSERT_EQ(saw.size(), 8u);
    const std::size_t rows = (named.size() + 79) / 80;
    // The text runs on from row to row at the 80th column, whatever the
    // folder's length: a row read without its trailing blanks gets them back.
    std::string joined;
    for (std::size_t r = 2; r < 2 + rows; ++r)
        joined += saw[r] + (r + 1 < 2 + rows ? std::string(80 - std::min<std::size_t>(80, saw[r].size()), ' ') : "");
    EXPECT_EQ(joined, named);
    EXPECT_EQ(saw[2 + rows], "");
}

// MAIN.DAT of any size or shape costs bounded memory: an endless line is cut
// and the search goes on behind it.
TEST_F(ShowSectionTest, AHugeLineIsCutAndTheSectionAfterItFound) {
    {
        // The inner block closes the stream before ShowSection reads the file. LONG is passed over
        // in the search and not drawn.
        std::ofstream out(folder / "MAIN.DAT", std::ios::binary | std::ios::trunc);
        out << "@LBL:LONG\r\n" << std::string(3'000'000, 'x') << "\r\n@LBL:AFTER\r\nfound\r\n";
    }
    ShowSection(console, "AFTER");
    EXPECT_EQ(Row(1), "found");
}

}  // namespace
}  // namespace vorka
