// The web device: the console's frame composed into a picture of colour
// indexes, coloured through the palette into the RGBA lines the canvas takes;
// the page's keys, clock and sound behind a handful of calls into its script
// (web_device_library.js).
#include "platform/web_device.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/window_picture.hpp"
#include "screen/cp437.hpp"

extern "C" {
// The page's side; see web_device_library.js for each one's contract.
void vorka_page_show(const std::uint8_t* rgba, int firstLine, int lines, int height);
void vorka_page_text(const char* utf8, int length);
void vorka_page_model(int graphics, int rows, int cursorRow, int cursorCol, const void* cells,
                      const std::uint8_t* pixels, const std::uint8_t* palette);
int vorka_page_poll_key();
int vorka_page_wait_key(int timeoutMs);  // suspends
double vorka_page_seconds_since_midnight();
void vorka_page_tone(double hertz, int milliseconds);
void vorka_page_end(int status, const char* message);
int vorka_page_wait_again(int timeoutMs);  // suspends
void vorka_page_restart();
void vorka_page_fail(const char* message);
}

namespace vorka {

// Codes from kExtendedKey up carry a scan code and become two characters, a zero byte and the scan
// code: kExtendedKey + 0x48 gives "\0H". Other codes are Unicode characters and become one CP437
// byte, so ä (0xE4) gives 0x84. An empty result means the key is to be ignored.
std::optional<std::string> KeyOfPageCode(int code) {
    if (code >= kExtendedKey) {
        const int scan = code - kExtendedKey;
        if (scan <= 0 || scan > 0x7F) return std::nullopt;
        return std::string{'\0', static_cast<char>(scan)};
    }
    if (code == '\r' || code == '\b' || code == '\t' || code == 0x1B) return std::string(1, static_cast<char>(code));
    if (code < 0x20 || code == 0x7F) return std::nullopt;
    const auto byte = UnicodeToCp437(static_cast<char32_t>(code));
    // CP437 also has pictures below 0x20. Letting them through would make a typed symbol look like
    // a control key.
    if (!byte || *byte < 0x20) return std::nullopt;
    return std::string(1, static_cast<char>(*byte));
}

void ShowPageFailure(const std::string& message) { vorka_page_fail(message.c_str()); }

namespace {

using Glyph = std::array<std::uint8_t, 16>;  // one byte a row, the leftmost pixel in the high bit

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kCursorFirstLine = 14;
constexpr int kBeepHertz = 800;   // the window's speaker beeps alike
constexpr int kBeepMillis = 150;

// Accepts exactly 256 glyphs of 16 bytes, 4096 in all, so the copying loop can't run past the
// data. Glyph 65 starts at byte 1040.
std::array<Glyph, 256> ReadGlyphs() {
    std::ifstream file{std::string(kGlyphFile), std::ios::binary};
    std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::array<Glyph, 256> glyphs{};
    if (!file.is_open() || bytes.size() != glyphs.size() * kCellHeight)
        throw std::runtime_error("the VGA font of the page (VGA8X16.FNT) is missing or damaged. "
                                 "Sivun VGA-fontti (VGA8X16.FNT) puuttuu tai on vioittunut.");
    for (std::size_t g = 0; g < glyphs.size(); ++g)
        for (std::size_t y = 0; y < kCellHeight; ++y)
            glyphs[g][y] = static_cast<std::uint8_t>(bytes[g * kCellHeight + y]);
    return glyphs;
}

}  // namespace

// Present stores the console's frame here, the Compose methods draw it into picture as colour
// indexes and mark the rows they touched, and Show turns those rows into RGBA and sends them.
// Blinking redraws from the stored cells, so it needs no new frame.
struct WebDevice::Impl {
    std::array<Glyph, 256> glyphs = ReadGlyphs();
    // While this is false, the next Present treats its frame as a new shape and draws everything.
    bool haveFrame = false;
    bool graphics = false;
    int rows = kTextRows;
    // What the page shows, as the console handed it over.
    std::vector<Cell> cells = std::vector<Cell>(static_cast<std::size_t>(kGraphicsRows) * kColumns);
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    std::array<std::uint8_t, 16> palette = kStandardPalette;
    int cursorRow = 0;
    int cursorCol = 0;
    // Zero in graphics mode, where nothing blinks. With no blinking cells the waits needn't wake
    // for the blink at all.
    int blinkingCells = 0;
    bool blinkShown = true;
    // The composed picture as colour indexes, and the same in RGBA for the canvas.
    std::vector<std::uint8_t> picture = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight);
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight * 4);
    std::array<std::uint32_t, 16> colours{};  // 0xRRGGBB through the palette
    // With nothing to show, the first row lies beyond the last, so the first MarkRow sets both
    // ends.
    int dirtyFirst = kGraphicsRows;  // the text rows to colour and show, first and last
    int dirtyLast = -1;

    Impl() { Recolour(); }

    int Height() const { return rows * kCellHeight; }

    // Must follow every change of palette. The picture holds indexes, so new colours need no
    // composing, just the rows marked and shown again.
    void Recolour() {
        for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = window::EgaRgb(palette[i] & 63);
    }

    void MarkRow(int r) {
        dirtyFirst = std::min(dirtyFirst, r);
        dirtyLast = std::max(dirtyLast, r);
    }

    // Draws one cell from the stored state and doesn't check its place; ComposeAt does that for
    // positions that may lie outside the screen.
    void ComposeCell(int r, int c) {
        const Cell& cell = cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)];
        const Glyph& glyph = glyphs[cell.ch];
        const std::uint8_t bg = cell.bg & 7;
        std::uint8_t fg = cell.fg & 15;
        // A foreground of 16 or more blinks in text mode. In the hidden phase the character is
        // drawn in the background colour and so disappears.
        if (!graphics && cell.fg >= 16 && !blinkShown) fg = bg;
        const bool cursor = !graphics && r == cursorRow && c == cursorCol;
        for (int y = 0; y < kCellHeight; ++y) {
            const std::size_t line = static_cast<std::size_t>(r * kCellHeight + y) * kPixelWidth +
                                     static_cast<std::size_t>(c * kCellWidth);
            const bool cursorLine = cursor && y >= kCursorFirstLine;
            const std::uint8_t bits = cursorLine ? 0xFF : glyph[static_cast<std::size_t>(y)];
            for (int x = 0; x < kCellWidth; ++x) {
                std::uint8_t colour = bg;
                // The cursor's lines take the cell's own colour instead of fg, so the cursor stays
                // visible while a blinking character under it is hidden.
                if (bits & (0x80 >> x))
                    colour = cursorLine ? (cell.fg & 15) : fg;
                else if (graphics && bg == 0)
                    colour = pixels[line + static_cast<std::size_t>(x)] & 15;
                picture[line + static_cast<std::size_t>(x)] = colour;
            }
        }
        MarkRow(r);
    }

    void ComposeAll() {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) ComposeCell(r, c);
    }

    void ComposeBlinking() {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c)
                if (cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)].fg >= 16) ComposeCell(r, c);
    }

    void ComposeAt(int r, int c) {
        if (r >= 0 && r < rows && c >= 0 && c < kColumns) ComposeCell(r, c);
    }

    // Colours the changed rows and hands them to the page.
    void Show() {
        // Nothing was marked since the last call, so the page isn't troubled.
        if (dirtyLast < dirtyFirst) return;
        const int first = dirtyFirst * kCellHeight;
        const int last = std::min(dirtyLast + 1, rows) * kCellHeight;
        for (std::size_t i = static_cast<std::size_t>(first) * kPixelWidth; i < static_cast<std::size_t>(last) * kPixelWidth; ++i) {
            const std::uint32_t rgb = colours[picture[i]];
            std::uint8_t* out = &rgba[i * 4];
            out[0] = static_cast<std::uint8_t>(rgb >> 16);
            out[1] = static_cast<std::uint8_t>(rgb >> 8);
            out[2] = static_cast<std::uint8_t>(rgb);
            out[3] = 0xFF;
        }
        // The whole buffer is passed along with the range, and lines outside the range keep what
        // they had from earlier calls.
        vorka_page_show(rgba.data(), first, last - first, Height());
        dirtyFirst = kGraphicsRows;
        dirtyLast = -1;
    }

    // Does something only when the phase has flipped since the last drawing, so the wait loops can
    // call it on every turn.
    void ServeBlink(std::int64_t now) {
        if (blinkingCells == 0) return;
        const bool shown = window::BlinkShown(now);
        if (shown == blinkShown) return;
        blinkShown = shown;
        ComposeBlinking();
        Show();
    }

    // The screen's rows as UTF-8 lines, for screenText() and screen readers.
    void SendText() const {
        std::string text;
        text.reserve(static_cast<std::size_t>(rows) * (kColumns + 1) * 2);
        for (int r = 0; r < rows; ++r) {
            if (r > 0) text.push_back('\n');
            for (int c = 0; c < kColumns; ++c) {
                const std::uint8_t ch = cells[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)].ch;
                // Byte 0 is an empty cell and goes out as a space, since a zero character would be
                // no use in text.
                const char32_t cp = ch == 0 ? U' ' : kCp437ToUnicode[ch];
                if (cp < 0x80) {
                    text.push_back(static_cast<char>(cp));
                } else if (cp < 0x800) {
                    text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
                    text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                } else {
                    text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
                    text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
                    text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
                }
            }
        }
        vorka_page_text(text.data(), static_cast<int>(text.size()));
    }

    // Passes pointers straight into the stored state, with the cells as plain bytes, hence the
    // check on their size.
    void SendModel() const {
        static_assert(sizeof(Cell) == 3, "the page reads the cells as three bytes each");
        vorka_page_model(graphics ? 1 : 0, rows, cursorRow, cursorCol, cells.data(), pixels.data(), palette.data());
    }

    // Wraps a page code as a key, or gives nothing for a code the game has no use for, which lets
    // callers go on waiting.
    std::optional<Input> Take(int code) {
        auto key = KeyOfPageCode(code);
        if (!key) return std::nullopt;
        return Input{Input::Kind::Key, std::move(*key), 0};
    }
};

