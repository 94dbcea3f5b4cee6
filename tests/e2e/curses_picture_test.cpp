// The terminal device's pure pieces: colour numbers, the nearest colours for a
// changed palette, the ASCII stand-ins, typed characters and the discs of the
// graphics screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/terminal/curses_device.hpp"
#include "devices/terminal/terminal_colours.hpp"
#include "screen/graphics.hpp"

namespace vorka {
namespace {

// Bits 0 and 2 change places and bit 3, the brightness, stays: 1 (0001) becomes 4 (0100), and 11
// (1011) becomes 14 (1110).
TEST(AnsiColour, SwapsBlueAndRedKeepingBrightness) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(tty::AnsiColour(c), expected[c]) << "DOS colour " << c;
}

// Bits 0 to 2 add 170 to blue, green and red, bits 3 to 5 add 85 in the same order. So 20 (010100)
// is red 170 with green 85, and 36 (100100) is red 170 + 85 = 255.
TEST(EgaRgb, UpperCaseBitsWeighTwiceTheLowerCase) {
    const struct {
        int ega;
        std::array<int, 3> rgb;
    } cases[] = {
        {0, {0, 0, 0}},       {1, {0, 0, 170}},      {4, {170, 0, 0}},
        {20, {170, 85, 0}},   {56, {85, 85, 85}},    {63, {255, 255, 255}},
        {36, {255, 0, 0}},    {9, {0, 0, 255}},      {12, {170, 0, 85}},
    };
    for (const auto& c : cases) EXPECT_EQ(tty::EgaRgb(static_cast<std::uint8_t>(c.ega)), c.rgb) << c.ega;
}

// A cube number is 16 + 36r + 6g + b over the levels 0, 95, 135, 175, 215, 255: brown takes 3, 1,
// 0, so 16 + 108 + 6 = 130. The ramp starts at 232 with grey 8 and steps by 10, so 168 is 232 + 16
// = 248.
TEST(NearestXterm256, PicksCubeOrGreyRamp) {
    const struct {
        int ega;
        int xterm;
    } cases[] = {
        {0, 16},     // black
        {63, 231},   // white
        {4, 124},    // 170,0,0 -> 175,0,0
        {1, 19},     // 0,0,170 -> 0,0,175
        {20, 130},   // brown 170,85,0 -> 175,95,0
        {7, 248},    // 170 grey is nearer the ramp's 168 than the cube's 175
        {56, 240},   // 85 grey -> ramp 88
    };
    for (const auto& c : cases) EXPECT_EQ(tty::NearestXterm256(static_cast<std::uint8_t>(c.ega)), c.xterm) << c.ega;
}

TEST(NearestDosColour, StandardValuesFindThemselvesOthersTheirNeighbour) {
    for (int c = 0; c < 16; ++c) EXPECT_EQ(tty::NearestDosColour(kStandardPalette[c]), c) << c;
    // 36 is 255,0,0: red (170,0,0) is 85 off in one channel, light red (255,85,85) in two.
    EXPECT_EQ(tty::NearestDosColour(36), 4);   // pure bright red is nearer red than light red
    EXPECT_EQ(tty::NearestDosColour(45), 13);  // 255,0,255 -> light magenta
}

// A row reads: DOS colour c, whose palette entry now holds ega, shown under a model; the flag in
// the result is bold. In the direct model values below 256 are raised by 0x100, so blue 0x0000AA
// becomes 0x0001AA while 0xAA5500 stays. In the sixteen-colour model an entry changed to EGA 4
// goes to DOS red, 4, and from there to ANSI 1.
TEST(MapColour, EachModelShowsTheStandardAndAChangedPalette) {
    using tty::ColourModel;
    const struct {
        int c;
        int ega;
        ColourModel model;
        tty::TermColour shown;
    } cases[] = {
        {6, 20, ColourModel::Xterm256, {130, false}},      // brown: the cube's 175,95,0
        {6, 20, ColourModel::Redefine, {130, false}},
        {6, 20, ColourModel::Direct, {0xAA5500, false}},
        {6, 20, ColourModel::Sixteen, {3, false}},
        {6, 20, ColourModel::Eight, {3, false}},
        {14, 62, ColourModel::Eight, {3, true}},           // yellow: bold brown
        {14, 62, ColourModel::Sixteen, {11, false}},
        {0, 0, ColourModel::Direct, {0x000100, false}},    // above the indexed numbers
        {1, 1, ColourModel::Direct, {0x0001AA, false}},
        {1, 4, ColourModel::Redefine, {tty::kRedefinedBase + 1, false}},  // changed to red
        {1, 4, ColourModel::Xterm256, {124, false}},
        {1, 4, ColourModel::Direct, {0xAA0000, false}},
        {1, 4, ColourModel::Sixteen, {1, false}},          // the nearest DOS colour, red
    };
    for (const auto& c : cases)
        EXPECT_EQ(tty::MapColour(c.c, static_cast<std::uint8_t>(c.ega), c.model), c.shown)
            << "colour " << c.c << " as EGA " << c.ega << ", model " << static_cast<int>(c.model);
}

// The sixteen numbers from kRedefinedBase are given to changed entries. A standard colour that
// landed among them would change on screen whenever the game altered the palette entry behind that
// number.
TEST(MapColour, RedefinedEntriesNeverRecolourAStandardColour) {
    for (int c = 0; c < 16; ++c) {
        const int standard = tty::MapColour(c, kStandardPalette[c], tty::ColourModel::Redefine).colour;
        EXPECT_TRUE(standard < tty::kRedefinedBase || standard >= tty::kRedefinedBase + 16)
            << "colour " << c << " shows as " << standard;
    }
}

// Single and double lines share a letter, as 0xC4 and 0xCD both give 'q'. Zero means there is no
// letter and the caller needs another way to show the byte, as with the half blocks 0xDC and 0xDF.
TEST(AcsLetter, LinesCornersAndBlocksHaveTheirLineDrawingLetter) {
    const struct {
        std::uint8_t byte;
        char letter;
    } cases[] = {
        {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'},
        {0xBF, 'k'}, {0xBB, 'k'}, {0xC0, 'm'}, {0xC8, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
        {0xC3, 't'}, {0xCC, 't'}, {0xB4, 'u'}, {0xB9, 'u'}, {0xC2, 'w'}, {0xCB, 'w'},
        {0xC1, 'v'}, {0xCA, 'v'}, {0xC5, 'n'}, {0xCE, 'n'}, {0xDB, '0'}, {0xB1, 'a'},
        {0xB0, 'h'}, {0xDC, 0}, {0xDF, 0}, {'A', 0}, {0x84, 0}, {0xAF, 0}, {0xE0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(tty::AcsLetter(c.byte), c.letter) << int(c.byte);
}

TEST(AsciiGlyph, EveryByteIsPrintableAscii) {
    for (int b = 0; b < 256; ++b) {
        const char g = tty::AsciiGlyph(static_cast<std::uint8_t>(b));
        EXPECT_GE(g, 0x20) << "byte " << b;
        EXPECT_LE(g, 0x7E) << "byte " << b;
        if (b >= 0x20 && b < 0x7F) {
            EXPECT_EQ(g, static_cast<char>(b));
        }
    }
}

TEST(AsciiGlyph, ReadsLikeTheGlyph) {
    const struct {
        std::uint8_t byte;
        char ascii;
    } cases[] = {
        {0xDB, '#'}, {0xB1, '%'}, {0xCD, '='}, {0xBA, '|'}, {0xBB, '+'}, {0xC4, '-'},
        {0x84, 'a'}, {0x94, 'o'}, {0x86, 'a'}, {0x8E, 'A'}, {0x99, 'O'}, {0x8F, 'A'},
        {0x01, '@'}, {0x00, ' '}, {0xFF, ' '}, {0x82, 'e'}, {0xE1, 'B'},
    };
    for (const auto& c : cases) EXPECT_EQ(tty::AsciiGlyph(c.byte), c.ascii) << int(c.byte);
}

// Keys are bytes of the game's character set, while the input is a Unicode code point. That is why
// 0x85 gives nothing: as a code point it is a control character, although the byte 0x85 is a
// letter. Both line ends become Enter, and 8 and 127 both become backspace.
TEST(KeyOfCharacter, TypedCharactersBecomeTheGameKeys) {
    const struct {
        char32_t ch;
        std::optional<std::string> key;
    } cases[] = {
        {U'a', "a"},          {U'#', "#"},          {U' ', " "},
        {U'ä', "\x84"},       {U'ö', "\x94"},       {U'å', "\x86"},
        {U'Ä', "\x8E"},       {U'Ö', "\x99"},       {U'Å', "\x8F"},
        {U'é', "\x82"},       {U'█', "\xDB"},
        {U'\r', "\r"},        {U'\n', "\r"},        {8, "\b"},
        {127, "\b"},          {27, "\x1b"},         {U'\t', "\t"},
        {1, std::nullopt},    {3, std::nullopt},    {0x85, std::nullopt},
        {U'€', std::nullopt}, {U'♪', std::nullopt},  // the note glyph is byte 13, Enter
        {U'☺', std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyOfCharacter(c.ch), c.key) << static_cast<unsigned>(c.ch);
}

int LitAt(const std::vector<int>& lit, int row, int col) {
    return lit[static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(col)];
}

// A negative entry is a dark cell. The pairs come out by row and then by column, so expected lists
// have to be written in that order.
std::vector<std::pair<int, int>> LitPositions(const std::vector<int>& lit) {
    std::vector<std::pair<int, int>> out;
    for (std::size_t i = 0; i < lit.size(); ++i)
        if (lit[i] >= 0) out.emplace_back(static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
    return out;
}

TEST(LitCells, DarkScreenHasNoDiscs) {
    PixelScreen screen;
    const auto lit = tty::LitCells(screen.Data());
    ASSERT_EQ(lit.size(), static_cast<std::size_t>(kColumns * kGraphicsRows));
    EXPECT_TRUE(LitPositions(lit).empty());
}

// Cells are 8 pixels wide and 16 high: 188 / 8 gives column 23 and 175 / 16 row 10. A disc of
// radius 4 there also touches column 24, which starts at x 192, and row 11, which starts at y 176,
// yet just the cell of its centre may light.
TEST(LitCells, EachKeypadLampIsOneDiscInItsColour) {
    PixelScreen screen;
    const struct {
        int x;
        int colour;
    } lamps[] = {{188, 4}, {300, 14}, {412, 2}};
    for (const auto& lamp : lamps) {
        screen.Circle(lamp.x, 175, 4, lamp.colour);
        // The fill stops at the lamp's own colour, so the circle has to be drawn first; without a
        // closed outline the colour would run over the screen.
        screen.FloodFill(lamp.x, 175, lamp.colour, lamp.colour);
    }
    const auto lit = tty::LitCells(screen.Data());
    const std::vector<std::pair<int, int>> expected = {{10, 23}, {10, 37}, {10, 51}};
    EXPECT_EQ(LitPositions(lit), expected);
    EXPECT_EQ(LitAt(lit, 10, 23), 4);
    EXPECT_EQ(LitAt(lit, 10, 37), 14);
    EXPECT_EQ(LitAt(lit, 10, 51), 2);

    // Put out, the lamp leaves nothing behind.
    screen.FloodFill(300, 175, 0, 0);
    EXPECT_EQ(LitPositions(tty::LitCells(screen.Data())).size(), 2u);
}

// y 100 lies in row 6 (96 to 111). The line covers only 8 of the 128 pixels in each cell, so a
// plain threshold on the covered area would lose it.
TEST(LitCells, AThinLineLightsEveryCellItCrosses) {
    PixelScreen screen;
    for (int x = 0; x < kPixelWidth; ++x) screen.Set(x, 100, 9);
    const auto lit = tty::LitCells(screen.Data());
    const auto positions = LitPositions(lit);
    ASSERT_EQ(positions.size(), static_cast<std::size_t>(kColumns));
    for (const auto& [row, col] : positions) {
        EXPECT_EQ(row, 6);
        EXPECT_EQ(LitAt(lit, row, col), 9);
    }
}

TEST(LitCells, AShapeThatOnlyGrazesACellLeavesItDark) {
    PixelScreen screen;
    // A 40x40 square at x 100-139, y 200-239, and one extra pixel poking into
    // the cell to its right.
    for (int y = 200; y < 240; ++y)
        for (int x = 100; x < 140; ++x) screen.Set(x, y, 5);
    // The only pixel in column 18, which starts at x 144; the four set below join it to the square
    // and lie in column 17.
    screen.Set(144, 220, 5);
    screen.Set(143, 220, 5);
    screen.Set(142, 220, 5);
    screen.Set(141, 220, 5);
    screen.Set(140, 220, 5);
    const auto lit = tty::LitCells(screen.Data());
    std::vector<std::pair<int, int>> expected;
    // Columns 12 (x 96 to 103) and 17 (136 to 143) are half covered by the square, and row 12 (y
    // 192 to 207) is too. The corner cell at 12,12 thus has 4 * 8 = 32 pixels and must still
    // light.
    for (int row = 12; row <= 14; ++row)
        for (int col = 12; col <= 17; ++col) expected.emplace_back(row, col);
    EXPECT_EQ(LitPositions(lit), expected);
}

// In each of the three cells colour 3 has 6 * 16 = 96 pixels and colour 12 has 32. The loser is
// drawn later and has the higher number, so neither of those may decide.
TEST(LitCells, TheColourWithMostPixelsInACellWins) {
    PixelScreen screen;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 6; ++x) screen.Set(x, y, 3);
        for (int x = 6; x < 8; ++x) screen.Set(x, y, 12);
    }
    const auto lit = tty::LitCells(screen.Data());
    for (int row = 0; row < 3; ++row) EXPECT_EQ(LitAt(lit, row, 0), 3) << row;
}

}  // namespace
}  // namespace vorka
