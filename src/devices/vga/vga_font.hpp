// The VGA ROM font, as Debian's fonts-pc ships it: a TrueType file whose
// outlines trace the ROM's pixels. FreeType renders them monochrome at 8x16,
// which gives the very bitmaps the card drew, for all 256 code page 437
// characters (bytes 0-31 as their glyphs too). A missing, damaged or wrong
// file is an error with the file's name, never a blank or garbled screen.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorka::window {

// One glyph: 16 rows top to bottom, bit 7 the leftmost of 8 pixels.
using Glyph = std::array<std::uint8_t, 16>;

struct VgaFont {
    std::array<Glyph, 256> glyphs{};  // by code page 437 byte
};

inline constexpr std::string_view kFontFile = "Px_IBM_VGA8.ttf";

// The VGA font file of fonts-pc, looked for where fonts are installed.
std::optional<std::string> FindVgaFont();

// Reads the TrueType file and draws every code page 437 character at 8x16.
// Throws std::runtime_error when the file is unreadable, damaged or not an
// 8x16 cell font.
VgaFont LoadVgaFont(const std::string& path);

}  // namespace vorka::window
