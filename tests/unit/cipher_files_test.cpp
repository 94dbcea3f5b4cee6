// vorka-data and the enciphered picture and quiz files: the lint of their
// structure, the bytes of the cipher, the commands, and the files the build
// ships read back to their sources.
#include "cipher_files.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/cp437.hpp"
#include "base/game_files.hpp"
#include "shop/picture_viewer.hpp"
#include "core/text_cipher.hpp"
#include "data_tool_fixture.hpp"
#include "tool.hpp"

namespace vorka {
namespace {

using ::testing::HasSubstr;

// Binary mode keeps the CR and LF bytes as stored. A file that cannot be opened gives an empty
// string, not an error, so a caller has to check for that where it matters.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Repeat(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

// Every block of the shape with one line (and an answer), except those in
// `own`; then the case's own text, whose lines are counted from there.
std::string Source(const CipherFileShape& shape, const std::set<int>& own, const std::string& text) {
    std::string out;
    for (int b = 1; b <= shape.blocks; ++b) {
        if (own.count(b)) continue;
        out += "@" + std::to_string(b) + "\nrivi " + std::to_string(b) + "\n";
        if (shape.answers) out += "@V:vastaus\n";
        out += "@S\n";
    }
    return out + text;
}

std::vector<std::string> Messages(const LintReport& report, Severity severity) {
    std::vector<std::string> out;
    for (const Diagnostic& d : report.diagnostics)
        if (d.severity == severity) out.push_back(FormatDiagnostic(d));
    return out;
}

// own lists the blocks Source must leave out: the text either supplies them itself or they are
// meant to be missing, as with {6} and no text.
struct LintCase {
    const char* name;
    const CipherFileShape* shape;
    std::set<int> own;
    std::string text;
    std::string error;    // a part of one error; empty: no errors
    std::string warning;  // a part of one warning; empty: no warnings
};

const std::vector<LintCase> kLintCases = {
    {"pictures clean", &kPictureShape, {}, "", "", ""},
    {"questions clean", &kQuizShape, {}, "", "", ""},
    {"comments and empty lines outside", &kPictureShape, {}, "# huomautus\n\n#\n", "", ""},
    {"text outside", &kPictureShape, {}, "roskaa\n", "text outside any picture is never shown", ""},
    {"end mark outside", &kQuizShape, {}, "@S\n", "@S outside any question ends nothing", ""},
    {"no seventh picture", &kPictureShape, {}, "@7\nx\n@S\n", "@7 is no header; they go from @1 to @6", ""},
    {"no fifth question", &kQuizShape, {}, "@5\nx\n@V:x\n@S\n", "@5 is no header; they go from @1 to @4", ""},
    {"no picture 0", &kPictureShape, {}, "@0\n", "@0 is no header", ""},
    {"a missing picture", &kPictureShape, {6}, "", "picture 6: no @6 header: the game stops", ""},
    {"a missing question", &kQuizShape, {2}, "", "question 2: no @2 header", ""},
    {"no end mark", &kPictureShape, {6}, "@6\nkuva\n", "picture 6: no @S line ends it", ""},
    {"a second header", &kPictureShape, {}, "@3 uudestaan\nx\n@S\n",
     "second header of picture 3; the game only ever finds the one at line 7", ""},
    {"a header with text after its digit", &kPictureShape, {6}, "@6 Otsikko ja muuta\nkuva\n@S\n", "", ""},
    {"a line like a later header", &kPictureShape, {5, 6}, "@5\n@6 ei otsikko\n@S\n@6\nx\n@S\n",
     "starts like a header: the game looking for picture 6 would begin here", ""},
    {"a line like an earlier header", &kPictureShape, {5, 6}, "@5\nx\n@S\n@6\n@5 vain kuvaa\n@S\n", "", ""},
    {"80 columns", &kPictureShape, {6}, "@6\n" + Repeat("x", 80) + "\n@S\n", "", ""},
    {"80 columns of ä", &kPictureShape, {6}, "@6\n" + Repeat("ä", 80) + "\n@S\n", "", ""},
    {"81 columns", &kPictureShape, {6}, "@6\n" + Repeat("█", 81) + "\n@S\n",
     "line is 81 columns wide; the screen holds 80", ""},
    {"22 lines", &kPictureShape, {6}, "@6\n" + Repeat("x\n", 22) + "@S\n", "", ""},
    {"23 lines", &kPictureShape, {6}, "@6\n" + Repeat("x\n", 23) + "@S\n", "picture 6: 23 lines; 22 fit", ""},
    {"a line of blanks", &kPictureShape, {6}, "@6\n     \n\n@S\n", "", ""},
    {"an answer line in a picture", &kPictureShape, {6}, "@6\n@V:näkyy\n@S\n", "",
     "an @V: line in a picture is shown as it stands"},
    {"39 columns", &kQuizShape, {4}, "@4\n" + Repeat("ö", 39) + "\n@V:x\n@S\n", "", ""},
    {"40 columns", &kQuizShape, {4}, "@4\n" + Repeat("o", 40) + "\n@V:x\n@S\n",
     "line is 40 columns wide; the green edge stands at column 40, so 39 fit", ""},
    {"a long answer is not shown", &kQuizShape, {4}, "@4\nKysymys?\n@V:" + Repeat("a", 60) + "\n@S\n", "", ""},
    {"20 question lines", &kQuizShape, {4}, "@4\n" + Repeat("x\n", 20) + "@V:x\n@S\n", "", ""},
    {"21 question lines", &kQuizShape, {4}, "@4\n" + Repeat("x\n", 21) + "@V:x\n@S\n", "question 4: 21 lines; 20 fit",
     ""},
    {"no answer", &kQuizShape, {4}, "@4\nKysymys?\n@S\n", "question 4: no @V: answer", ""},
    {"an empty answer", &kQuizShape, {4}, "@4\nKysymys?\n@V:\n@S\n", "empty answer", ""},
    {"a blank after the answer", &kQuizShape, {4}, "@4\nKysymys?\n@V:Helsinki \n@S\n", "blank at its end", ""},
    {"a blank before the answer", &kQuizShape, {4}, "@4\nKysymys?\n@V: Helsinki\n@S\n", "blank at its start", ""},
    {"two answers", &kQuizShape, {4}, "@4\n@V:eka\nKysymys?\n@V:toka\n@S\n", "", "a second answer"},
    {"an answer outside", &kQuizShape, {}, "@V:x\n", "an answer outside any question", ""},
    {"a character the cipher pushes past the code page", &kPictureShape, {6}, "@6\nab■\n@S\n",
     "'■' (U+25A0) at column 3 is too near the end of the code page", ""},
    {"the degree sign too", &kQuizShape, {}, "# 20 °C\n", "'°' (U+00B0) at column 6 is too near the end", ""},
    {"a glyph below the blank", &kPictureShape, {6}, "@6\n☺\n@S\n",
     "'☺' (U+263A) at column 1 lies below the blank", ""},
    {"a tab", &kPictureShape, {}, "#\tx\n", "(U+0009) at column 2 lies below the blank", ""},
    {"no code page 437 form", &kQuizShape, {}, "# 5 €\n", "'€' (U+20AC) at column 5 has no code page 437 form", ""},
    {"broken UTF-8", &kPictureShape, {}, "# \xC3(\n", "broken UTF-8 at column 3", ""},
    {"a carriage return inside a line", &kPictureShape, {}, "# a\rb\n", "carriage return at column 4", ""},
};

std::string Listed(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

TEST(CipherFileLint, ReportsWhatWouldGoWrongInTheGame) {
    for (const LintCase& c : kLintCases) {
        SCOPED_TRACE(c.name);
        const LintReport report = LintCipherSource({"f.txt", Source(*c.shape, c.own, c.text)}, *c.shape);
        // Both severities go through the same check, so a case that expects an error also proves
        // that no warning came with it, and the other way round.
        for (const auto& [expected, severity] :
             {std::pair{c.error, Severity::Error}, std::pair{c.warning, Severity::Warning}}) {
            const auto found = Messages(report, severity);
            if (expected.empty()) {
                EXPECT_TRUE(found.empty()) << Listed(found);
                continue;
            }
            // One match is enough: a source may bring further errors besides the expected one.
            bool any = false;
            for (const auto& m : found) any = any || m.find(expected) != std::string::npos;
            EXPECT_TRUE(any) << "expected " << expected << " among" << Listed(found);
        }
        // Warnings alone do not fail the lint.
        EXPECT_EQ(report.Passed(), c.error.empty());
    }
}

TEST(CipherFileLint, MessagesNameTheLineAndTheBlock) {
    const std::string text = "# kuvat\n@1\nrivi\n" + Repeat("x", 81) + "\n@S\n";
    const LintReport report = LintCipherSource({"data/kuvat.txt", Source(kPictureShape, {1}, text)}, kPictureShape);
    EXPECT_THAT(Messages(report, Severity::Error),
                ::testing::ElementsAre("data/kuvat.txt:19: picture 1: line is 81 columns wide; the screen holds 80"));
}

// Known bytes under the game's key (4 1 8 3 6 7 2 9 5 1 6 4): every line
// starts the key afresh, a blank keeps its place and uses up its digit.
TEST(CipherFileBytes, EachLineIsEncipheredOnItsOwnWithCrLf) {
    const auto bytes = EncipherSource({"f.txt", "@1\nAB\nä ä\n\n   \nAAAAAAAAAAAAA"});
    ASSERT_TRUE(bytes);
    // With 4 and 1 first in the key, "@1" becomes "D2" and "AB" becomes "EC". In "ä ä" the blank
    // uses up the 1, so the two codes 84 hex move by 4 and 8 to 88 and 8C. The thirteenth A finds
    // the twelve digits used up and gets the first, 4, again. The last line has no line end in the
    // source but gets CR LF.
    EXPECT_EQ(*bytes, "D2\r\nEC\r\n\x88 \x8C\r\n\r\n   \r\nEBIDGHCJFBGEE\r\n");
    EXPECT_FALSE(EncipherSource({"f.txt", "@1\n5 €\n"}));
}

TEST(CipherFileBytes, DecipheringGivesBackTheSource) {
    // Every character the files may hold, on lines long enough to run
    // through the key several times, and the odd empty and blank lines.
    std::string all;
    // 246 is the highest code that the largest digit, 9, still keeps within a byte: 246 + 9 = 255.
    for (int c = ' '; c <= 246; ++c) all.push_back(static_cast<char>(c));
    const std::string utf8 = Cp437ToUtf8(all);
    // The cut at byte 40 falls among the ASCII characters, one byte each, so it splits none of the
    // longer ones that come later. It also puts the characters at other places in the key than on
    // the first line.
    const std::string source = "@1 " + utf8 + "\n\n      \n" + utf8.substr(40) + " \n@S\n";
    const auto bytes = EncipherSource({"f.txt", source});
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DecipherFile(*bytes), source);
    // A file written elsewhere with LF alone, and a last line without one.
    EXPECT_EQ(DecipherFile("D2\nEC"), "@1\nAB\n");
}

class CipherFileCommand : public DataToolFixture {};

TEST_F(CipherFileCommand, EncipherThenDecipherIsTheSource) {
    const std::string text =
        Source(kQuizShape, {1}, "# Kysymykset\n@1 Maantieto\nMikä on pääkaupunki?\n@V:Helsinki\n@S\n");
    const auto source = Put("kysymykset.txt", text);
    ASSERT_EQ(Run({"encipher", "--quiz", "--out", Path("VSTRA-1.TAB"), source}), kToolDone) << messages_.str();
    EXPECT_EQ(messages_.str(), "");
    const std::string shipped = Read(Path("VSTRA-1.TAB"));
    EXPECT_EQ(shipped, *EncipherSource({source, text}));
    EXPECT_EQ(shipped.find("Helsinki"), std::string::npos);

    EXPECT_EQ(Run({"decipher", Path("VSTRA-1.TAB")}), kToolDone) << messages_.str();
    EXPECT_EQ(out_.str(), text);
    EXPECT_EQ(Run({"decipher", "--out", Path("takaisin.txt"), Path("VSTRA-1.TAB")}), kToolDone);
    // The run before left the text in out_, so an empty out_ shows that Run starts it afresh and
    // that --out sends the text to the file alone.
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Read(Path("takaisin.txt")), text);
}

TEST_F(CipherFileCommand, ALintErrorWritesNothing) {
    const auto source = Put("kuvat.txt", Source(kPictureShape, {6}, ""));
    // The output exists beforehand with other contents, so the check further down can tell a file
    // left alone from one emptied or overwritten.
    const auto out = Put("VSTRA-1.DAT", "vanha");
    EXPECT_EQ(Run({"encipher", "--pictures", "--out", out, source}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("picture 6: no @6 header"));
    EXPECT_EQ(Read(out), "vanha");
    EXPECT_EQ(Run({"lint-pictures", source}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("1 error(s)"));
    // Read as a quiz, the same source has questions without answers and
    // blocks past the fourth: the command says which file it is.
    EXPECT_EQ(Run({"lint-quiz", source}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("@5 is no header"));
}

TEST_F(CipherFileCommand, WarningsArePrintedAndPass) {
    const auto source = Put("kuvat.txt", Source(kPictureShape, {6}, "@6\n@V:kuvassa\n@S\n"));
    EXPECT_EQ(Run({"lint-pictures", source}), kToolDone);
    EXPECT_THAT(messages_.str(), HasSubstr("kuvat.txt:17: warning: picture 6: an @V: line"));
    EXPECT_EQ(Run({"encipher", "--pictures", "--no-warnings", "--out", Path("VSTRA-1.DAT"), source}), kToolDone);
    EXPECT_EQ(messages_.str(), "");
}

TEST_F(CipherFileCommand, CommandLineMistakes) {
    const auto source = Put("kuvat.txt", Source(kPictureShape, {}, ""));
    const auto out = Path("VSTRA-1.DAT");
    // Each entry breaks one rule: no kind given, no --out, both kinds, two sources, no source, an
    // unknown option, --out for a lint, a lint without a file, a kind for decipher, and decipher
    // without a file.
    const std::vector<std::vector<std::string>> usage = {
        {"encipher", "--out", out, source},
        {"encipher", "--pictures", source},
        {"encipher", "--pictures", "--quiz", "--out", out, source},
        {"encipher", "--pictures", "--out", out, source, source},
        {"encipher", "--pictures", "--out", out},
        {"encipher", "--pictures", "--salaa", "--out", out, source},
        {"lint-pictures", "--out", out, source},
        {"lint-quiz"},
        {"decipher", "--quiz", out},
        {"decipher"},
    };
    for (const auto& args : usage) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), kToolUsage);
        EXPECT_NE(messages_.str(), "");
    }
    // None of the refused commands may have begun its output. In the next two runs the command
    // lines are right and the file is what cannot be opened, hence kToolFailed instead of
    // kToolUsage.
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(Run({"decipher", Path("puuttuu.DAT")}), kToolFailed);
    EXPECT_THAT(messages_.str(), HasSubstr("cannot open"));
    EXPECT_EQ(Run({"encipher", "--quiz", "--out", out, Path("puuttuu.txt")}), kToolFailed);
    EXPECT_EQ(Run({"--help"}), kToolDone);
    for (const char* command : {"lint-pictures", "lint-quiz", "encipher --pictures|--quiz", "decipher"})
        EXPECT_THAT(out_.str(), HasSubstr(std::string("vorka-data ") + command));
}

// The files the build ships.
struct Shipped {
    // file holds the enciphered bytes and source the UTF-8 text they must decipher to; shape is
    // needed only for the lint.
    const char* file;
    const char* source;
    const CipherFileShape* shape;
};
const Shipped kShipped[] = {
    {VORKA_CIPHER_PICTURE_FILE, VORKA_CIPHER_PICTURE_SOURCE, &kPictureShape},
    {VORKA_CIPHER_QUIZ_FILE, VORKA_CIPHER_QUIZ_SOURCE, &kQuizShape},
};

TEST(ShippedCipherFiles, DecipheredTheyAreTheirSources) {
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        const std::string source = Read(s.source);
        // Read gives an empty string for a missing file, so without this check two missing files
        // could compare as equal.
        ASSERT_FALSE(source.empty());
        EXPECT_EQ(DecipherFile(Read(s.file)), source);
    }
}

