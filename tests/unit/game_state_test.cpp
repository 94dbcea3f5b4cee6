/*
 * Pins down how a game's state becomes bytes and how player names are treated. Encode and Decode
 * must be exact inverses over a 64-byte record, whose offsets are fixed by literal bytes as well
 * as by round trips, since a matching mistake in both would survive a round trip alone. The
 * remaining tests cover arithmetic that stops at the 16-bit limits, and names held as CP437 bytes,
 * which turn into UTF-8 only in the save's file name.
 */
#include <gtest/gtest.h>

#include "core/game_state.hpp"
#include "core/saved_games.hpp"
#include "hub/start_up.hpp"
#include "base/cp437.hpp"

namespace vorka {
namespace {

// Numbers are stored low byte first: 0x1234 gives 34 12, and -5, which is 0xFFFB, gives FB FF. The
// name is padded with spaces to ten bytes, offsets 42 to 51.
TEST(GameStateBytes, AFreshGameHasItsKnownImage) {
    GameState s = FreshState();
    SetName(s, "Matti");
    SetKeypadCode(s, "AbC!");
    s.money = -5;
    s.killerOnDisk = 1;
    s.infected = 0x1234;
    const std::array<std::uint8_t, 64> expected = {
        0x34, 0x12, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // infected, busTickets ...
        0, 0, 0x03, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'b',  // lives at 18, code at 30
        'C', '!', 0, 0, 0, 0, 0, 0, 0, 0, 'M', 'a', 't', 't', 'i', ' ',  // name at 42
        ' ', ' ', ' ', ' ', 0, 0, 0xFB, 0xFF, 0, 0, 0, 0, 0, 0, 0x01, 0x00,  // money -5 at 54
    };
    EXPECT_EQ(Encode(s), expected);
    EXPECT_EQ(Decode(expected), s);
}

TEST(GameStateBytes, EveryFieldHasItsOwnOffset) {
    // Each field set to a distinct value survives the round trip, and money
    // 200 lands at offsets 54-55 as C8 00.
    GameState s;
    std::int16_t v = 1;
    // Multiplying by 257 puts the same value in both bytes, from 0x0101 for the first field to
    // 0x1818 for the 24th, so two fields sharing even one byte would spoil the round trip. Byte
    // order cannot show here; money checks that.
    for (std::int16_t* f : {&s.infected, &s.busTickets, &s.officeKey, &s.disks, &s.card, &s.screwdriver,
                            &s.gunpowder, &s.fuse10A, &s.marker, &s.lives, &s.heroin, &s.idPapers, &s.wires,
                            &s.cashBoxEmptied, &s.computerCrashed, &s.condoms, &s.orangeSlips, &s.logo,
                            &s.fuse5A, &s.sheathKnife, &s.toyRat, &s.tobacco, &s.knife, &s.killerOnDisk})
        *f = static_cast<std::int16_t>(v++ * 257);
    s.money = 200;
    SetName(s, "\x8E" "ij\x84");
    const auto bytes = Encode(s);
    EXPECT_EQ(bytes[54], 0xC8);
    EXPECT_EQ(bytes[55], 0x00);
    EXPECT_EQ(bytes[42], 0x8E);
    EXPECT_EQ(Decode(bytes), s);
}

// 32700 + 399 is 33099 and stops at 32767; taking 70000 from that would give -37233 and stops at
// -32768. The amount itself may lie outside 16 bits.
TEST(Saturate, SixteenBitFieldsStopAtTheirLimits) {
    std::int16_t money = 32700;
    Add(money, 399);
    EXPECT_EQ(money, 32767);
    Add(money, -70000);
    EXPECT_EQ(money, -32768);
    Add(money, 10);
    EXPECT_EQ(money, -32758);
}

struct CapitaliseCase {
    const char* in;
    const char* out;
};

TEST(Capitalise, FirstLetterUpTheRestDown) {
    // Some literals are split because a hex escape takes in every hex digit after it: "\x81BER"
    // would read the B as part of the number.
    const CapitaliseCase cases[] = {
        {"", ""},
        {"matti", "Matti"},
        {"MATTI", "Matti"},
        {"mAtTi", "Matti"},
        {"\x84ij\x84", "\x8Eij\x84"},          // äijä -> Äijä
        {"\x94rkki", "\x99rkki"},              // örkki -> Örkki
        {"\x86ke", "\x8F" "ke"},               // åke -> Åke
        {"J\x8E\x8E\x99\x8F", "J\x84\x84\x94\x86"},  // JÄÄÖÅ -> Jääöå
        {"vorka", "Vorka"},
        {"1abc", "1abc"},
        {"\x81" "BER", "\x81" "ber"},          // other accented letters stay
        {"o'NEIL-X", "O'neil-x"},
    };
    for (const auto& c : cases) EXPECT_EQ(Capitalise(c.in), c.out) << c.in;
}

// Only the first dot of "../etc" is replaced, along with the slash.
TEST(SaveFileName, UnsafeCharactersBecomeUnderscores) {
    EXPECT_EQ(SaveFileName("Matti"), "Matti.VSF");
    EXPECT_EQ(SaveFileName("../etc"), "_._etc.VSF");
    EXPECT_EQ(SaveFileName(".Matti"), "_Matti.VSF");  // a leading dot would hide the save
    EXPECT_EQ(SaveFileName("Ma.tti"), "Ma.tti.VSF");
    EXPECT_EQ(SaveFileName("a\\b:c*d?e"), "a_b_c_d_e.VSF");
    EXPECT_EQ(SaveFileName("x\x01y\x1b"), "x_y_.VSF");
    EXPECT_EQ(SaveFileName("\x8Eij\x84"), "\xC3\x84ij\xC3\xA4.VSF");  // the file system sees UTF-8
}

}  // namespace
}  // namespace vorka
