/*
 * Turns screen cells into text and colour codes by value alone, with no state kept between calls.
 * LookOf settles glyph and colours for one cell, and LastScreenText takes a grid of such looks,
 * maps the palette once through PrintedColours and asks LookSgr for the codes of each cell it
 * prints. TooSmallLines stands apart and shares only the locale choice: without UTF-8, both paths
 * fall back to ASCII glyphs.
 */
#include "devices/terminal/terminal_text.hpp"

#include <algorithm>
#include <string_view>

#include "devices/terminal/terminal_picture.hpp"
#include "base/cp437.hpp"

namespace vorka::tty {

namespace {

std::wstring WideOf(std::u32string_view text, bool utf8) {
    std::wstring out;
    for (char32_t ch : text) {
        if (utf8 || ch < 128) {
            out.push_back(static_cast<wchar_t>(ch));
        } else if (ch == U'×') {
            // Code page 437 has no multiplication sign, so this case keeps the size readable as
            // 80x25 instead of leaving it to the lookup below.
            out.push_back(L'x');
        } else {
            const auto byte = UnicodeToCp437(ch);
            out.push_back(byte ? static_cast<wchar_t>(AsciiGlyph(*byte)) : L'?');
        }
    }
    return out;
}

std::u32string Digits(int n) {
    std::u32string out;
    for (char c : std::to_string(n)) out.push_back(static_cast<char32_t>(c));
    return out;
}

bool IsBlank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

// Direct is tested first because its number is packed red, green and blue, not an index: 0xAA5500
// as text gives 38;2;170;85;0. Among indexed colours, 4 gives 34, 12 gives 94 (104 as background)
// and 40 gives 38;5;40.
std::string SgrColour(int colour, bool background, ColourModel model) {
    if (model == ColourModel::Direct)
        return (background ? "48;2;" : "38;2;") + std::to_string((colour >> 16) & 255) + ";" +
               std::to_string((colour >> 8) & 255) + ";" + std::to_string(colour & 255);
    if (colour < 8) return std::to_string((background ? 40 : 30) + colour);
    if (colour < 16) return std::to_string((background ? 100 : 90) + colour - 8);
    return (background ? "48;5;" : "38;5;") + std::to_string(colour);
}

}  // namespace

// The foreground carries blink above its four colour bits: 28 is colour 12, blinking. A disc
// replaces colour and blink but keeps the cell's background.
Look LookOf(const Cell& cell, int disc, bool graphics, bool utf8) {
    Look look;
    look.fg = cell.fg & 15;
    look.bg = cell.bg & 7;
    look.blink = cell.fg >= 16;
    if (graphics && IsBlank(cell.ch) && disc >= 0) {
        look.fg = disc;
        look.blink = false;
        look.glyph = utf8 ? L'\u25CF' : L'o';
        return look;
    }
    if (utf8) {
        look.glyph = static_cast<wchar_t>(kCp437ToUnicode[cell.ch]);
    } else {
        look.glyph = static_cast<wchar_t>(AsciiGlyph(cell.ch));
        look.acs = AcsLetter(cell.ch);
    }
    return look;
}

std::vector<std::wstring> TooSmallLines(int columns, int lines, bool utf8) {
    const std::u32string size = Digits(columns) + U"×" + Digits(lines);
    const std::u32string message = U"Pääte on liian pieni: tarvitaan vähintään 80×25 merkkiä (nyt " + size +
                                   U"). Suurenna ikkunaa. (The terminal is too small: the game needs at least "
                                   U"80×25 characters, now " + size + U". Make the window larger.)";
    const std::wstring text = WideOf(message, utf8);
    std::vector<std::wstring> result;
    // At least one column, so that every pass of the loop moves forward even when the reported
    // width is 0.
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = std::min(text.size(), at + width);
        if (end < text.size()) {
            // The search includes position end itself, so a word that just fills the width stays
            // whole. At width 10, "Pääte on liian" breaks at the blank at 8. A word wider than the
            // line has no blank after its start and is cut at the width.
            const std::size_t blank = text.rfind(L' ', end);
            if (blank != std::wstring::npos && blank > at) end = blank;
        }
        result.push_back(text.substr(at, end - at));
        at = end;
        while (at < text.size() && text[at] == L' ') ++at;
    }
    return result;
}

std::array<TermColour, 16> PrintedColours(ColourModel model, const std::array<std::uint8_t, 16>& palette) {
    const ColourModel printModel = model == ColourModel::Redefine ? ColourModel::Xterm256 : model;
    std::array<TermColour, 16> printMap{};
    for (int c = 0; c < 16; ++c)
        printMap[static_cast<std::size_t>(c)] = MapColour(c, palette[static_cast<std::size_t>(c)] & 63, printModel);
    return printMap;
}

// The leading 0 clears earlier attributes, so each string is complete on its own. With eight
// colours only the foreground's bold is used, since bold acts on the text: standard colours 12 on
// 1 give 0;1;31;44. printMap must come from the same model.
std::string LookSgr(const Look& look, const std::array<TermColour, 16>& printMap, ColourModel model) {
    const ColourModel printModel = model == ColourModel::Redefine ? ColourModel::Xterm256 : model;
    std::string sgr = "0";
    if (model != ColourModel::Mono) {
        const TermColour fg = printMap[static_cast<std::size_t>(look.fg)];
        const TermColour bg = printMap[static_cast<std::size_t>(look.bg)];
        if (fg.bold) sgr += ";1";
        sgr += ";" + SgrColour(fg.colour, false, printModel) + ";" +
               SgrColour(model == ColourModel::Eight ? bg.colour & 7 : bg.colour, true, printModel);
    } else {
        if (look.fg >= 8) sgr += ";1";
        if (look.bg != 0) sgr += ";7";
    }
    if (look.blink) sgr += ";5";
    return sgr;
}

std::string LastScreenText(std::span<const Look> looks, ColourModel model,
                           const std::array<std::uint8_t, 16>& palette, bool utf8) {
    const std::array<TermColour, 16> printMap = PrintedColours(model, palette);
    auto at = [&](int r, int c) -> const Look& {
        return looks[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
    };
    auto visible = [&](int r, int c) { return at(r, c).glyph != L' ' || at(r, c).bg != 0; };
    const int rows = static_cast<int>(looks.size() / kColumns);
    // Stays -1 when no cell is visible, and the result is then empty.
    int lastRow = -1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (visible(r, c)) lastRow = r;
    std::string out;
    for (int r = 0; r <= lastRow; ++r) {
        int end = kColumns;
        while (end > 0 && !visible(r, end - 1)) --end;
        // Empty at each row's start because the previous row ended with a reset; the first cell
        // therefore always writes its colours.
        std::string current;
        for (int c = 0; c < end; ++c) {
            const Look& look = at(r, c);
            const std::string sgr = LookSgr(look, printMap, model);
            if (sgr != current) {
                out += "\x1b[" + sgr + "m";
                current = sgr;
            }
            if (utf8)
                out += EncodeUtf8(static_cast<char32_t>(look.glyph));
            else
                out.push_back(static_cast<char>(look.glyph));
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace vorka::tty