// What the game itself reads from them, line by line: the sources' lines in
// code page 437, every one of them stored enciphered.
TEST(ShippedCipherFiles, TheGameReadsTheSourcesLines) {
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.file);
        // The same file is opened twice: file goes through the game's own reader and raw gives the
        // stored bytes, and the loop takes one line from each for every source line.
        InputFile file(s.file);
        std::istringstream source(Read(s.source));
        std::string stored;
        std::ifstream raw(s.file, std::ios::binary);
        std::string read;
        std::string expected;
        int lines = 0;
        while (std::getline(source, expected)) {
            ++lines;
            ASSERT_TRUE(ReadDecipheredLine(file, read)) << "line " << lines;
            const std::string plain = *Utf8ToCp437(expected);
            EXPECT_EQ(read, plain) << "line " << lines;
            ASSERT_TRUE(std::getline(raw, stored));
            // A blank is stored as a blank, so a line of nothing else looks the same enciphered
            // and is left out. For the others the CR is added, because getline takes off only the
            // LF.
            if (plain.find_first_not_of(' ') != std::string::npos) {
                EXPECT_NE(stored, plain + "\r") << "line " << lines;
            }
        }
        // The file must end with the source, without lines of its own behind it. The count below
        // fails if the source could not be read, when the loop would not run at all.
        EXPECT_FALSE(ReadDecipheredLine(file, read));
        EXPECT_GT(lines, 0);
    }
}

TEST(ShippedCipherFiles, TheirSourcesPassTheLintWithoutWarnings) {
    for (const Shipped& s : kShipped) {
        SCOPED_TRACE(s.source);
        // Stricter than the command, which lets warnings pass: here any diagnostic fails.
        const LintReport report = LintCipherSource({s.source, Read(s.source)}, *s.shape);
        EXPECT_TRUE(report.diagnostics.empty()) << Listed(Messages(report, Severity::Error))
                                                << Listed(Messages(report, Severity::Warning));
    }
}

}  // namespace
}  // namespace vorka