WebDevice::WebDevice() : impl_(std::make_unique<Impl>()) {}

WebDevice::~WebDevice() = default;

// First works out what differs from the stored state, then stores the new frame, then draws as
// little as the differences allow. The comparisons must come before the assignments, which
// overwrite the values they look at.
void WebDevice::Present(const Frame& frame, std::span<const CellRun> changed) {
    Impl& d = *impl_;
    const int rows = std::clamp(frame.rows, 1, kGraphicsRows);
    // The smaller of what the frame brings and what the screen shows, so a short frame isn't read
    // past its end.
    const std::size_t count = std::min(frame.cells.size(), static_cast<std::size_t>(rows) * kColumns);
    const bool reshaped = !d.haveFrame || frame.modeChanged || rows != d.rows || frame.graphics != d.graphics;
    // A new shape takes the pixels even when they aren't flagged as changed. A pixel buffer of
    // another size is left uncopied.
    const bool pixelsNew = frame.graphics && (frame.pixelsChanged || reshaped) && frame.pixels.size() == d.pixels.size();
    const bool recoloured = frame.palette != d.palette;
    // Kept so that the cell the cursor leaves can be drawn again without it.
    const int oldRow = d.cursorRow, oldCol = d.cursorCol;

    d.haveFrame = true;
    d.graphics = frame.graphics;
    d.rows = rows;
    d.cursorRow = frame.cursorRow;
    d.cursorCol = frame.cursorCol;
    d.palette = frame.palette;
    if (pixelsNew) std::copy(frame.pixels.begin(), frame.pixels.end(), d.pixels.begin());
    // Blanks what an earlier shape left in cells the new frame may not cover.
    if (reshaped) std::fill(d.cells.begin(), d.cells.end(), Cell{});
    std::copy_n(frame.cells.begin(), count, d.cells.begin());
    d.blinkingCells = 0;
    if (!d.graphics)
        for (std::size_t i = 0; i < count; ++i) d.blinkingCells += d.cells[i].fg >= 16;
    const bool phase = window::BlinkShown(MonotonicMicros());
    const bool phaseChanged = phase != d.blinkShown;
    // Set before any drawing, so that all cells composed below share one phase.
    d.blinkShown = phase;

    if (recoloured) d.Recolour();
    if (reshaped || pixelsNew) {
        d.ComposeAll();
    } else {
        if (phaseChanged && d.blinkingCells > 0) d.ComposeBlinking();
        // Runs give just the place and length of a change; what is drawn comes from the cells
        // copied above.
        for (const CellRun& run : changed)
            for (int c = run.col; c < run.col + static_cast<int>(run.text.size()) && c < kColumns; ++c) d.ComposeAt(run.row, c);
        if (oldRow != d.cursorRow || oldCol != d.cursorCol) {
            d.ComposeAt(oldRow, oldCol);
            d.ComposeAt(d.cursorRow, d.cursorCol);
        }
    }
    if (recoloured) d.MarkRow(0), d.MarkRow(rows - 1);  // every line in its new colours
    d.Show();
    // The text goes out when characters may have changed, the model after every frame, because the
    // cursor, pixels or palette can change without any run.
    if (reshaped || !changed.empty()) d.SendText();
    d.SendModel();
}

