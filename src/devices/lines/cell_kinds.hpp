// What a cell's character is to a reader: blank, a picture's block, a
// frame's line, or part of a word.
#pragma once

#include <cstdint>

namespace vorka::lines {

inline bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// Shades and solid blocks: what pictures are drawn with.
inline bool IsBlock(std::uint8_t ch) { return (ch >= 0xB0 && ch <= 0xB2) || (ch >= 0xDB && ch <= 0xDF); }

// The single and double lines of frames.
inline bool IsBoxLine(std::uint8_t ch) { return ch >= 0xB3 && ch <= 0xDA; }

inline bool IsGraphic(std::uint8_t ch) { return IsBlock(ch) || IsBoxLine(ch); }

// Letters and digits, the Nordic and other accented letters included.
inline bool IsWordCharacter(std::uint8_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           (ch >= 0x80 && ch <= 0xA5) || ch == 0xE1;
}

}  // namespace vorka::lines
