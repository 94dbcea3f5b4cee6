// The pure pieces of the terminal picture: colours, ASCII and line-drawing stand-ins,
// and the discs that stand for lit pixels of the graphics screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace vorka {

namespace tty {

// ANSI colour number (0-15) of a DOS colour (0-15): bits 0 and 2 swapped.
int AnsiColour(int dosColour);

// Red, green and blue (0-255) of a 6-bit EGA value rgbRGB.
std::array<int, 3> EgaRgb(std::uint8_t ega);

// Red, green and blue of an xterm-256 colour number.
std::array<int, 3> Xterm256Rgb(int index);

// The xterm-256 colour (16-255, the cube and the grey ramp) nearest to an EGA value.
int NearestXterm256(std::uint8_t ega);

// The DOS colour (0-15, standard palette) nearest to an EGA value.
int NearestDosColour(std::uint8_t ega);

// A printable ASCII character (0x20-0x7E) that reads like the byte's glyph.
char AsciiGlyph(std::uint8_t byte);

// The letter of the terminal's line-drawing set (the VT100 one that
// ncurses' ACS names) that stands for a line, corner, crossing or block of
// code page 437, single and double lines alike; 0 for any other byte.
char AcsLetter(std::uint8_t byte);

// The colour of the disc each cell of the 80x30 grid shows for the lit
// (non-zero) pixels of a 640x480 screen, or -1 for none. A shape no bigger
// than about a cell shows as one disc in the cell of its centre; a larger one
// lights every cell it covers by at least a cell's width of pixels. Where
// shapes meet in a cell, the colour with the most pixels wins.
std::vector<int> LitCells(std::span<const std::uint8_t> pixels);

}  // namespace tty

}  // namespace vorka