// Takes keys already waiting first, so a timeout of 0 polls without suspending. Then it sleeps
// until a key, the next blink change or the deadline, whichever is first. A negative timeout sets
// no deadline.
std::optional<Input> WebDevice::WaitInput(int timeoutMs) {
    Impl& d = *impl_;
    for (int code; (code = vorka_page_poll_key()) >= 0;)
        if (auto input = d.Take(code)) return input;
    if (timeoutMs == 0) return std::nullopt;
    const std::int64_t deadline = timeoutMs < 0 ? -1 : MonotonicMicros() + static_cast<std::int64_t>(timeoutMs) * 1000;
    for (;;) {
        const std::int64_t now = MonotonicMicros();
        d.ServeBlink(now);
        if (deadline >= 0 && now >= deadline) return std::nullopt;
        std::int64_t until = deadline;
        if (d.blinkingCells > 0) {
            const std::int64_t blink = window::NextBlinkChange(now);
            until = until < 0 ? blink : std::min(until, blink);
        }
        // Rounds up to whole milliseconds: with 1 microsecond left it waits 1 ms. Rounding down
        // would give 0 and make the loop spin until the moment came.
        const int waitMs = until < 0 ? -1 : static_cast<int>((until - now + 999) / 1000);
        const int code = vorka_page_wait_key(waitMs);
        // A timeout or an unusable key goes round again. The deadline was fixed at the start, so
        // such keys don't lengthen the wait.
        if (code >= 0)
            if (auto input = d.Take(code)) return input;
    }
}

