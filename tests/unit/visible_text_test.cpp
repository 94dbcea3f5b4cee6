/*
 * Checks how text is made fit to show on a terminal: printable UTF-8 passes through, while each
 * byte of a control character or a broken sequence becomes \x and two capital hex digits.
 * VisibleLines does the same but keeps line feeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/visible_text.hpp"

namespace vorka {
namespace {

struct VisibleCase {
    std::string text;
    std::string shown;
};

TEST(VisibleText, ShowsControlsAndBrokenBytesAsHex) {
    // One literal is split before 31m because a hex escape takes in every hex digit that follows.
    const VisibleCase cases[] = {
        {"/home/matti/peli", "/home/matti/peli"},
        {"/tmp/Pääkansio åÖ", "/tmp/Pääkansio åÖ"},  // printable UTF-8 stays
        {"€ ☺ 😀", "€ ☺ 😀"},
        // A title change and a bell: the terminal must never see them.
        {"/tmp/\x1b]2;pwned\a/x", "/tmp/\\x1B]2;pwned\\x07/x"},
        {"a\nb\tc\rd", "a\\x0Ab\\x09c\\x0Dd"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"del\x7f", "del\\x7F"},
        {"csi\xc2\x9b" "31m", "csi\\xC2\\x9B31m"},  // U+009B, the one-character CSI
        {"latin1 \xe4iti", "latin1 \\xE4iti"},     // a Latin-1 byte is no UTF-8
        {"\xff\xfe", "\\xFF\\xFE"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},
        {"back\\slash", "back\\slash"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown;
}

// A backslash is not escaped itself, so the text \x1B that the first pass wrote is plain printable
// text to the second.
TEST(VisibleText, ShownTextComesThroughASecondTimeUnchanged) {
    const std::string once = VisibleText("x\x1b[31m\xe4\n");
    EXPECT_EQ(VisibleText(once), once);
}

TEST(VisibleLines, KeepsTheLineBreaksBetweenLines) {
    EXPECT_EQ(VisibleLines("vorka: ei löydy\n/tmp/\x1b[2J\n"), "vorka: ei löydy\n/tmp/\\x1B[2J\n");
    // The carriage return is still shown as hex, even right before a line feed.
    EXPECT_EQ(VisibleLines("yksi\r\nkaksi"), "yksi\\x0D\nkaksi");
    EXPECT_EQ(VisibleLines("\n\n"), "\n\n");
}

}  // namespace
}  // namespace vorka
