#include "screen/console.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "screen/number_text.hpp"

namespace vorka {

namespace {

// The PC timer: 1193182 Hz divided by 65536.
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr std::size_t kMaxLineLength = 255;  // what a line read holds, as DOS did
constexpr int kBeepMillis = 150;

std::int64_t TickToMicros(std::int64_t tick) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(tick) * 1e6 / kTicksPerSecond));
}

std::int64_t MicrosToTick(std::int64_t micros) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(micros) * kTicksPerSecond / 1e6));
}

}  // namespace

// --- the countdown ---

void EventTimer::Register(std::int64_t intervalMicros, std::function<void()> action) {
    interval_ = intervalMicros;
    action_ = std::move(action);
    running_ = false;
}

void EventTimer::SwitchOn(std::int64_t nowMicros) {
    if (running_ || !action_) return;
    running_ = true;
    deadline_ = nowMicros + interval_;
}

bool EventTimer::Due(std::int64_t nowMicros) const { return running_ && nowMicros >= deadline_; }

std::function<void()> EventTimer::Take() {
    running_ = false;
    auto action = std::move(action_);
    action_ = nullptr;
    return action;
}

// --- the model ---

Console::Console(Device& device)
    : device_(device),
      cells_(static_cast<std::size_t>(kTextRows) * kColumns),
      shown_(cells_) {}

Console::~Console() = default;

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
    std::copy(cells_.begin() + rowStart(windowTop_ + 1), cells_.begin() + rowStart(windowBottom_ + 1),
              cells_.begin() + rowStart(windowTop_));
    std::fill(cells_.begin() + rowStart(windowBottom_), cells_.begin() + rowStart(windowBottom_ + 1),
              Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
}

// Moves to column 1 of the next row, scrolling the window at its bottom.
void Console::NewLine() {
    col_ = 1;
    if (row_ >= windowBottom_) {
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
    std::vector<CellRun> runs;
    const std::size_t count = static_cast<std::size_t>(rows_) * kColumns;
    for (std::size_t i = 0; i < count; ++i) {
        if (cells_[i] == shown_[i]) continue;
        const int row = static_cast<int>(i / kColumns);
        const int col = static_cast<int>(i % kColumns);
        if (!runs.empty() && runs.back().row == row &&
            runs.back().col + static_cast<int>(runs.back().text.size()) == col &&
            runs.back().fg == cells_[i].fg && runs.back().bg == cells_[i].bg) {
            runs.back().text.push_back(static_cast<char>(cells_[i].ch));
        } else {
            runs.push_back(CellRun{row, col, cells_[i].fg, cells_[i].bg,
                                   std::string(1, static_cast<char>(cells_[i].ch))});
        }
        shown_[i] = cells_[i];
    }
    const bool cursorMoved = shownRow_ != row_ || shownCol_ != col_;
    if (runs.empty() && !pixelsChanged_ && !modeChanged_ && !cursorMoved && shownPalette_ == palette_)
        return;
    Frame frame;
    frame.graphics = graphics_;
    frame.rows = rows_;
    frame.cells = std::span<const Cell>(cells_.data(), count);
    if (graphics_) frame.pixels = std::span<const std::uint8_t>(pixels_.Data());
    frame.pixelsChanged = pixelsChanged_;
    frame.modeChanged = modeChanged_;
    frame.palette = palette_;
    frame.cursorRow = row_ - 1;
    frame.cursorCol = col_ - 1;
    device_.Present(frame, runs);
    pixelsChanged_ = false;
    modeChanged_ = false;
    shownPalette_ = palette_;
    shownRow_ = row_;
    shownCol_ = col_;
}

// --- waiting ---

void Console::TakeInput(const Input& input) {
    if (input.kind == Input::Kind::Quit) {
        Present();
        throw ProgramEnd{input.status, {}};
    }
    keys_ += input.key;
}

void Console::ServeCountdown() {
    if (!countdown_.Due(device_.MonotonicMicros())) return;
    auto action = countdown_.Take();
    if (action) action();
}

bool Console::WaitFor(std::int64_t deadline, bool stopOnKey, bool serveCountdown) {
    Present();
    for (;;) {
        if (serveCountdown) ServeCountdown();
        if (stopOnKey && !keys_.empty()) return true;
        const std::int64_t now = device_.MonotonicMicros();
        if (deadline >= 0 && now >= deadline) return !keys_.empty();
        std::int64_t until = deadline;
        if (serveCountdown && countdown_.Running())
            until = until < 0 ? countdown_.Deadline() : std::min(until, countdown_.Deadline());
        const int timeoutMs =
            until < 0 ? -1 : static_cast<int>(std::max<std::int64_t>(0, (until - now + 999) / 1000));
        if (auto input = device_.WaitInput(timeoutMs)) TakeInput(*input);
        Present();  // a key may have been echoed by nobody, but the cursor or a resize may matter
    }
}

std::string Console::PollKey() {
    if (keys_.empty()) {
        Present();
        if (auto input = device_.WaitInput(0)) TakeInput(*input);
    }
    if (keys_.empty()) return {};
    const std::size_t n = (keys_[0] == '\0' && keys_.size() >= 2) ? 2 : 1;
    std::string key = keys_.substr(0, n);
    keys_.erase(0, n);
    return key;
}

std::string Console::ReadKeys(int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) {
        WaitFor(-1, true, true);
        keys += PollKey();
    }
    return keys;
}

void Console::WaitKey() {
    WaitFor(-1, true, true);
    PollKey();
}

