// The typed bytes as characters, in the character sets a player's locale
// may name.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "devices/terminal/key_decoder.hpp"

namespace vorka::tty {
namespace {

// Feeds the bytes, then lets the waiting ones go as if nothing more came.
std::u32string Decode(const char* codeset, const std::string& bytes, bool flush = true) {
    KeyDecoder decoder(codeset);
    std::u32string out;
    for (unsigned char b : bytes) decoder.Feed(b, out);
    if (flush) decoder.Flush(out);
    return out;
}

struct DecodeCase {
    const char* codeset;
    std::string bytes;
    std::u32string characters;
};

TEST(KeyDecoder, ReadsEachLocalesCharacterSet) {
    const DecodeCase cases[] = {
        // UTF-8: an unreadable byte goes alone and takes nothing after it.
        {"UTF-8", "\xc3\xa4iti", U"äiti"},
        {"UTF-8", "X\xc3\xa4iti", U"Xäiti"},
        {"UTF-8", "\xc3\x84\xc3\x96\xc3\x85", U"ÄÖÅ"},
        {"UTF-8", "\xff" "abc", U"abc"},
        {"UTF-8", "a\xffz", U"az"},
        {"UTF-8", "\xe4iti", U"iti"},                // Latin-1 ä in a UTF-8 locale
        {"UTF-8", "\xe2\x82" "b", U"b"},             // a character broken off
        {"UTF-8", "\xc3\xc3\xa5", U"å"},             // a new start ends the broken one
        {"UTF-8", "\x80\xbf" "c", U"c"},             // stray continuations
        {"UTF-8", "\xc0\xaf\xed\xa0\x80!", U"!"},    // overlong, surrogate
        {"UTF-8", "\xf0\x9f\x98\x80", U"\U0001F600"},
        {"utf8", "\xc3\xb6", U"ö"},
        // The C locale: UTF-8 where the bytes make it, Latin-1 where not.
        {"ANSI_X3.4-1968", "\xc3\xa4iti", U"äiti"},
        {"ANSI_X3.4-1968", "X\xe4iti", U"Xäiti"},
        {"ANSI_X3.4-1968", "\xe4\xf6\xe5\xc4\xd6\xc5", U"äöåÄÖÅ"},
        {"ANSI_X3.4-1968", "\xc3\x84\xe5", U"Äå"},
        {"ANSI_X3.4-1968", "\xff" "a", U"ÿa"},
        {"ANSI_X3.4-1968", "\xe4", U"ä"},            // alone at the end: Latin-1 once flushed
        {"", "\xf6l", U"öl"},
        // A Latin-1 locale is Latin-1 throughout.
        {"ISO-8859-1", "\xe4iti\xc3\xa4", U"äitiÃ¤"},
        {"ISO-8859-15", "\xa4\xe4", U"€ä"},
        // A character set of several bytes: the unreadable byte alone goes.
        {"EUC-JP", "\xa4\xa2" "a", U"あa"},
        {"EUC-JP", "\xa4" "a\xa4\xa2", U"aあ"},
        // A name iconv does not know reads as the C locale.
        {"NO-SUCH-CHARSET", "\xe4x", U"äx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(c.codeset, c.bytes), c.characters) << c.codeset << " " << testing::PrintToString(c.bytes);
    }
}

// The set's name is compared in ASCII: under tr_TR toupper leaves i alone,
// and a lower-case ASCII name would then be read strictly as ASCII.
TEST(KeyDecoder, NamesTheSetTheSameInEveryLocale) {
    for (const char* locale : {"C.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is not on this machine: tools/install-deps.sh test generates it";
        EXPECT_EQ(Decode("ansi_x3.4-1968", "X\xe4iti"), U"X\u00e4iti");
        EXPECT_EQ(KeyDecoder("posix").Reading(), KeyDecoder::Mode::AsciiOrLatin1);
        EXPECT_EQ(KeyDecoder("utf-8").Reading(), KeyDecoder::Mode::Utf8);
    }
    std::setlocale(LC_ALL, "C");
}

TEST(KeyDecoder, WaitsForTheRestOfACharacter) {
    KeyDecoder decoder("UTF-8");
    std::u32string out;
    decoder.Feed(0xC3, out);
    EXPECT_TRUE(decoder.Waiting());
    EXPECT_EQ(out, U"");
    decoder.Feed(0xA4, out);
    EXPECT_FALSE(decoder.Waiting());
    EXPECT_EQ(out, U"ä");

    // The rest never comes: dropped in UTF-8, Latin-1 in the C locale.
    decoder.Feed(0xE2, out);
    decoder.Feed(0x82, out);
    decoder.Flush(out);
    EXPECT_FALSE(decoder.Waiting());
    EXPECT_EQ(out, U"ä");
    EXPECT_EQ(Decode("ANSI_X3.4-1968", "\xc3", false), U"");
    EXPECT_EQ(Decode("ANSI_X3.4-1968", "\xc3"), U"Ã");
}

}  // namespace
}  // namespace vorka::tty
