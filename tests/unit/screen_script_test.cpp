#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/scripted_device.hpp"
#include "screen/console.hpp"
#include "screen/screen_script.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

class ShowSectionTest : public ::testing::Test {
protected:
    ShowSectionTest() {
        previous = fs::current_path();
        std::string templ = (fs::temp_directory_path() / "vorka-script-XXXXXX").string();
        folder = mkdtemp(templ.data());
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
    ShowSection(console, "NOEOF");
    EXPECT_EQ(Row(1), "running on");
    EXPECT_EQ(Row(2), "@LBLX");
    EXPECT_EQ(Row(3), "");
    ShowSection(console, "LAST");
    EXPECT_EQ(Row(3), "to the end");
}

TEST_F(ShowSectionTest, ColourCodesSetTheForegroundAndOutliveTheSection) {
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
    EXPECT_EQ(console.CellAt(1, 1).fg, 12);  // the codes above 31 changed nothing
    EXPECT_EQ(console.CellAt(1, 3).fg, 12);
}

TEST_F(ShowSectionTest, ControlBytesAreCellsLikeAnyOther) {
    ShowSection(console, "GLYPHS");
    EXPECT_EQ(Row(1), "\x01\xDB\x84");
}

TEST_F(ShowSectionTest, CtrlZEndsTheFileAndLineFeedsAloneWork) {
    Script("@LBL:A\nlf only\n\x1A@LBL:B\nafter\n");
    ShowSection(console, "A");
    EXPECT_EQ(Row(1), "lf only");
    EXPECT_THROW(ShowSection(console, "B"), ProgramEnd);
}

TEST_F(ShowSectionTest, AMissingLabelSavesAndEnds) {
    std::vector<std::string> saw;
    console.SetFatalSave([&] {
        saw.push_back(Row(1));
        saw.push_back(Row(2));
        EXPECT_EQ(console.CellAt(1, 1).fg, 31);
        EXPECT_EQ(console.CellAt(2, 1).fg, 31);
    });
    for (const char* label : {"plain", "TRAILING"}) {
        saw.clear();
        console.Clear();
        try {
            ShowSection(console, label);
            FAIL() << label;
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.status, 0);
        }
        ASSERT_EQ(saw.size(), 2u);
        EXPECT_EQ(saw[0], "Vakava virhe tiedostossa, ohjelman suoritus lopetetaan");
        EXPECT_EQ(saw[1], "Pelisi on tallennettu");
        EXPECT_EQ(console.Foreground(), 7);
    }
}

TEST_F(ShowSectionTest, AMissingFileEndsWithAMessageNamingIt) {
    fs::remove(folder / "MAIN.DAT");
    try {
        ShowSection(console, "PLAIN");
        FAIL();
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
        EXPECT_NE(end.message.find("MAIN.DAT"), std::string::npos);
        EXPECT_NE(end.message.find(folder.filename().string()), std::string::npos);
    }
}

}  // namespace
}  // namespace vorka