void Console::Sleep(int seconds) {
    const std::int64_t deadline = device_.MonotonicMicros() + static_cast<std::int64_t>(seconds) * 1'000'000;
    WaitFor(deadline, true, true);
}

void Console::DelayTicks(std::uint16_t n) {
    if (n == 0) return;
    const std::int64_t start = MicrosToTick(device_.MonotonicMicros());
    WaitFor(TickToMicros(start + n), false, false);
}

void Console::DelaySeconds(std::uint16_t n) {
    if (n == 0) return;
    const std::uint32_t ticks = static_cast<std::uint32_t>(n) * 18u;
    const std::int64_t start = MicrosToTick(device_.MonotonicMicros());
    WaitFor(TickToMicros(start + ticks), false, false);
}

bool Console::Pause(long iterations, bool breakOnKey) {
    if (iterations <= 0) return breakOnKey && !keys_.empty();
    const std::int64_t micros = iterations * 1000 / kPauseIterationsPerMilli;
    return WaitFor(device_.MonotonicMicros() + micros, breakOnKey, false) && breakOnKey;
}

std::uint32_t Console::TickCount() {
    return static_cast<std::uint32_t>(std::floor(device_.SecondsSinceMidnight() * kTicksPerSecond));
}

float Console::TimeOfDay() { return static_cast<float>(device_.SecondsSinceMidnight()); }

void Console::Beep() {
    Present();
    device_.Beep();
    WaitFor(device_.MonotonicMicros() + kBeepMillis * 1000, false, false);
}

void Console::Tone(double hertz, double ticks) {
    const int millis = static_cast<int>(std::lround(ticks * 1000.0 / kTicksPerSecond));
    Present();
    device_.StartTone(hertz, millis);
    WaitFor(device_.MonotonicMicros() + static_cast<std::int64_t>(millis) * 1000, false, false);
}

void Console::PlayTune(std::string_view tune) {
    Present();
    for (const TuneStep& step : ParseTune(tune, tune_)) {
        const std::int64_t start = device_.MonotonicMicros();
        if (step.hertz > 0)
            device_.StartTone(step.hertz, static_cast<int>(std::lround(step.soundSeconds * 1000)));
        WaitFor(start + static_cast<std::int64_t>(std::llround(step.totalSeconds * 1e6)), false, false);
    }
}

bool Console::FileExists(std::string_view name) {
    if (name.empty()) return false;
    std::error_code ec;
    const std::filesystem::path path{std::string(name)};
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream file(path, std::ios::binary);
    return file.is_open();
}

void Console::EndProgram() {
    Present();
    throw ProgramEnd{0, {}};
}

void Console::StopProgram(std::string_view report) {
    WriteLine();
    WriteLine(report);
    Present();
    throw ProgramEnd{1, std::string(report)};
}

// --- the line reader ---

std::string Console::ReadTyped(std::string_view prompt, bool question) {
    Write(prompt);
    if (question) Write("? ");
    std::string typed;
    for (;;) {
        WaitFor(-1, true, false);
        const std::string key = PollKey();
        if (key == "\r" || key == "\n") break;
        if (key == "\b") {
            if (typed.empty()) continue;
            typed.pop_back();
            if (col_ > 1) {
                --col_;
            } else if (row_ > windowTop_) {
                --row_;
                col_ = kColumns;
            }
            cells_[static_cast<std::size_t>(row_ - 1) * kColumns + (col_ - 1)] =
                Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
            wrapped_ = false;
            continue;
        }
        if (key.size() != 1) continue;  // arrows and other keys without a character
        const auto ch = static_cast<unsigned char>(key[0]);
        if (ch < 32 || typed.size() >= kMaxLineLength) continue;
        typed.push_back(static_cast<char>(ch));
        Put(ch);
    }
    WriteLine();
    ServeCountdown();
    return typed;
}

std::string Console::ReadText(std::string_view prompt, bool question) {
    return std::string(TrimBlanks(ReadTyped(prompt, question)));
}

std::string Console::ReadFixed(std::string_view prompt, bool question, int width) {
    std::string text(TrimBlanks(ReadTyped(prompt, question)));
    text.resize(static_cast<std::size_t>(std::max(width, 0)), ' ');
    return text;
}

int Console::ReadInteger(std::string_view prompt, bool question) {
    for (;;) {
        const std::string typed = ReadTyped(prompt, question);
        if (TrimBlanks(typed).empty()) return 0;
        if (auto value = WholeNumber(typed)) {
            const double rounded = std::nearbyint(*value);  // to even, as the integer reads did
            if (rounded >= -32768.0 && rounded <= 32767.0) return static_cast<int>(rounded);
        }
        WriteLine("Redo from start");
    }
}

float Console::ReadSingle(std::string_view prompt, bool question) {
    for (;;) {
        const std::string typed = ReadTyped(prompt, question);
        if (TrimBlanks(typed).empty()) return 0.0f;
        if (auto value = WholeNumber(typed)) {
            const auto single = static_cast<float>(*value);
            if (std::isfinite(single)) return single;
        }
        WriteLine("Redo from start");
    }
}

std::string Console::ReadWholeLine(std::string_view prompt) { return ReadTyped(prompt, false); }

// --- graphics and palette ---

void Console::SwitchMode(bool graphics) {
    graphics_ = graphics;
    rows_ = graphics ? kGraphicsRows : kTextRows;
    const std::size_t count = static_cast<std::size_t>(rows_) * kColumns;
    cells_.assign(count, Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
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

void Console::SetPalette(int index, int egaValue) {
    if (index < 0 || index > 15) return;
    palette_[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(egaValue & 63);
}

}  // namespace vorka
