#include "core/text_cipher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorka {
namespace {

std::string Enciphered(std::string text, int mode = 1) {
    TextCipher(text, mode);
    return text;
}

std::string Deciphered(std::string text) {
    TextCipher(text, 0);
    return text;
}

// Known texts under the game's key. Should one of these change, every saved
// keypad code and every enciphered data file stops reading right.
TEST(TextCipher, KnownTextsUnderTheKey) {
    struct Case {
        std::string plain;
        std::string enciphered;
    };
    const Case cases[] = {
        {"", ""},
        {"    ", "    "},
        {"1234", "53;7"},
        {"#0*9", "'12<"},
        // The thirteenth character starts the key over.
        {"AAAAAAAAAAAAA", "EBIDGHCJFBGEE"},
        // A blank keeps its place and still uses up its digit.
        {"AAAAAAA", "EBIDGHC"},
        {"AAAA AA", "EBID HC"},
        {" A", " B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Enciphered(c.plain), c.enciphered) << '"' << c.plain << '"';
        EXPECT_EQ(Deciphered(c.enciphered), c.plain) << '"' << c.enciphered << '"';
    }
}

TEST(TextCipher, EveryModeButZeroEnciphers) {
    for (const int mode : {1, -1, 2, 32767, -32768}) EXPECT_EQ(Enciphered("1234", mode), "53;7") << mode;
}

TEST(TextCipher, PrintableTextWithBlanksComesBack) {
    std::string plain;
    for (int c = 33; c <= 246; ++c) {
        plain.push_back(static_cast<char>(c));
        if (c % 5 == 0) plain.push_back(' ');
    }
    const std::string hidden = Enciphered(plain);
    ASSERT_EQ(hidden.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // Blanks stay where they were, and no digit of the key is 0, so every
        // other character moves.
        EXPECT_EQ(hidden[i] == ' ', plain[i] == ' ') << i;
        if (plain[i] != ' ') {
            EXPECT_NE(hidden[i], plain[i]) << i;
        }
    }
    EXPECT_EQ(Deciphered(hidden), plain);
}

TEST(TextCipher, ALowCodeCanBecomeABlankThatStaysABlank) {
    // At each of the twelve places, the code that lands exactly on a blank.
    const std::vector<int> codes = {28, 31, 24, 29, 26, 25, 30, 23, 27, 31, 26, 28};
    std::string plain;
    for (const int c : codes) plain.push_back(static_cast<char>(c));
    const std::string hidden = Enciphered(plain);
    EXPECT_EQ(hidden, std::string(12, ' '));
    EXPECT_EQ(Deciphered(hidden), std::string(12, ' '));
}

// Out of 0-255 a code goes round: 255 + 4 at the first place is 3, and 0 - 4
// is 252. That keeps every byte recoverable except the low codes above that
// turn into blanks, so nothing the cipher writes is lost to the other way.
TEST(TextCipher, EveryByteAtEveryPlaceComesBackUnlessItBecameABlank) {
    EXPECT_EQ(Enciphered("\xff"), "\x03");
    EXPECT_EQ(Deciphered(std::string(1, '\0')), "\xfc");
    for (std::size_t place = 0; place < 12; ++place) {
        const std::string lead(place, 'a');
        for (int c = 0; c < 256; ++c) {
            if (c == ' ') continue;
            const std::string text = lead + static_cast<char>(c);
            const std::string up = Enciphered(text);
            const std::string down = Deciphered(text);
            const bool landsOnBlank = c == ' ' - (kCipherKey[place] - '0');
            EXPECT_EQ(up.back() == ' ', landsOnBlank) << "place " << place << " code " << c;
            if (!landsOnBlank) {
                EXPECT_EQ(Deciphered(up), text) << "place " << place << " code " << c;
            }
            if (down.back() != ' ') {
                EXPECT_EQ(Enciphered(down), text) << "place " << place << " code " << c;
            }
        }
    }
}

}  // namespace
}  // namespace vorka
