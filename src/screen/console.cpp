/*
 * Keeps the screen as cells, pixels, palette and cursor in memory, and hands the device a frame
 * only when something differs from the last one. Text reaches the grid through Put, which uses the
 * current colours and leaves row changes to NewLine and ScrollWindow. Drawing, scrolling and mode
 * changes leave marks behind; Present gathers these with its own cell comparison, sends one frame
 * and resets them. The countdown timer is separate state that must be registered, then switched
 * on, and is emptied when taken.
 */
#include "screen/console.hpp"

#include <algorithm>
#include <cmath>

#include "screen/number_text.hpp"

namespace vorka {

// --- the countdown ---

void EventTimer::Register(std::int64_t intervalMicros, WaitingAction action) {
    interval_ = intervalMicros;
    action_ = std::move(action);
    // Registering stops a running count, so the new action needs a SwitchOn before it can come
    // due.
    running_ = false;
}

void EventTimer::SwitchOn(std::int64_t nowMicros) {
    if (running_ || !action_) return;
    running_ = true;
    deadline_ = nowMicros + interval_;
}

bool EventTimer::Due(std::int64_t nowMicros) const { return running_ && nowMicros >= deadline_; }

WaitingAction EventTimer::Take() {
    running_ = false;
    auto action = std::move(action_);
    // Moving empties the shared holder but leaves the plain function pointer set, so without this
    // reset the timer would still seem to have an action and SwitchOn would start it again.
    action_ = nullptr;
    return action;
}

// --- the model ---

Console::Console(Device& device)
    : device_(device),
      cells_(static_cast<std::size_t>(kTextRows) * kColumns),
      shown_(cells_) {}

Console::~Console() = default;

// Out-of-range positions read the nearest edge cell. Row 2, column 3 is index 1 * 80 + 2 = 82.
const Cell& Console::CellAt(int row, int column) const {
    row = std::clamp(row, 1, rows_);
    column = std::clamp(column, 1, kColumns);
    return cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
}

std::string Console::RowText(int row) const {
    std::string text;
    text.reserve(kColumns);
    for (int c = 1; c <= kColumns; ++c) text.push_back(static_cast<char>(CellAt(row, c).ch));
    return text;
}

// Blanks only the rows of the text window, in the current colours, but in graphics mode the whole
// pixel screen goes to the background colour.
void Console::Clear() {
    for (int r = windowTop_; r <= windowBottom_; ++r)
        for (int c = 0; c < kColumns; ++c)
            cells_[static_cast<std::size_t>(r - 1) * kColumns + c] =
                Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    if (graphics_) {
        pixels_.Clear(bg_);
        pixelsChanged_ = true;
    }
    row_ = windowTop_;
    col_ = 1;
    wrapped_ = false;
}

void Console::SetColour(int foreground) { fg_ = std::clamp(foreground, 0, 31); }

void Console::SetColour(int foreground, int background) {
    SetColour(foreground);
    bg_ = std::clamp(background, 0, 7);
}

void Console::Locate(int row, int column) {
    LocateRow(row);
    LocateColumn(column);
}

void Console::LocateRow(int row) {
    row_ = std::clamp(row, 1, rows_);
    wrapped_ = false;
}

void Console::LocateColumn(int column) {
    col_ = std::clamp(column, 1, kColumns);
    wrapped_ = false;
}

void Console::SetTextWindow(int firstRow, int lastRow) {
    firstRow = std::clamp(firstRow, 1, rows_);
    // The lower limit is the already clamped first row, so the window has at least one row: asking
    // for 10 to 3 gives 10 to 10.
    lastRow = std::clamp(lastRow, firstRow, rows_);
    windowTop_ = firstRow;
    windowBottom_ = lastRow;
    row_ = windowTop_;
    col_ = 1;
    wrapped_ = false;
}

void Console::ResetTextWindow() { SetTextWindow(1, rows_); }

void Console::ScrollWindow() {
    auto rowStart = [](int r) { return static_cast<std::ptrdiff_t>(r - 1) * kColumns; };
    // The copy runs upwards onto itself, which is allowed because the target starts before the
    // source. With a window of rows 5 to 10, rows 6 to 10 land on 5 to 9 and row 10 is then
    // blanked.
    std::copy(cells_.begin() + rowStart(windowTop_ + 1), cells_.begin() + rowStart(windowBottom_ + 1),
              cells_.begin() + rowStart(windowTop_));
    std::fill(cells_.begin() + rowStart(windowBottom_), cells_.begin() + rowStart(windowBottom_ + 1),
              Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    // A frame can describe the shift of one window only, so the count restarts at 1 for a new one.
    // The cells already hold the earlier shift.
    if (scrolled_ > 0 && (scrollTop_ != windowTop_ || scrollBottom_ != windowBottom_)) scrolled_ = 0;  // another window
    ++scrolled_;
    scrollTop_ = windowTop_;
    scrollBottom_ = windowBottom_;
}

// Moves to column 1 of the next row, scrolling the window at its bottom.
void Console::NewLine() {
    col_ = 1;
    if (row_ >= windowBottom_) {
        // Locate may have put the cursor below the window; it is then pulled back to the bottom
        // row without scrolling.
        if (row_ == windowBottom_) ScrollWindow();
        row_ = windowBottom_;
    } else {
        ++row_;
    }
}

void Console::Put(std::uint8_t ch) {
    cells_[static_cast<std::size_t>(row_ - 1) * kColumns + (col_ - 1)] =
        Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    if (col_ == kColumns) {
        NewLine();
        // Must follow NewLine and stay set until the next character, cursor move or line break, as
        // WriteLine reads it to skip its own break.
        wrapped_ = true;  // a line break right after this adds no empty row
    } else {
        ++col_;
        wrapped_ = false;
    }
}

void Console::Write(std::string_view text) {
    for (char c : text) Put(static_cast<std::uint8_t>(c));
}

void Console::WriteLine(std::string_view text) {
    Write(text);
    if (wrapped_)
        wrapped_ = false;
    else
        NewLine();
}

void Console::WriteNumber(double value, bool lineBreak) {
    Write(NumberText(value, true));
    if (lineBreak) WriteLine();
}

void Console::WriteNumber(int value, bool lineBreak) {
    Write(NumberText(value, false));
    if (lineBreak) WriteLine();
}

void Console::WriteFormatted(std::string_view picture, std::initializer_list<double> values,
                             bool lineBreak) {
    Write(FormatPicture(picture, std::vector<double>(values)));
    if (lineBreak) WriteLine();
}

// --- presenting ---

void Console::Present() {
    const std::size_t count = static_cast<std::size_t>(rows_) * kColumns;
    const auto end = cells_.begin() + static_cast<std::ptrdiff_t>(count);
    const bool cellsChanged = !std::equal(cells_.begin(), end, shown_.begin());
    if (cellsChanged) std::copy(cells_.begin(), end, shown_.begin());
    const bool cursorMoved = shownRow_ != row_ || shownCol_ != col_;
    // A changed palette alone is enough for a frame, which lets a colour run show while no cell
    // changes.
    if (!cellsChanged && !pixelsChanged_ && !modeChanged_ && !cursorMoved && shownPalette_ == palette_ &&
        scrolled_ == 0)
        return;
    Frame frame;
    frame.graphics = graphics_;
    frame.rows = rows_;
    // The spans point into the console's own buffers, and a mode switch reassigns the cells, so
    // they hold only for the duration of this frame.
    frame.cells = std::span<const Cell>(cells_.data(), count);
    frame.cellsChanged = cellsChanged;
    if (graphics_) frame.pixels = std::span<const std::uint8_t>(pixels_.Data());
    frame.pixelsChanged = pixelsChanged_;
    frame.modeChanged = modeChanged_;
    frame.palette = palette_;
    frame.cursorRow = row_ - 1;
    frame.cursorCol = col_ - 1;
    frame.scrolled = scrolled_;
    frame.scrollTop = scrollTop_ - 1;
    frame.scrollBottom = scrollBottom_ - 1;
    device_.Present(frame);
    scrolled_ = 0;
    pixelsChanged_ = false;
    modeChanged_ = false;
    shownPalette_ = palette_;
    shownRow_ = row_;
    shownCol_ = col_;
}

// --- graphics and palette ---

void Console::SwitchMode(bool graphics) {
    graphics_ = graphics;
    rows_ = graphics ? kGraphicsRows : kTextRows;
    const std::size_t count = static_cast<std::size_t>(rows_) * kColumns;
    cells_.assign(count, Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    // Has to keep the same length as the cells, since Present compares and copies that many
    // entries without checking the size of this copy.
    shown_.assign(count, Cell{});
    pixels_.Clear(0);
    pixelsChanged_ = true;
    modeChanged_ = true;
    windowTop_ = 1;
    windowBottom_ = rows_;
    row_ = 1;
    col_ = 1;
    wrapped_ = false;
}

void Console::GraphicsMode() { SwitchMode(true); }

void Console::TextMode() { SwitchMode(false); }

void Console::Circle(int x, int y, int radius, int colour) {
    pixels_.Circle(x, y, radius, colour);
    pixelsChanged_ = true;
}

void Console::FloodFill(int x, int y, int fill, int border) {
    pixels_.FloodFill(x, y, fill, border);
    pixelsChanged_ = true;
}

// An index outside 0 to 15 is ignored, while the value wraps to six bits, so 64 becomes 0. The
// change shows at the next Present.
void Console::SetPalette(int index, int egaValue) {
    if (index < 0 || index > 15) return;
    palette_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(egaValue & 63);
}

}  // namespace vorka
