// The one record of a game's progress. Its 64 bytes are the saved-game file;
// Encode/Decode write and read them field by field, little-endian, so the
// layout on disk never depends on how the compiler lays out this struct.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorka {

inline constexpr std::size_t kStateBytes = 64;
inline constexpr std::size_t kNameWidth = 10;

struct GameState {
    std::int16_t infected = 0;         // 0
    std::int16_t busTickets = 0;       // 2
    std::int16_t officeKey = 0;        // 4
    std::int16_t disks = 0;            // 6
    std::int16_t card = 0;             // 8
    std::int16_t screwdriver = 0;      // 10
    std::int16_t gunpowder = 0;        // 12
    std::int16_t fuse10A = 0;          // 14
    std::int16_t marker = 0;           // 16
    std::int16_t lives = 0;            // 18
    std::int16_t heroin = 0;           // 20
    std::int16_t idPapers = 0;         // 22
    std::int16_t wires = 0;            // 24
    std::int16_t cashBoxEmptied = 0;   // 26
    std::int16_t computerCrashed = 0;  // 28
    std::array<char, 4> keypadCode{};  // 30, enciphered
    std::int16_t condoms = 0;          // 34
    std::int16_t orangeSlips = 0;      // 36
    std::int16_t logo = 0;             // 38
    std::int16_t fuse5A = 0;           // 40
    std::array<char, kNameWidth> playerName{};  // 42, blank-filled
    std::int16_t sheathKnife = 0;      // 52
    std::int16_t money = 0;            // 54
    std::int16_t toyRat = 0;           // 56
    std::int16_t tobacco = 0;          // 58
    std::int16_t knife = 0;            // 60
    std::int16_t killerOnDisk = 0;     // 62

    friend bool operator==(const GameState&, const GameState&) = default;
};

std::array<std::uint8_t, kStateBytes> Encode(const GameState& state);
GameState Decode(const std::array<std::uint8_t, kStateBytes>& bytes);

// The name without its trailing blanks.
std::string TrimmedName(const GameState& state);
void SetName(GameState& state, std::string_view name);  // cut or blank-filled to 10
std::string_view KeypadCode(const GameState& state);
void SetKeypadCode(GameState& state, std::string_view enciphered);

// 16-bit fields stay 16-bit: sums saturate instead of wrapping.
std::int16_t Saturate(long value);
inline void Add(std::int16_t& field, long amount) { field = Saturate(field + amount); }

}  // namespace vorka