// The browser's clock counts milliseconds with a fraction, so it is scaled before the fraction is
// cut off.
std::int64_t WebDevice::MonotonicMicros() { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

double WebDevice::SecondsSinceMidnight() { return vorka_page_seconds_since_midnight(); }

void WebDevice::StartTone(double hertz, int milliseconds) { vorka_page_tone(hertz, milliseconds); }

void WebDevice::Beep() { vorka_page_tone(kBeepHertz, kBeepMillis); }

// Reports the end of the game, keeps the last screen alive until the page asks for another, then
// puts the device back to an empty text screen.
void WebDevice::AwaitNextGame(int status, const std::string& message) {
    Impl& d = *impl_;
    vorka_page_end(status, message.c_str());
    for (;;) {  // the last screen stays, blinking and all
        const std::int64_t now = MonotonicMicros();
        d.ServeBlink(now);
        const int waitMs = d.blinkingCells > 0 ? static_cast<int>((window::NextBlinkChange(now) - now + 999) / 1000) : -1;
        // A non-zero answer starts the next game; zero means that the wait ran out, and the loop
        // serves the blink.
        if (vorka_page_wait_again(waitMs)) break;
    }
    // Makes the next game's first Present draw everything, whatever its change flags say.
    d.haveFrame = false;
    std::fill(d.cells.begin(), d.cells.end(), Cell{});
    d.palette = kStandardPalette;
    d.Recolour();
    d.graphics = false;
    d.rows = kTextRows;
    d.cursorRow = d.cursorCol = 0;
    d.blinkingCells = 0;
    // Composed after the whole state is reset, so the page gets a picture, text and model that
    // agree before it is told to restart.
    d.ComposeAll();
    d.Show();
    d.SendText();
    d.SendModel();
    vorka_page_restart();
}

}  // namespace vorka
