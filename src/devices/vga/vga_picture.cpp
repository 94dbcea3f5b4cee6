/*
 * Keeps a copy of the last frame and redraws into picture_ the cells that a new frame, a blink
 * change or a cursor move affects. Take, Blink and Reset decide what to compose; ComposeCell alone
 * writes pixels, and it marks its row, so the changed range grows until the caller has shown those
 * rows and calls ClearChanged. The glyphs must be filled in before the first Take, since changing
 * them composes nothing again.
 */
#include "devices/vga/vga_picture.hpp"

#include <algorithm>

#include "devices/vga/window_picture.hpp"

namespace vorka::window {

namespace {

constexpr int kCursorFirstLine = 14;

}  // namespace

bool VgaPicture::Take(const Frame& frame, bool blinkShown) {
    const int rows = std::clamp(frame.rows, 1, kGraphicsRows);
    const std::size_t count = std::min(frame.cells.size(), static_cast<std::size_t>(rows) * kColumns);
    const bool reshaped = !haveFrame_ || frame.modeChanged || rows != rows_ || frame.graphics != graphics_;
    const bool pixelsNew = frame.graphics && (frame.pixelsChanged || reshaped) && frame.pixels.size() == pixels_.size();
    const bool recoloured = frame.palette != palette_;
    // Kept so that the cell the cursor leaves can be composed again without it.
    const int oldRow = cursorRow_, oldCol = cursorCol_;

    haveFrame_ = true;
    graphics_ = frame.graphics;
    rows_ = rows;
    cursorRow_ = frame.cursorRow;
    cursorCol_ = frame.cursorCol;
    palette_ = frame.palette;
    if (pixelsNew) std::copy(frame.pixels.begin(), frame.pixels.end(), pixels_.begin());
    // Cells beyond the new frame's count become blank instead of keeping text from the old shape.
    if (reshaped) std::fill(cells_.begin(), cells_.end(), Cell{});

    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < count; ++i) {
        if (cells_[i] == frame.cells[i]) continue;
        cells_[i] = frame.cells[i];
        differing.push_back(i);
    }
    // Stays 0 in graphics mode, where cells do not blink; Blink and WaitMillis rely on that to
    // leave the blink alone.
    blinkingCells_ = 0;
    if (!graphics_)
        for (std::size_t i = 0; i < count; ++i) blinkingCells_ += cells_[i].fg >= 16;
    const bool phaseChanged = blinkShown != blinkShown_;
    blinkShown_ = blinkShown;

    if (reshaped || pixelsNew) {
        ComposeAll();
    } else {
        if (phaseChanged && blinkingCells_ > 0) ComposeBlinking();
        for (const std::size_t i : differing) ComposeCell(static_cast<int>(i / kColumns), static_cast<int>(i % kColumns));
        if (oldRow != cursorRow_ || oldCol != cursorCol_) {
            ComposeAt(oldRow, oldCol);
            ComposeAt(cursorRow_, cursorCol_);
        }
    }
    // picture_ holds colour indexes, so a new palette needs no composing; marking the first and
    // last rows stretches the range over those between.
    if (recoloured) MarkRow(0), MarkRow(rows_ - 1);  // every line in its new colours
    return reshaped;
}

bool VgaPicture::Blink(std::int64_t nowMicros) {
    // The phase may go stale here, as no cell depends on it; the next Take sets it again.
    if (blinkingCells_ == 0) return false;
    const bool shown = BlinkShown(nowMicros);
    if (shown == blinkShown_) return false;
    blinkShown_ = shown;
    ComposeBlinking();
    return true;
}

int VgaPicture::WaitMillis(std::int64_t nowMicros, std::int64_t deadlineMicros) const {
    std::int64_t until = deadlineMicros;
    if (blinkingCells_ > 0) {
        const std::int64_t blink = NextBlinkChange(nowMicros);
        until = until < 0 ? blink : std::min(until, blink);
    }
    // Rounding up keeps a wait from ending just before its moment and then repeating as waits of
    // 0: 1500 microseconds give (1500 + 999) / 1000 = 2.
    return until < 0 ? -1 : static_cast<int>((until - nowMicros + 999) / 1000);
}

void VgaPicture::Reset() {
    // Makes the next Take count as reshaped, so it composes the whole screen.
    haveFrame_ = false;
    std::fill(cells_.begin(), cells_.end(), Cell{});
    palette_ = kStandardPalette;
    graphics_ = false;
    rows_ = kTextRows;
    cursorRow_ = cursorCol_ = 0;
    blinkingCells_ = 0;
    ComposeAll();
}

std::array<std::uint32_t, 16> VgaPicture::Colours() const {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = EgaRgb(palette_[i] & 63);
    return colours;
}

void VgaPicture::ClearChanged() {
    // An empty range with its ends swapped past each other, so the first MarkRow sets both to its
    // own row.
    changedFirst_ = kGraphicsRows;
    changedLast_ = -1;
}

void VgaPicture::MarkRow(int r) {
    changedFirst_ = std::min(changedFirst_, r);
    changedLast_ = std::max(changedLast_, r);
}

void VgaPicture::ComposeCell(int r, int c) {
    const Cell& cell = cells_[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
    const Glyph& glyph = glyphs[cell.ch];
    const std::uint8_t bg = cell.bg & 7;
    std::uint8_t fg = cell.fg & 15;
    if (!graphics_ && cell.fg >= 16 && !blinkShown_) fg = bg;
    const bool cursor = !graphics_ && r == cursorRow_ && c == cursorCol_;
    for (int y = 0; y < kCellHeight; ++y) {
        // Index of the cell's first pixel on this line: row 2, column 3, y 5 gives (32 + 5) * 640
        // + 24 = 23704.
        const std::size_t line = static_cast<std::size_t>(r * kCellHeight + y) * kPixelWidth +
                                 static_cast<std::size_t>(c * kCellWidth);
        const bool cursorLine = cursor && y >= kCursorFirstLine;
        const std::uint8_t bits = cursorLine ? 0xFF : glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < kCellWidth; ++x) {
            std::uint8_t colour = bg;
            // The cursor takes the cell's own colour and not fg, which equals the background while
            // the blink is off.
            if (bits & (0x80 >> x))
                colour = cursorLine ? (cell.fg & 15) : fg;
            else if (graphics_ && bg == 0)
                colour = pixels_[line + static_cast<std::size_t>(x)] & 15;
            picture_[line + static_cast<std::size_t>(x)] = colour;
        }
    }
    MarkRow(r);
}

// The cursor's position comes unchecked from the frame, so one outside the shown rows or columns
// composes nothing.
void VgaPicture::ComposeAt(int r, int c) {
    if (r >= 0 && r < rows_ && c >= 0 && c < kColumns) ComposeCell(r, c);
}

void VgaPicture::ComposeAll() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < kColumns; ++c) ComposeCell(r, c);
}

void VgaPicture::ComposeBlinking() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < kColumns; ++c)
            if (cells_[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)].fg >= 16) ComposeCell(r, c);
}

}  // namespace vorka::window
