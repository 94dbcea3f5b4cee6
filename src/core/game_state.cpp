/*
 * Turns the progress record into its fixed 64 bytes and back, and holds the helpers that keep its
 * text and number fields in form. Encode and Decode each hand ForEachField two lambdas, one for
 * 16-bit numbers and one for character arrays, and it calls them with the offset of each field in
 * turn. Text stays blank-padded to a fixed width in the record, so the setters fill before they
 * copy and TrimmedName strips the padding again.
 */
#include "core/game_state.hpp"

#include <algorithm>
#include <limits>

namespace vorka {

namespace {

// The record's fields in file order. Both directions walk this one list, so
// the two can never disagree about an offset.
template <class State, class Int16, class Text>
void ForEachField(State& s, Int16&& int16, Text&& text) {
    // A number takes two bytes and a text its array's size, so the offsets run without gaps up to
    // byte 63; a wrong one would overwrite a neighbour.
    int16(0, s.infected);
    int16(2, s.busTickets);
    int16(4, s.officeKey);
    int16(6, s.disks);
    int16(8, s.card);
    int16(10, s.screwdriver);
    int16(12, s.gunpowder);
    int16(14, s.fuse10A);
    int16(16, s.marker);
    int16(18, s.lives);
    int16(20, s.heroin);
    int16(22, s.idPapers);
    int16(24, s.wires);
    int16(26, s.cashBoxEmptied);
    int16(28, s.computerCrashed);
    text(30, s.keypadCode);
    int16(34, s.condoms);
    int16(36, s.orangeSlips);
    int16(38, s.logo);
    int16(40, s.fuse5A);
    text(42, s.playerName);
    int16(52, s.sheathKnife);
    int16(54, s.money);
    int16(56, s.toyRat);
    int16(58, s.tobacco);
    int16(60, s.knife);
    int16(62, s.killerOnDisk);
}

}  // namespace

std::array<std::uint8_t, kStateBytes> Encode(const GameState& state) {
    std::array<std::uint8_t, kStateBytes> bytes{};
    ForEachField(
        state,
        [&](std::size_t at, std::int16_t value) {
            // Going through unsigned keeps negative values exact: -2 becomes 0xFFFE and is stored
            // as FE, FF.
            const auto u = static_cast<std::uint16_t>(value);
            bytes[at] = static_cast<std::uint8_t>(u & 0xFF);
            bytes[at + 1] = static_cast<std::uint8_t>(u >> 8);
        },
        [&](std::size_t at, const auto& text) {
            for (std::size_t i = 0; i < text.size(); ++i) bytes[at + i] = static_cast<std::uint8_t>(text[i]);
        });
    return bytes;
}

// Takes any bytes as they come; LoadGame tests the result for impossible values before using it.
GameState Decode(const std::array<std::uint8_t, kStateBytes>& bytes) {
    GameState state;
    ForEachField(
        state,
        [&](std::size_t at, std::int16_t& value) {
            value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8)));
        },
        [&](std::size_t at, auto& text) {
            for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(bytes[at + i]);
        });
    return state;
}

std::string TrimmedName(const GameState& state) {
    std::string name(state.playerName.begin(), state.playerName.end());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

void SetName(GameState& state, std::string_view name) {
    // Without this, a shorter name would keep the tail of a longer earlier one.
    state.playerName.fill(' ');
    std::copy_n(name.begin(), std::min(name.size(), kNameWidth), state.playerName.begin());
}

// The view points into state and must not outlive it.
std::string_view KeypadCode(const GameState& state) {
    return {state.keypadCode.data(), state.keypadCode.size()};
}

void SetKeypadCode(GameState& state, std::string_view enciphered) {
    state.keypadCode.fill(' ');
    std::copy_n(enciphered.begin(), std::min(enciphered.size(), state.keypadCode.size()),
                state.keypadCode.begin());
}

// A sum of 32860 comes back as 32767.
std::int16_t Saturate(long value) {
    return static_cast<std::int16_t>(std::clamp<long>(value, std::numeric_limits<std::int16_t>::min(),
                                                      std::numeric_limits<std::int16_t>::max()));
}

}  // namespace vorka
