/*
 * Turns presented frames into the lines of a terminal recording. Present only copies the frame;
 * Emit later compares that copy with what the terminal was last sent and writes the difference as
 * one event. Emit runs at the start of a wait and in Finish, so frames presented between two waits
 * merge into one event, and a last frame with no wait after it needs Finish.
 */
#include "devices/terminal/asciicast_device.hpp"

#include <algorithm>
#include <cstdio>

#include "base/cp437.hpp"
#include "devices/terminal/terminal_picture.hpp"
#include "devices/terminal/terminal_text.hpp"

namespace vorka {

namespace {

// The colours of a terminal with 256 of them, as the terminal frontend
// draws there (without redefining any: a player of the file has its own).
constexpr tty::ColourModel kModel = tty::ColourModel::Xterm256;

// Whole-number arithmetic keeps every microsecond: 2000045 gives "2.000045". Expects a time of
// zero or more.
std::string Seconds(std::int64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(micros / 1'000'000),
                  static_cast<long long>(micros % 1'000'000));
    return text;
}

std::string MoveTo(int row, int col) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"; }

}  // namespace

std::string JsonString(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string json = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters below.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json.push_back('\\');
            json.push_back(c);
        } else if (b < 0x20 || b == 0x7f) {
            json += "\\u00";
            json.push_back(kDigits[b >> 4]);
            json.push_back(kDigits[b & 15]);
        } else {
            json.push_back(c);
        }
    }
    return json + "\"";
}

AsciicastDevice::AsciicastDevice(OutputFile& out) : out_(out) {
    out_.Write("{\"version\": 2, \"width\": " + std::to_string(kColumns) + ", \"height\": " + std::to_string(kTextRows) +
               ", \"title\": \"VORKA\", \"env\": {\"TERM\": \"xterm-256color\"}}\n");
}

void AsciicastDevice::Present(const Frame& frame) {
    if (frame.graphics && (!haveFrame_ || frame.pixelsChanged || frame.modeChanged || !graphics_))
        discs_ = tty::LitCells(frame.pixels);
    // With no discs, Emit's bounds check gives -1 for every cell.
    if (!frame.graphics) discs_.clear();
    haveFrame_ = true;
    graphics_ = frame.graphics;
    cells_.assign(frame.cells.begin(), frame.cells.end());
    palette_ = frame.palette;
    cursorRow_ = frame.cursorRow;
    cursorCol_ = frame.cursorCol;
}

// What changed since the last event, as the terminal would be sent it.
void AsciicastDevice::Emit() {
    if (!haveFrame_) return;
    std::string sent;
    if (shown_.empty()) {
        sent = "\x1b[0m\x1b[2J";
        shown_.assign(static_cast<std::size_t>(kTextRows) * kColumns, "0;37;40 ");
    }
    const auto map = tty::PrintedColours(kModel, palette_);
    std::string current;  // the SGR last sent in this event
    // Rows past the 25th are cut; rows the frame lacks are drawn with a default Look, which
    // replaces what stood there.
    const int rows = std::min(kTextRows, static_cast<int>(cells_.size()) / kColumns);
    for (int r = 0; r < kTextRows; ++r) {
        int next = -1;  // the column the terminal's cursor stands at after the last cell sent
        for (int c = 0; c < kColumns; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c);
            tty::Look look;
            if (r < rows) look = tty::LookOf(cells_[i], i < discs_.size() ? discs_[i] : -1, graphics_, true);
            const std::string sgr = tty::LookSgr(look, map, kModel);
            const std::string glyph = EncodeUtf8(static_cast<char32_t>(look.glyph));
            // Colours are part of the compared text, so a palette change that alters a cell's SGR
            // resends it though its character stayed.
            std::string cell = sgr + " " + glyph;
            if (cell == shown_[i]) continue;
            shown_[i] = std::move(cell);
            // Changed columns 5, 6 and 9 need moves before 5 and 9 only.
            if (next != c) sent += MoveTo(r, c);
            if (sgr != current) {
                sent += "\x1b[" + sgr + "m";
                current = sgr;
            }
            sent += glyph;
            next = c + 1;
        }
    }
    // The cursor as the terminal places it: on the text screen only.
    const bool visible = !graphics_;
    if (visible != cursorVisible_) {
        sent += visible ? "\x1b[?25h" : "\x1b[?25l";
        cursorVisible_ = visible;
    }
    const int row = std::clamp(cursorRow_, 0, kTextRows - 1);
    const int col = std::clamp(cursorCol_, 0, kColumns - 1);
    // Anything sent may have moved the cursor, so it is placed again even if its own position did
    // not change.
    if (visible && (!sent.empty() || row != shownCursorRow_ || col != shownCursorCol_)) {
        sent += MoveTo(row, col);
        shownCursorRow_ = row;
        shownCursorCol_ = col;
    }
    if (sent.empty()) return;
    out_.Write("[" + Seconds(now_) + ", \"o\", " + JsonString(sent) + "]\n");
    ++events_;
}

// The event goes out before the clock moves: a first wait of 55000 stamps it 0.000000, and the
// next one 0.055000. A negative timeout leaves the clock alone.
std::optional<Input> AsciicastDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind) {
    Emit();
    if (timeoutMicros > 0) now_ += timeoutMicros;
    return std::nullopt;
}

void AsciicastDevice::Finish() { Emit(); }

}  // namespace vorka
