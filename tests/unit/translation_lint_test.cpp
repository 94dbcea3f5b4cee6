// vorka-data lint-translation: a translated screen keeps the drawing of the
// one it was translated from, and the shipped translations do.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "data_tool_fixture.hpp"
#include "translation_lint.hpp"

namespace vorka {
namespace {

// A small original: a box with words in it, a paragraph and a menu.
const std::string kOriginal =
    "@LBL:KYLTTI\n"
    " @X08┌────────┐  @X07Pitkä teksti kyltin vieressä.\n"
    " @X08│ @X0EAUKI   @X08│  @X07Toinen rivi.\n"
    " @X08└────────┘\n"
    "@EOF\n"
    "@LBL:VALIKKO\n"
    "@X02█ @X0F1 @X07Osta\n"
    "@X02█ @X0F2 @X07Poistu\n"
    "@EOF\n";

// One row of the table: the text linted as t.txt against kOriginal as o.txt, and the result it
// must give. Since the error is matched as a substring, a row may leave out the path or the end of
// the message when another part is what it is about.
struct TranslationCase {
    const char* name;
    std::string translation;
    std::string error;  // a substring of one error; empty for a clean translation
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// TranslationCase. Without it a failing row is printed as the raw bytes of the struct.
void PrintTo(const TranslationCase& c, std::ostream* os) { *os << c.name; }

const TranslationCase kCases[] = {
    {"a faithful translation",
     "@LBL:KYLTTI\n"
     " @X08┌────────┐  @X07Long text by the sign.\n"
     " @X08│ @X0EOPEN   @X08│  @X07Second line.\n"
     " @X08└────────┘\n"
     "@EOF\n"
     "@LBL:VALIKKO\n@X02█ @X0F1 @X07Buy\n@X02█ @X0F2 @X07Leave\n@EOF\n",
     ""},
    {"colour codes moved take no columns",
     "@LBL:KYLTTI\n"
     "@X08 ┌────────┐  Long text.\n"
     " │@X0E OPEN@X08   │\n"
     " └────────┘@X07\n"
     "@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     ""},
    {"a word that pushes the box's edge",
     "@LBL:KYLTTI\n"
     " ┌────────┐  Text.\n"
     " │ OPEN NOW │  Line.\n"
     " └────────┘\n"
     "@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     "t.txt:3: KYLTTI: column 11 holds 'W' where the original's line 3 has its frame '│'"},
    {"a word that pulls the box's edge in",
     "@LBL:KYLTTI\n ┌────────┐\n │ OPEN │  Line.\n └────────┘\n@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     "t.txt:3: KYLTTI: column 11 holds ' ' where the original's line 3 has its frame '│'"},
    {"a frame cut short",
     "@LBL:KYLTTI\n ┌────────┐\n │ OPEN\n └────────┘\n@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     "column 11 holds nothing where the original's line 3 has its frame '│'"},
    {"a drawing without words drawn anew",
     "@LBL:KYLTTI\n ┌────────┐  Text.\n │ OPEN   │\n  ▀▀▀▀▀▀▀▀▀▀\n@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n", ""},
    {"text past the original's right edge",
     "@LBL:KYLTTI\n"
     " ┌────────┐  A long text by the sign, longer than it was.\n"
     " │ OPEN   │\n"
     " └────────┘\n"
     "@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     "t.txt:2: KYLTTI: line is 57 columns wide; the original's widest is 42"},
    {"a line more than the original",
     "@LBL:KYLTTI\n ┌────────┐\n │ OPEN   │\n └────────┘\n More.\n@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     "t.txt:5: KYLTTI: 4 lines; the original has 3 and its screen was laid out for them"},
    {"a section left out", "@LBL:KYLTTI\n ┌────────┐\n │ OPEN   │\n └────────┘\n",
     "t.txt: VALIKKO: the original has this section at o.txt:6; the translation does not"},
    {"a label in small letters is another section",
     "@LBL:KYLTTI\n ┌────────┐\n │ OPEN   │\n └────────┘\n@LBL:valikko\n█ 1 Buy\n█ 2 Leave\n",
     "VALIKKO: the original has this section"},
    {"only the first copy of a section counts",
     "@LBL:KYLTTI\n ┌────────┐\n │ OPEN NOW │\n └────────┘\n"
     "@LBL:KYLTTI\n ┌────────┐\n │ OPEN   │\n └────────┘\n@LBL:VALIKKO\n█ 1 Buy\n█ 2 Leave\n",
     "t.txt:3: KYLTTI: column 11"},
};

class TranslationTable : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(TranslationTable, KeepsTheOriginalsDrawing) {
    const TranslationCase& c = GetParam();
    const LintReport report =
        LintTranslation({{"o.txt", kOriginal}}, {{"t.txt", c.translation}}, TranslatedFile::ScreenScript);
    // Warnings are left out, so that a row's expected text can be met by an error alone.
    std::string errors;
    for (const Diagnostic& d : report.diagnostics)
        if (d.severity == Severity::Error) errors += "\n  " + FormatDiagnostic(d);
    // An empty string is found in every string, so the clean rows need this branch: the search
    // below would pass for them whatever the linter said.
    if (c.error.empty()) {
        EXPECT_TRUE(report.Passed()) << errors;
    } else {
        EXPECT_FALSE(report.Passed());
        EXPECT_NE(errors.find(c.error), std::string::npos) << "expected " << c.error << " among" << errors;
    }
}

// GoogleTest accepts letters, digits and underscores in a case name and wants each name once, so
// two rows may not differ in punctuation alone. "a frame cut short" becomes "a_frame_cut_short".
// The cast is needed because std::isalnum is undefined for a negative char.
std::string CaseName(const ::testing::TestParamInfo<TranslationCase>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslationTable, ::testing::ValuesIn(kCases), CaseName);

TEST(TranslationLint, ASectionTheOriginalLacksIsOnlyAWarning) {
    const LintReport report = LintTranslation(
        {{"o.txt", kOriginal}},
        {{"t.txt", "@LBL:KYLTTI\n ┌────────┐\n │ OPEN   │\n └────────┘\n@LBL:VALIKKO\n█ 1 Buy\n@LBL:EXTRA\nx\n"}},
        TranslatedFile::ScreenScript);
    EXPECT_TRUE(report.Passed());
    // Stops the test before the index below when there is nothing to read. It also shows that a
    // menu of one line, where the original has two, draws no remark.
    ASSERT_EQ(report.diagnostics.size(), 1u);
    EXPECT_EQ(FormatDiagnostic(report.diagnostics[0]), "t.txt:7: warning: EXTRA: the original has no such section");
}

TEST(TranslationLint, PicturesAreHeldByTheirNumbersAndTakeColourCodesAsText) {
    const std::string original = "# note\n@1 Koulu\n╔═══╗\n║ A ║\n╚═══╝\n@S\n@2 Bussi\nx\n@S\n";
    // The pictures come in the other order here, so this passes only if they are paired by number
    // and not by position.
    const std::string good = "@2 Bus\ny\n@S\n@1 School\n╔═══╗\n║ B ║\n╚═══╝\n@S\n";
    EXPECT_TRUE(LintTranslation({{"o.txt", original}}, {{"t.txt", good}}, TranslatedFile::Pictures).Passed());
    // In a picture "@X0E" is four characters on the screen, not a colour.
    const std::string shifted = "@1 School\n╔═══╗\n@X0E║ B ║\n╚═══╝\n@S\n@2 Bus\ny\n@S\n";
    const LintReport report = LintTranslation({{"o.txt", original}}, {{"t.txt", shifted}}, TranslatedFile::Pictures);
    ASSERT_FALSE(report.Passed());
    // Four characters of code and five of box make 9 columns, against 5 in the original.
    EXPECT_EQ(FormatDiagnostic(report.diagnostics[0]),
              "t.txt:3: picture 1: line is 9 columns wide; the original's widest is 5");
    const LintReport missing =
        LintTranslation({{"o.txt", original}}, {{"t.txt", "@1 School\n╔═══╗\n@S\n"}}, TranslatedFile::Pictures);
    ASSERT_FALSE(missing.Passed());
    EXPECT_EQ(FormatDiagnostic(missing.diagnostics[0]),
              "t.txt: picture 2: the original has this picture at o.txt:7; the translation does not");
}

// The command as the build runs it: originals with --of, then the translation.
class TranslationCommand : public DataToolFixture {};

TEST_F(TranslationCommand, FailsOnAMovedFrameAndNamesTheLine) {
    const std::string original = Put("o.txt", kOriginal);
    // The corner has moved from column 11 to column 9, where the original has a horizontal stroke.
    // That line of the original has words beside the box, so its frame is held.
    const std::string bad = Put("t.txt", "@LBL:KYLTTI\n ┌──────┐\n@LBL:VALIKKO\n█ 1 Buy\n");
    EXPECT_EQ(Run({"lint-translation", "--of", original, bad}), 1);
    EXPECT_NE(messages_.str().find(bad + ":2: KYLTTI: column 9 holds '┐'"), std::string::npos) << messages_.str();
    // One line of the box and one of the menu are enough: a section may be shorter than the
    // original's.
    const std::string good = Put("g.txt", "@LBL:KYLTTI\n ┌────────┐\n@LBL:VALIKKO\n█ 1 Buy\n");
    EXPECT_EQ(Run({"lint-translation", "--of", original, good}), 0) << messages_.str();
    // Status 2 marks a command line that is refused, here for want of --of and below for --quiz,
    // and keeps it apart from the 1 of a translation with errors.
    EXPECT_EQ(Run({"lint-translation", good}), 2);
    EXPECT_EQ(Run({"lint-translation", "--of", original, "--quiz", good}), 2);
}

}  // namespace
}  // namespace vorka
