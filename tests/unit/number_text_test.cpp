/*
 * Checks reading numbers out of typed text and writing them back, mostly through tables that pair
 * an input with its expected result. NumberValue takes what number it can find at the front and
 * falls back to 0, while WholeNumber refuses text that is not one number from end to end.
 * NumberText and FormatPicture go the other way, the second filling a picture of # fields.
 */
#include <gtest/gtest.h>

#include "screen/number_text.hpp"

namespace vorka {
namespace {

struct ValueCase {
    const char* text;
    double value;
};

TEST(NumberValue, ReadsTheNumberInFront) {
    // Blanks, tabs and line ends are skipped even between digits, so "2 3" gives 23, and reading
    // stops at the first character that cannot go on: "1.2.3" gives 1.2. &HFFFF gives -1 because
    // sixteen bits are taken as a signed number.
    const ValueCase cases[] = {
        {"", 0},        {"3", 3},         {"2 3", 23},     {"3abc", 3},     {"abc", 0},
        {"  -5", -5},   {"+7", 7},        {"2.5", 2.5},    {".5", 0.5},     {"1E3", 1000},
        {"1e-2", 0.01}, {"2D2", 200},     {"3E", 3},       {"&H1F", 31},    {"&h1f", 31},
        {"&O17", 15},   {"&HFFFF", -1},   {"1\t2\n3", 123}, {"3.0", 3},     {"03", 3},
        {"1.2.3", 1.2}, {"- 4", -4},      {"&Hxyz", 0},    {"kaksi", 0},
        // Only &H and &O are prefixes; any other & is no number.
        {"&7", 0},      {"&Q", 0},        {"&", 0},        {"&17", 0},      {"& H1F", 31},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumberValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(WholeNumber, AcceptsOnlyANumberWithBlanksAround) {
    EXPECT_EQ(WholeNumber(" 42 "), 42.0);
    EXPECT_EQ(WholeNumber("-2.5"), -2.5);
    EXPECT_EQ(WholeNumber("1E2"), 100.0);
    EXPECT_EQ(WholeNumber("&H10"), 16.0);
    // 1E400 is well formed but beyond a double, and is refused rather than read as infinity.
    for (const char* bad : {"kaksi", "3abc", "2 3", "", "-", ".", "1E", "1e+", "&H", "&7", "&", "1.2.3", "1E400", "&H1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111"})
        EXPECT_FALSE(WholeNumber(bad)) << '"' << bad << '"';
}

TEST(NumberText, SignPlaceDigitsAndATrailingBlank) {
    EXPECT_EQ(NumberText(3, false), " 3 ");
    EXPECT_EQ(NumberText(-5, false), "-5 ");
    EXPECT_EQ(NumberText(0, false), " 0 ");
    EXPECT_EQ(NumberText(2.5), " 2.5 ");
    EXPECT_EQ(NumberText(0.5), " .5 ");
    EXPECT_EQ(NumberText(-0.25), "-.25 ");
    // Seven significant digits are kept: 12345678 is rounded to 1.234568 and needs an exponent.
    EXPECT_EQ(NumberText(1.0 / 3.0), " .3333333 ");
    EXPECT_EQ(NumberText(12345678.0), " 1.234568E+07 ");
}

struct PictureCase {
    const char* picture;
    std::vector<double> values;
    const char* text;
};

TEST(FormatPicture, FillsTheFieldsOfThePictures) {
    // A minus sign takes one # place: -999 just fills ####, while -1000 needs five places and is
    // written in full behind a %.
    const PictureCase cases[] = {
        {"####.## mk", {200}, " 200.00 mk"},
        {"####.## mk", {-5}, "  -5.00 mk"},
        {"####.## mk", {12345}, "%12345.00 mk"},
        {"####.## mk", {-999}, "-999.00 mk"},
        {"####.## mk", {-1000}, "%-1000.00 mk"},
        {"####.## mk", {0}, "   0.00 mk"},
        {"#####", {42}, "   42"},
        {"#####     ", {7}, "    7     "},
        {"#####      ", {123456}, "%123456      "},
        {"# ### ### tavua vapaana", {1, 457, 664}, "1 457 664 tavua vapaana"},
        {"# ### ### tavua vapaana", {0, 730, 112}, "0 730 112 tavua vapaana"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatPicture(c.picture, c.values), c.text) << c.picture;
}

TEST(UpperAscii, TurnsOnlyAToZ) {
    EXPECT_EQ(UpperAscii("k"), "K");
    EXPECT_EQ(UpperAscii("Kyll\x84"), "KYLL\x84");
    EXPECT_EQ(UpperAscii(" k"), " K");
}

}  // namespace
}  // namespace vorka
