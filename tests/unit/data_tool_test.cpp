// vorka-data: the lint against the label list, the bytes of the build, and
// the commands as the build system runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "build.hpp"
#include "core/labels.hpp"
#include "lint.hpp"
#include "data_tool_fixture.hpp"
#include "tool.hpp"

namespace vorka {
namespace {

using ::testing::HasSubstr;

using Body = std::vector<std::string>;
using Sections = std::vector<std::pair<std::string, Body>>;

// A body that fits the screen its label is drawn on.
Body FittingBody(const SectionLabel& l) {
    // No frame rows means the section is plain text, and one short line fits it.
    if (l.frameRows == 0) return {"Teksti."};
    Body body;
    // As many lines as the frame has rows: one more would be an error and one fewer a warning.
    for (int i = 1; i <= l.frameRows; ++i) body.push_back(std::to_string(i) + " Valinta");
    return body;
}

// The given sections first (so their line numbers are known: the first label
// line is line 1), then every other label the program draws with a body that
// fits. Labels in `drop` are left out.
std::string Script(const Sections& first, const std::set<std::string>& drop = {}) {
    std::string text;
    std::set<std::string> given;
    for (const auto& [label, body] : first) {
        // Remembered so that the loop below does not write the label a second time, which would
        // bring a duplicate warning into each case.
        given.insert(label);
        text += "@LBL:" + label + "\n";
        for (const std::string& line : body) text += line + "\n";
    }
    for (const SectionLabel* l : kAllLabels) {
        const std::string name(l->name);
        if (given.count(name) || drop.count(name)) continue;
        text += "@LBL:" + name + "\n";
        for (const std::string& line : FittingBody(*l)) text += line + "\n";
        // Given sections get no such line and run on to the next label. A case that needs an @EOF
        // puts it into its own body.
        text += "@EOF\n";
    }
    return text;
}

// Keeps the order of the report, so tests may compare by index.
std::vector<std::string> Formatted(const LintReport& report, Severity severity) {
    std::vector<std::string> out;
    for (const Diagnostic& d : report.diagnostics)
        if (d.severity == severity) out.push_back(FormatDiagnostic(d));
    return out;
}

// Makes the tail of a failure message, one indented line for each entry, and nothing for an empty
// list.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// Works in bytes, so it suits characters of a single byte. The count must not be negative, since
// the cast would turn it into a huge length.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

Body Numbered(int n) {
    Body body;
    for (int i = 1; i <= n; ++i) body.push_back("Rivi " + std::to_string(i));
    return body;
}

// The tables below build on this: when the filler sections give no errors and no warnings,
// whatever a case reports comes from its own lines.
TEST(DataToolLint, ScriptWithEverySectionFittingIsClean) {
    const LintReport report = LintScreenScript({{"f.txt", Script({})}});
    EXPECT_EQ(report.errors, 0) << Lines(Formatted(report, Severity::Error));
    EXPECT_EQ(report.warnings, 0) << Lines(Formatted(report, Severity::Warning));
}

// One script and what the lint must say about it. Warnings are not looked at here; they have a
// table of their own.
struct LintCase {
    const char* name;
    Sections sections;
    std::string error;  // a substring of the one expected error; empty: the script passes
    // Labels to leave out of the filler. With the default, most rows can end after the error.
    std::set<std::string> drop = {};
};

Body WithLine(Body body, std::size_t at, std::string line) {
    body[at] = std::move(line);
    return body;
}

// The test list shows a case by its name rather than its bytes.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

// These two stand above the table because its rows copy them while the file's globals are set up,
// which happens in the order they are written.
const Body kTechMenu = Numbered(4);
const Body kKiosk = Numbered(7);

// Body line n is line n + 1 of f.txt, so the tenth line of a menu is reported at 11. Colour codes
// take no columns: "1 " plus 12 and 13 letters make 27. A code with one digit swallows the next
// character, so the "!" is not counted. Plain sections are counted in rows of 80 columns and added
// to the rest of their screen: 11 + 15 is 26 of 25. A section drawn under another adds that one
// too: 8 + 9 + 9 is 26.
const LintCase kLintCases[] = {
    {"menu filling its frame", {{"MAINSCREEN", Numbered(9)}}, ""},
    {"menu one line too tall", {{"MAINSCREEN", Numbered(10)}},
     "f.txt:11: MAINSCREEN: section has 10 lines; the frame holds 9"},
    {"27 columns in the frame of 27", {{"TEKNINENMENU", WithLine(kTechMenu, 1, Repeat('a', 27))}}, ""},
    {"28 columns in the frame of 27", {{"TEKNINENMENU", WithLine(kTechMenu, 1, Repeat('a', 28))}},
     "f.txt:3: TEKNINENMENU: line is 28 columns wide; the frame holds 27"},
    {"27 columns between colour codes",
     {{"TEKNINENMENU", WithLine(kTechMenu, 1, "@X0F1 " + Repeat('a', 12) + "@X07" + Repeat('b', 13) + "@X02")}}, ""},
    {"28 columns between colour codes",
     {{"TEKNINENMENU", WithLine(kTechMenu, 1, "@X0F1 " + Repeat('a', 13) + "@X07" + Repeat('b', 13))}},
     "f.txt:3: TEKNINENMENU: line is 28 columns wide; the frame holds 27"},
    {"a one-digit code takes the character after it along",
     {{"TEKNINENMENU", WithLine(kTechMenu, 1, "@X5!" + Repeat('a', 27))}}, ""},
    {"letters count as columns one by one", {{"TEKNINENMENU", WithLine(kTechMenu, 0, Repeat('a', 21) + "äöåÄÖ█")}}, ""},
    {"40 columns in the wide frame", {{"RKIOSKI", WithLine(kKiosk, 6, Repeat('x', 40))}}, ""},
    {"41 columns in the wide frame", {{"RKIOSKI", WithLine(kKiosk, 6, Repeat('x', 41))}},
     "f.txt:8: RKIOSKI: line is 41 columns wide; the frame holds 40"},
    {"lobby description of 10 lines", {{"AULA", Numbered(10)}}, ""},
    {"lobby description of 11 lines", {{"AULA", Numbered(11)}},
     "f.txt:1: AULA: section takes 11 rows and the rest of its screen 15: 26 of 25"},
    {"a line of 80 columns takes one row", {{"AULA", WithLine(Numbered(10), 4, Repeat('-', 80))}}, ""},
    {"a line of 81 columns takes two rows", {{"AULA", WithLine(Numbered(10), 4, Repeat('-', 81))}},
     "AULA: section takes 11 rows"},
    {"colour codes take no room in a description", {{"AULA", WithLine(Numbered(10), 4, "@X0E" + Repeat('-', 80))}},
     ""},
    {"the psycho under a short side street", {{"SIDESTREETINTRO", Numbered(8)}, {"PSYKOKUVAUS", Numbered(8)}}, ""},
    {"the psycho under a long side street", {{"SIDESTREETINTRO", Numbered(9)}, {"PSYKOKUVAUS", Numbered(8)}},
     "f.txt:11: PSYKOKUVAUS: section takes 8 rows, SIDESTREETINTRO above it 9 and the rest of its screen 9: 26 of 25"},
    {"a character without a code page 437 form", {{"OUTRO", {"Hinta 5 €"}}},
     "f.txt:2: OUTRO: '€' (U+20AC) at column 9 has no code page 437 form"},
    {"the same outside every section", {{"OUTRO", {"x", "@EOF", "“lainaus”"}}},
     "f.txt:4: '“' (U+201C) at column 1 has no code page 437 form"},
    {"a glyph that is a line-feed byte", {{"OUTRO", {"a◙b"}}}, "f.txt:2: OUTRO: '◙' (U+25D9) at column 2 is the byte of a line end"},
    {"a glyph that is a carriage-return byte", {{"OUTRO", {"♪"}}}, "'♪' (U+266A) at column 1 is the byte of a line end"},
    {"a glyph that is the Ctrl-Z byte", {{"OUTRO", {"go →"}}}, "'→' (U+2192) at column 4 is the byte of a line end or of the file's end"},
    {"broken UTF-8", {{"OUTRO", {"P\xE4iv\xE4\xE4"}}}, "f.txt:2: OUTRO: broken UTF-8 at column 2"},
    {"colour 31 is the highest", {{"OUTRO", {"@X1FVakava"}}}, ""},
    {"colour code @X20", {{"OUTRO", {"Loppu@X20"}}},
     "f.txt:2: OUTRO: colour code @X20 at column 6 is 32; the colours go up to 31 (@X1F)"},
    {"a word's letter read as a second digit", {{"OUTRO", {"@X5ei mitään"}}},
     "colour code @X5e at column 1 is 94; the colours go up to 31 (@X1F); the 'e' is read as a digit, write @X05"},
    {"a small x is text", {{"OUTRO", {"@x20 ja @x7F"}}}, ""},
    {"a carriage return inside a line", {{"OUTRO", {"Loppu\rkin"}}},
     "f.txt:2: OUTRO: carriage return at column 6"},
    {"lines after @EOF are not drawn", {{"MAINSCREEN", Numbered(9)}, {"", {}}}, ""},
    {"a later copy of a section does not count",
     {{"MAINSCREEN", [] {
           // The second label goes in as an ordinary body line. Its copy is both too tall and too
           // wide, but the nine lines of the first are the ones shown, so no error is due.
           Body b = Numbered(9);
           b.push_back("@LBL:MAINSCREEN");
           for (int i = 0; i < 12; ++i) b.push_back(Repeat('z', 50));
           return b;
       }()}},
     ""},
    {"a first copy that does not fit",
     {{"MAINSCREEN", [] {
           // The reverse: the copy that would fit comes second and does not help, because the
           // first has ten lines for a frame of nine.
           Body b = Numbered(10);
           b.push_back("@LBL:MAINSCREEN");
           for (const auto& l : Numbered(9)) b.push_back(l);
           return b;
       }()}},
     "f.txt:11: MAINSCREEN: section has 10 lines"},
    {"a missing label", {}, "f.txt:", {"AULA"}},
    {"a label with a trailing blank does not match", {{"AULA ", {"x"}}}, "AULA: no section has this label", {"AULA"}},
    {"a label in small letters does not match", {{"aula", {"x"}}}, "AULA: no section has this label", {"AULA"}},
    {"Ctrl-Z ends the file", {{"OUTRO", {"Äläpä\x1A"}}},
     "f.txt:2: OUTRO: Ctrl-Z (U+001A) at column 6 ends MAIN.DAT for the game"},
};

class LintTable : public ::testing::TestWithParam<LintCase> {};

// Looks for the expected text among the errors and allows others beside it, since one wrong line
// can break more than one rule.
TEST_P(LintTable, ReportsWhatWouldGoWrongOnScreen) {
    const LintCase& c = GetParam();
    // A copy, because the marker for the @EOF case is taken apart below.
    Sections sections = c.sections;
    // The "after @EOF" case: lines that follow an @EOF and belong to no section.
    if (!sections.empty() && sections.back().first.empty()) {
        // The pair with the empty label is a marker and not a section. It has to follow a real
        // one, whose body gets the lines: nine that fill the frame, then @EOF and two that would
        // be too many if they were counted.
        sections.pop_back();
        sections.back().second.insert(sections.back().second.end(), {"@EOF", "ei näy", "ei näy"});
    }
    const LintReport report = LintScreenScript({{"f.txt", Script(sections, c.drop)}});
    const auto errors = Formatted(report, Severity::Error);
    // Passing means no errors. The case with a later copy, for example, would still get its
    // duplicate warning.
    if (c.error.empty()) {
        EXPECT_TRUE(errors.empty()) << c.name << Lines(errors);
        return;
    }
    ASSERT_FALSE(errors.empty()) << c.name;
    bool found = false;
    for (const auto& e : errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": expected " << c.error << " among" << Lines(errors);
}

// Readable case names in the test list: "menu one line too tall" -> menu_one_line_too_tall.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    // The test library takes letters, digits and underscores in these names. The index at the end
    // keeps two names apart that differ in other characters alone.
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Cases, LintTable, ::testing::ValuesIn(kLintCases), CaseName<LintCase>);

TEST(DataToolLint, MissingLabelIsNamedAtTheEndOfTheInput) {
    // Each line of the script ends with a line feed, so counting them gives the number of the last
    // line, where a missing label is reported.
    const std::string last = Script({}, {"AULA", "OUTRO"});
    const std::string lastLine = std::to_string(std::count(last.begin(), last.end(), '\n'));
    // No code draws a section X, but that is a warning, so the two left-out labels remain the sole
    // errors.
    const LintReport report = LintScreenScript({{"data/main/10-a.txt", "@LBL:X\n"}, {"data/main/90-z.txt", last}});
    const auto errors = Formatted(report, Severity::Error);
    // Stops here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(errors.size(), 2u) << Lines(errors);
    EXPECT_EQ(errors[0], "data/main/90-z.txt:" + lastLine + ": AULA: no section has this label, and the program draws it");
    EXPECT_EQ(errors[1], "data/main/90-z.txt:" + lastLine + ": OUTRO: no section has this label, and the program draws it");
}

TEST(DataToolLint, NoSourcesMeansEveryLabelIsMissing) {
    const LintReport report = LintScreenScript({});
    // One error for each label. With no input there is no file and line to point to, so the tool's
    // own name takes their place in the message.
    EXPECT_EQ(report.errors, static_cast<int>(std::size(kAllLabels)));
    EXPECT_EQ(FormatDiagnostic(report.diagnostics.front()),
              "vorka-data: LOGO1: no section has this label, and the program draws it");
}

TEST(DataToolLint, MessagesNameTheFileAndItsOwnLineNumbers) {
    // The wide line is line 14 of the second file, whatever the first holds.
    std::string school = "Koulun huoneet.\n\n";
    for (int i = 3; i <= 9; ++i) school += "kommentti\n";
    // The colour code takes no columns, so "4 Poistu " counts as 9 and the 22 dots bring the line
    // to 31.
    school += "@LBL:TEKNINENMENU\n1 Puukko\n2 Meisseli\n3 Tutki pöytää\n@X0F4 Poistu " + Repeat('.', 22) + "\n";
    const LintReport report =
        LintScreenScript({{"data/main/10-title.txt", "@LBL:LOGO1\nVORKA\n"},
                          {"data/main/20-school.txt", school},
                          {"data/main/99-rest.txt", Script({}, {"LOGO1", "TEKNINENMENU"})}});
    const auto errors = Formatted(report, Severity::Error);
    // The lines before the school file's label join the LOGO1 section of the file before, which
    // brings a warning and no error.
    ASSERT_EQ(errors.size(), 1u) << Lines(errors);
    EXPECT_EQ(errors[0], "data/main/20-school.txt:14: TEKNINENMENU: line is 31 columns wide; the frame holds 27");
}

// The first file is written out in full, so the line numbers in the warning can be read off it.
struct WarningCase {
    const char* name;
    std::string firstFile;  // put before the complete script, in a file of its own
    std::string warning;
};

const WarningCase kWarningCases[] = {
    {"a duplicate label", "@LBL:AULA\nx\n@LBL:AULA\ny\n",
     "a.txt:3: warning: AULA: duplicate label; only the first, at a.txt:1, is ever shown"},
    {"a section no code draws", "@LBL:VANHA\nx\n", "a.txt:1: warning: VANHA: no code draws this section"},
    {"a label that differs in case", "@LBL:Aula\nx\n",
     "a.txt:1: warning: Aula: no code draws this section; labels match exactly: did you mean AULA?"},
    {"a menu shorter than its frame", "@LBL:BUSMENU\n1 Helsinki\n2 Vantaa\n3 Suvela\n",
     "a.txt:1: warning: BUSMENU: section has 3 lines in a frame of 4"},
    {"a one-digit colour code", "@LBL:OUTRO\n@X5Loppu\n",
     "a.txt:2: warning: OUTRO: colour code @X5 at column 1 takes the 'L' after it along"},
    {"a colour code without digits", "@LBL:OUTRO\nLoppu@X\n",
     "a.txt:2: warning: OUTRO: colour code @X at column 6 without digits sets colour 0 (black)"},
    {"a raw control character", "@LBL:OUTRO\na\tb\n",
     "a.txt:2: warning: OUTRO: control character U+0009 at column 2 is shown as '○'"},
};

// Has to be in the same namespace as the struct, where the test library's lookup finds it.
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class WarningTable : public ::testing::TestWithParam<WarningCase> {};

TEST_P(WarningTable, WarnsWithoutFailing) {
    const WarningCase& c = GetParam();
    // Labels the first file already has are left out of the second, or they would be reported as
    // duplicates. The line feed in the search makes the match exact: "Aula" does not drop AULA,
    // which would then be missing and turn the case into an error.
    std::set<std::string> drop;
    for (const SectionLabel* l : kAllLabels)
        if (c.firstFile.find("@LBL:" + std::string(l->name) + "\n") != std::string::npos) drop.insert(std::string(l->name));
    const LintReport report = LintScreenScript({{"a.txt", c.firstFile}, {"b.txt", Script({}, drop)}});
    // Warnings alone must not fail the script.
    EXPECT_TRUE(report.Passed()) << c.name << Lines(Formatted(report, Severity::Error));
    const auto warnings = Formatted(report, Severity::Warning);
    bool found = false;
    for (const auto& w : warnings) found = found || w.find(c.warning) != std::string::npos;
    EXPECT_TRUE(found) << c.name << ": expected " << c.warning << " among" << Lines(warnings);
}

INSTANTIATE_TEST_SUITE_P(Cases, WarningTable, ::testing::ValuesIn(kWarningCases), CaseName<WarningCase>);

TEST(DataToolLint, LinesBeforeAFilesFirstLabelJoinThePreviousSection) {
    // b.txt's opening lines are drawn as part of a.txt's menu, which then no
    // longer fits: both the warning and the error say so.
    const LintReport report =
        LintScreenScript({{"a.txt", "@LBL:GYMMENU\n1 Etsi rahaa\n2 Poistu\n"},
                          {"b.txt", "Jumppasalin tekstit\n" + Script({}, {"GYMMENU"})}});
    EXPECT_THAT(Lines(Formatted(report, Severity::Warning)),
                HasSubstr("b.txt:1: warning: GYMMENU: the lines before this file's first label go on with the "
                          "section at a.txt:1; end it there with @EOF"));
    // The two lines in a.txt and the stray one make 3 for a frame of 2. The error points at the
    // line that is too many, so it names b.txt although the menu begins in a.txt.
    EXPECT_THAT(Lines(Formatted(report, Severity::Error)),
                HasSubstr("b.txt:1: GYMMENU: section has 3 lines; the frame holds 2"));
}

TEST(DataToolLint, NothingAfterCtrlZCounts) {
    // OUTRO counts as found, because its label stands before the Ctrl-Z. The other labels are one
    // fewer than the list, and the error for the Ctrl-Z makes up the difference.
    const LintReport report = LintScreenScript({{"f.txt", "@LBL:OUTRO\nLoppu\x1A\n" + Script({}, {"OUTRO"})}});
    // One error for the Ctrl-Z and one for every other label, all of which come after it.
    EXPECT_EQ(report.errors, static_cast<int>(std::size(kAllLabels)));
}

TEST(DataToolLabels, FramedSectionsAreTheMenusAndOnlyThem) {
    // Framed sections whose names do not end in MENU. A new one of this kind has to be added here
    // as well as to the label list.
    const std::set<std::string> alsoFramed = {"MAINSCREEN", "MYYRMANNI1", "RKIOSKI", "REDLIGHT1", "SHOP"};
    std::set<std::string_view> names;
    for (const SectionLabel* l : kAllLabels) {
        EXPECT_TRUE(names.insert(l->name).second) << "twice in the list: " << l->name;
        const std::string name(l->name);
        // The length test comes first, because the subtraction would wrap around for a name
        // shorter than four characters.
        const bool menu = name.size() > 4 && name.compare(name.size() - 4, 4, "MENU") == 0;
        EXPECT_EQ(l->frameRows > 0, menu || alsoFramed.count(name) > 0) << name;
        if (l->frameRows > 0) {
            // The two widths are those the frames leave on screen: their right edges are at
            // columns 28 and 41.
            EXPECT_TRUE(l->frameWidth == 27 || l->frameWidth == 40) << name;
            // A framed section is measured against its frame, so it carries no count of further
            // rows.
            EXPECT_EQ(l->rowsBelow, 0) << name;
        }
        if (l->drawnUnder) {
            // The set holds the labels seen so far, so finding the name proves that the upper
            // section comes first in the list.
            EXPECT_TRUE(names.count(l->drawnUnder->name)) << name << " is drawn under a later label";
        }
    }
}

TEST(DataToolBuild, WritesCodePage437WithCrLf) {
    const auto bytes = BuildScreenScript({{"a.txt", "@LBL:AULA\nPäivää █\n"}});
    ASSERT_TRUE(bytes);
    // The ä, two bytes in the source, becomes the single byte 0x84 and the block becomes 0xDB.
    // Each line feed gains a carriage return.
    EXPECT_EQ(*bytes, "@LBL:AULA\r\nP\x84iv\x84\x84 \xDB\r\n");
}

TEST(DataToolBuild, EveryFileEndsItsLastLineAndKeepsItsOrder) {
    // A byte order mark is dropped, a CR LF source is not doubled, and a file
    // without a last line feed does not run into the next file.
    const auto bytes = BuildScreenScript(
        {{"a.txt", "\xEF\xBB\xBFyksi\r\n\ncolour@X0E"}, {"b.txt", "kaksi\n"}, {"c.txt", ""}, {"d.txt", "å"}});
    // The result holds nothing when the build is refused, so this has to be known before it is
    // read.
    ASSERT_TRUE(bytes);
    // The empty line of a.txt is kept, its last line gets the line end it lacked, and the empty
    // c.txt adds nothing between "kaksi" and the last letter.
    EXPECT_EQ(*bytes, "yksi\r\n\r\ncolour@X0E\r\nkaksi\r\n\x86\r\n");
}

TEST(DataToolBuild, RefusesACharacterWithoutCodePage437Form) {
    EXPECT_FALSE(BuildScreenScript({{"a.txt", "5 €\n"}}));
}

class DataToolCommand : public DataToolFixture {};

TEST_F(DataToolCommand, BuildWritesTheFileAndLeavesNoTemporary) {
    const auto source = Put("10-all.txt", "@LBL:OUTRO\nLoppu äläkä\n" + Script({}, {"OUTRO"}));
    const auto out = (dir_ / "MAIN.DAT").string();
    ASSERT_EQ(Run({"build", "--out", out, source}), kToolDone) << messages_.str();
    const std::string bytes = Read(out);
    // Ten bytes of label and two of line end, then eleven letters and two more, make 25. That
    // works out because each ä is now one byte.
    EXPECT_EQ(bytes.substr(0, 25), "@LBL:OUTRO\r\nLoppu \x84l\x84k\x84\r\n");
    // Walks through the line feeds one by one. The byte before the first exists, because the file
    // starts with a label.
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
        ASSERT_EQ(bytes[at - 1], '\r') << "a bare line feed at byte " << at;
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    EXPECT_EQ(FilesInDir(), 2u);  // the source and MAIN.DAT
}

TEST_F(DataToolCommand, BuildWithALintErrorKeepsTheOldFile) {
    const auto source = Put("10-all.txt", Script({{"MAINSCREEN", Numbered(10)}}));
    const auto out = Put("MAIN.DAT", "vanha");
    EXPECT_EQ(Run({"build", "--out", out, source}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("10-all.txt:11: MAINSCREEN: section has 10 lines; the frame holds 9"));
    // The lint has its say before the output is touched, so a script with an error leaves the old
    // file as it was.
    EXPECT_EQ(Read(out), "vanha");
    // The source and the old file, so the refused build left no temporary behind either.
    EXPECT_EQ(FilesInDir(), 2u);
}

TEST_F(DataToolCommand, BuildReplacesAnOlderFile) {
    const auto source = Put("10-all.txt", Script({}));
    const auto out = Put("MAIN.DAT", "vanha");
    ASSERT_EQ(Run({"build", "--out", out, source}), kToolDone) << messages_.str();
    // LOGO1 comes first in the label list, and its label line with the line end is 12 bytes. The
    // old text is gone from the start of the file.
    EXPECT_EQ(Read(out).substr(0, 12), "@LBL:LOGO1\r\n");
}

TEST_F(DataToolCommand, BuildIntoAMissingFolderFails) {
    const auto source = Put("10-all.txt", Script({}));
    // The folder "ei" was not made, and the tool does not make it. The build stops at its
    // temporary file, before there is anything to rename or clean up.
    EXPECT_EQ(Run({"build", "--out", (dir_ / "ei" / "MAIN.DAT").string(), source}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("cannot create a temporary file"));
}

TEST_F(DataToolCommand, LintPrintsWarningsAndPassesWithThem) {
    const auto a = Put("10-a.txt", "@LBL:VANHA\nx\n");
    const auto b = Put("20-b.txt", Script({}));
    // Done is also the result when there are warnings, so the build system does not stop for them.
    EXPECT_EQ(Run({"lint", a, b}), kToolDone);
    EXPECT_THAT(messages_.str(), HasSubstr("10-a.txt:1: warning: VANHA: no code draws this section"));
}

TEST_F(DataToolCommand, BuildCanLeaveWarningsToTheLint) {
    const auto a = Put("10-a.txt", "@LBL:VANHA\nx\n");
    const auto b = Put("20-b.txt", Script({}));
    EXPECT_EQ(Run({"build", "--no-warnings", "--out", (dir_ / "MAIN.DAT").string(), a, b}), kToolDone);
    // Nothing at all is printed here, so a build that goes well is silent when its warnings are
    // switched off.
    EXPECT_EQ(messages_.str(), "");
}

TEST_F(DataToolCommand, CommandLineMistakes) {
    const auto source = Put("10-all.txt", Script({}));
    EXPECT_EQ(Run({}), kToolUsage);
    EXPECT_EQ(Run({"bild", source}), kToolUsage);
    // The sources are given but not where to write, and the message has to name the option. It is
    // the message of this call, because each Run starts with empty streams.
    EXPECT_EQ(Run({"build", source}), kToolUsage);
    EXPECT_THAT(messages_.str(), HasSubstr("--out"));
    EXPECT_EQ(Run({"lint", "--strict", source}), kToolUsage);
    // The command line is in order here and the file is not there, so this is a failure and not a
    // usage mistake.
    EXPECT_EQ(Run({"lint", (dir_ / "puuttuu.txt").string()}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("cannot open"));
    EXPECT_EQ(Run({"--help"}), kToolDone);
    // Help that was asked for is regular output and goes to the first stream, not among the
    // messages.
    EXPECT_THAT(out_.str(), HasSubstr("vorka-data build --out"));
}

}  // namespace
}  // namespace vorka
