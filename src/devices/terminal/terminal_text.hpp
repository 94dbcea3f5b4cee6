// The game's screen as the characters a terminal is sent, made without the
// terminal library: how one cell looks once the locale and the graphics
// discs are applied, the notice for a terminal that is too small, and the
// last screen printed into the shell so that it stays readable after the
// program has ended.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/device.hpp"
#include "devices/terminal/terminal_colours.hpp"

namespace vorka::tty {

// How a cell looks once the graphics discs and the locale are applied.
struct Look {
    wchar_t glyph = L' ';
    int fg = 7;  // DOS colour 0-15
    int bg = 0;
    bool blink = false;
    char acs = 0;  // the line-drawing letter to draw instead of glyph, where the terminal has it
};

// The look of a cell; disc is the colour of the lit pixels under it on the
// graphics screen, or -1. A disc shows only in a blank cell. Outside UTF-8
// the lines and blocks also carry their line-drawing letter.
Look LookOf(const Cell& cell, int disc, bool graphics, bool utf8);

// The notice that the terminal of columns x lines is smaller than 80x25, in
// Finnish and then English, broken into lines at blanks to fit its width.
std::vector<std::wstring> TooSmallLines(int columns, int lines, bool utf8);

// The terminal colours of the palette as a printed screen shows them: a
// redefined colour is given back when the program ends, so the model's
// nearest standing colour stands for it.
std::array<TermColour, 16> PrintedColours(ColourModel model, const std::array<std::uint8_t, 16>& palette);
// The SGR parameters ("0;1;38;5;231;40") of a look in those colours.
std::string LookSgr(const Look& look, const std::array<TermColour, 16>& printMap, ColourModel model);

// The looks of the shown rows (80 a row) as text with SGR colours, one line
// a row, without the blank end of a row and the blank rows at the bottom.
// Colours are the ones the terminal shows without redefinition, since a
// redefined colour is given back when the program ends.
std::string LastScreenText(std::span<const Look> looks, ColourModel model,
                           const std::array<std::uint8_t, 16>& palette, bool utf8);

}  // namespace vorka::tty
