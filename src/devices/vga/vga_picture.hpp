// The VGA screen as a picture of colour indexes, composed from the console's
// frames the way the card drew it: 8x16 cells in the VGA font, colours 16-31
// blinking (their characters in the background colour while the blink is
// off), a steady underline cursor in text mode, and in graphics mode the
// 640x480 pixels showing through every blank pixel of a cell on background 0.
// The window and the web page both show this picture; it needs neither SDL
// nor a browser, only the glyphs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "screen/device.hpp"
#include "devices/vga/vga_font.hpp"

namespace vorka::window {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

class VgaPicture {
public:
    std::array<Glyph, 256> glyphs{};  // by code page 437 byte

    // Takes the console's frame and composes what it changed; blinkShown is
    // the blink's phase at this moment. True when the screen took a new shape
    // (the first frame, another mode or another number of rows).
    bool Take(const Frame& frame, bool blinkShown);
    // Follows the blink to its phase at nowMicros; true when blinking cells
    // were composed again.
    bool Blink(std::int64_t nowMicros);
    // How long a wait at nowMicros may sleep, in whole milliseconds rounded
    // up: until deadlineMicros (none when negative) or, while blinking cells
    // are shown, the next blink change, whichever comes first; -1 for no limit.
    int WaitMillis(std::int64_t nowMicros, std::int64_t deadlineMicros) const;
    // Back to an empty text screen in the standard palette, as before the
    // first frame, composed whole.
    void Reset();

    bool HaveFrame() const { return haveFrame_; }
    bool Graphics() const { return graphics_; }
    int Rows() const { return rows_; }
    int Height() const { return rows_ * kCellHeight; }  // in pixels
    int CursorRow() const { return cursorRow_; }
    int CursorCol() const { return cursorCol_; }
    int BlinkingCells() const { return blinkingCells_; }
    // What the console handed over last: rows * 80 cells (the rest blank),
    // the graphics pixels and the palette.
    const std::vector<Cell>& Cells() const { return cells_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    const std::array<std::uint8_t, 16>& Palette() const { return palette_; }
    // The picture, 640 colour indexes a line, Height() lines in use.
    const std::vector<std::uint8_t>& Indexes() const { return picture_; }
    // 0xRRGGBB of each colour index through the palette.
    std::array<std::uint32_t, 16> Colours() const;

    // The text rows whose lines changed since ClearChanged (a new palette
    // changes them all); first > last when none did.
    int ChangedFirst() const { return changedFirst_; }
    int ChangedLast() const { return changedLast_; }
    bool Changed() const { return changedFirst_ <= changedLast_; }
    void ClearChanged();

private:
    void ComposeCell(int r, int c);
    void ComposeAt(int r, int c);
    void ComposeAll();
    void ComposeBlinking();
    void MarkRow(int r);

    bool haveFrame_ = false;
    bool graphics_ = false;
    int rows_ = kTextRows;
    std::vector<Cell> cells_ = std::vector<Cell>(static_cast<std::size_t>(kGraphicsRows) * kColumns);
    std::vector<std::uint8_t> pixels_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    std::vector<std::uint8_t> picture_ = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    std::array<std::uint8_t, 16> palette_ = kStandardPalette;
    int cursorRow_ = 0;
    int cursorCol_ = 0;
    int blinkingCells_ = 0;
    bool blinkShown_ = true;
    int changedFirst_ = kGraphicsRows;
    int changedLast_ = -1;
};

}  // namespace vorka::window
