// The web device: the console's frame composed into the VGA picture (see
// vga_picture), its changed lines coloured into the RGBA the canvas takes;
// the page's keys, clock and sound behind a handful of calls into its script
// (web_device_library.js).
#include "devices/web/web_device.hpp"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/vga/vga_picture.hpp"
#include "devices/vga/window_picture.hpp"
#include "devices/lines/keyboard_reading.hpp"
#include "base/cp437.hpp"
#include "base/input_file.hpp"

extern "C" {
// The page's side; see web_device_library.js for each one's contract.
void vorka_page_show(const std::uint8_t* rgba, int firstLine, int lines, int height);
void vorka_page_text(const char* utf8, int length);
void vorka_page_say(const char* utf8, int length, int how);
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
int vorka_page_take_replay(char* path, int size);
void vorka_page_replay(int waits);
void vorka_page_replay_at(int wait, double clockMicros);
double vorka_page_replay_speed();  // negative: standing still
int vorka_page_replay_step();
}

namespace vorka {

namespace {
// What the page's key calls give besides a key: nothing (the time ran out),
// the game is to end (the page plays a recording instead), or a replay's
// control changed (the wait ends early, with nothing).
constexpr int kPageNoKey = -1;
constexpr int kPageEndsGame = -2;
constexpr int kPageWakes = -3;
}  // namespace

// Codes from kExtendedKey up carry a scan code and become two characters, NUL and the scan code:
// kExtendedKey + 0x48 gives NUL and 'H'. Lower codes are taken as characters. A code that stands
// for no key gives nothing, which callers treat as no input.
std::optional<std::string> KeyOfPageCode(int code) {
    if (code >= kExtendedKey) {
        const int scan = code - kExtendedKey;
        if (scan <= 0 || scan > 0x7F) return std::nullopt;
        return std::string{'\0', static_cast<char>(scan)};
    }
    if (code < 0) return std::nullopt;
    return KeyOfCharacter(static_cast<char32_t>(code));
}

void ShowPageFailure(const std::string& message) { vorka_page_fail(message.c_str()); }

namespace {

constexpr std::string_view kGlyphsMissing =
    "the VGA font of the page (VGA8X16.FNT) is missing or damaged. "
    "Sivun VGA-fontti (VGA8X16.FNT) puuttuu tai on vioittunut.";

// Read with the careful reader, as every file of the program is: one byte
// more than the glyphs take shows a file that is too long.
std::optional<std::array<window::Glyph, 256>> ReadGlyphs() {
    std::array<window::Glyph, 256> glyphs{};
    constexpr std::size_t kBytes = glyphs.size() * window::kCellHeight;
    std::vector<std::uint8_t> bytes(kBytes + 1);
    InputFile file{std::filesystem::path(kGlyphFile), Links::Follow, bytes.size()};
    const std::size_t got = file.IsOpen() ? file.Read(bytes) : 0;
    if (got != kBytes || file.ReadFailed()) return std::nullopt;
    for (std::size_t g = 0; g < glyphs.size(); ++g)
        for (std::size_t y = 0; y < window::kCellHeight; ++y)
            glyphs[g][y] = bytes[g * window::kCellHeight + y];
    return glyphs;
}

}  // namespace

struct WebDevice::Impl {
    Language language;  // the game's, which the reading speaks
    window::VgaPicture screen;
    // Built from language, which must therefore stay declared above it: members are initialised in
    // the order of declaration.
    std::unique_ptr<KeyboardReading> reading = std::make_unique<KeyboardReading>(false, language);
    // The changed lines of the picture in RGBA, for the canvas.
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(static_cast<std::size_t>(kPixelWidth) * kPixelHeight * 4);

    std::string failure;  // see Failure()

    explicit Impl(Language spoken) : language(spoken) {
        if (auto glyphs = ReadGlyphs())
            screen.glyphs = *glyphs;
        else
            failure = kGlyphsMissing;
    }

    // Colours the changed rows and hands them to the page.
    void Show() {
        if (!screen.Changed()) return;
        const int first = screen.ChangedFirst() * window::kCellHeight;
        // One past the last changed line, held to the rows now in use. If row 2 alone changed,
        // first is 32 and last is 48.
        const int last = std::min(screen.ChangedLast() + 1, screen.Rows()) * window::kCellHeight;
        const auto colours = screen.Colours();
        const std::vector<std::uint8_t>& picture = screen.Indexes();
        // i counts pixels from the top of the picture, so each pixel keeps its fixed place in
        // rgba, four bytes apart, whichever rows are being coloured.
        for (std::size_t i = static_cast<std::size_t>(first) * kPixelWidth; i < static_cast<std::size_t>(last) * kPixelWidth; ++i) {
            const std::uint32_t rgb = colours[picture[i]];
            std::uint8_t* out = &rgba[i * 4];
            out[0] = static_cast<std::uint8_t>(rgb >> 16);
            out[1] = static_cast<std::uint8_t>(rgb >> 8);
            out[2] = static_cast<std::uint8_t>(rgb);
            out[3] = 0xFF;
        }
        // The buffer is passed from its start, not from the first changed line; first tells the
        // page where to look.
        vorka_page_show(rgba.data(), first, last - first, screen.Height());
        // Cleared only after the page has the lines, so the next call sends just what changes from
        // here on.
        screen.ClearChanged();
    }

    // The page is called only if the phase really changed and blinking cells were composed again.
    void ServeBlink(std::int64_t now) {
        if (screen.Blink(now)) Show();
    }

    // The screen's rows as UTF-8 lines, for screenText() and screen readers.
    void SendText() const {
        std::string text;
        const int rows = screen.Rows();
        text.reserve(static_cast<std::size_t>(rows) * (kColumns + 1) * 2);
        // One buffer of code page 437 bytes, refilled for each row and converted as a whole; every
        // cell is overwritten, so nothing of the row before remains.
        std::string row(kColumns, ' ');
        for (int r = 0; r < rows; ++r) {
            // The line break goes between rows, so the text does not end with one.
            if (r > 0) text.push_back('\n');
            for (int c = 0; c < kColumns; ++c)
                row[static_cast<std::size_t>(c)] =
                    static_cast<char>(screen.Cells()[static_cast<std::size_t>(r) * kColumns + static_cast<std::size_t>(c)].ch);
            text += Cp437ToUtf8(row);
        }
        vorka_page_text(text.data(), static_cast<int>(text.size()));
    }

    void SendModel() const {
        static_assert(sizeof(Cell) == 3, "the page reads the cells as three bytes each");
        vorka_page_model(screen.Graphics() ? 1 : 0, screen.Rows(), screen.CursorRow(), screen.CursorCol(),
                         screen.Cells().data(), screen.Pixels().data(), screen.Palette().data());
    }

    // Hands the page what a screen reader says now: the player's own
    // answer, which the reader does not say again, or the words before a
    // wait for the player, which complete what the page hands the reader
    // in one piece.
    enum class Said { Running = 0, Answer = 1, BeforeWait = 2 };
    static void Say(const std::string& text, Said how = Said::Running) {
        if (!text.empty() || how == Said::BeforeWait)
            vorka_page_say(text.data(), static_cast<int>(text.size()), static_cast<int>(how));
    }

    // Gives nothing for a code that is no key; WaitForKey then goes on to the next code.
    std::optional<Input> Take(int code) {
        auto key = KeyOfPageCode(code);
        if (!key) return std::nullopt;
        return Input{Input::Kind::Key, std::move(*key), 0};
    }
};

WebDevice::WebDevice(Language language) : impl_(std::make_unique<Impl>(language)) {}

const std::string& WebDevice::Failure() const { return impl_->failure; }

WebDevice::~WebDevice() = default;

void WebDevice::Present(const Frame& frame) {
    Impl& d = *impl_;
    Impl::Say(d.reading->Present(frame, MonotonicMicros()));
    const bool reshaped = d.screen.Take(frame, window::BlinkShown(MonotonicMicros()));
    d.Show();
    if (reshaped || frame.cellsChanged) d.SendText();
    d.SendModel();
}

std::optional<Input> WebDevice::AwaitInput(std::int64_t timeoutMicros, WaitKind kind) {
    Impl& d = *impl_;
    const bool asked = kind == WaitKind::Key || kind == WaitKind::Line;
    Impl::Say(d.reading->Waiting(kind, MonotonicMicros()), asked ? Impl::Said::BeforeWait : Impl::Said::Running);
    auto input = WaitForKey(timeoutMicros);
    if (input) Impl::Say(d.reading->Typed(input->key), Impl::Said::Answer);
    return input;
}

std::optional<Input> WebDevice::WaitForKey(std::int64_t timeoutMicros) {
    Impl& d = *impl_;
    const Input ends{Input::Kind::Quit, {}, 0};
    for (;;) {
        const int code = vorka_page_poll_key();
        if (code == kPageEndsGame) return ends;
        if (code < 0) break;
        if (auto input = d.Take(code)) return input;
    }
    if (timeoutMicros == 0) return std::nullopt;
    const std::int64_t deadline = timeoutMicros < 0 ? -1 : MonotonicMicros() + timeoutMicros;
    for (;;) {
        const std::int64_t now = MonotonicMicros();
        d.ServeBlink(now);
        if (deadline >= 0 && now >= deadline) return std::nullopt;
        const int code = vorka_page_wait_key(d.screen.WaitMillis(now, deadline));
        if (code == kPageEndsGame) return ends;
        if (code == kPageWakes) return std::nullopt;
        if (code != kPageNoKey)
            if (auto input = d.Take(code)) return input;
    }
}

// emscripten_get_now counts milliseconds with a fraction, which the factor of 1000 turns into
// whole microseconds.
std::int64_t WebDevice::MonotonicMicros() { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

double WebDevice::SecondsSinceMidnight() { return vorka_page_seconds_since_midnight(); }

void WebDevice::StartTone(double hertz, int milliseconds) { vorka_page_tone(hertz, milliseconds); }

void WebDevice::Beep() {
    vorka_page_tone(kBeepHertz, kBeepMillis);
    Impl::Say(impl_->reading->Beep());
}

void WebDevice::AwaitNextGame(int status, const std::string& message) {
    Impl& d = *impl_;
    Impl::Say(d.reading->Finish(), Impl::Said::BeforeWait);
    vorka_page_end(status, message.c_str());
    for (;;) {  // the last screen stays, blinking and all
        const std::int64_t now = MonotonicMicros();
        d.ServeBlink(now);
        if (vorka_page_wait_again(d.screen.WaitMillis(now, -1))) break;
    }
    Begin(d.language);
}

void WebDevice::Begin(Language language) {
    Impl& d = *impl_;
    d.screen.Reset();
    d.reading = std::make_unique<KeyboardReading>(false, language);
    d.Show();
    d.SendText();
    d.SendModel();
    vorka_page_restart();
}

std::string WebDevice::TakeReplay() {
    char path[512];
    const int length = vorka_page_take_replay(path, static_cast<int>(sizeof path));
    if (length <= 0 || length >= static_cast<int>(sizeof path)) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

void WebDevice::ShowReplay(long waits) { vorka_page_replay(static_cast<int>(std::min<long>(waits, 0x7FFFFFFF))); }

void WebDevice::ShowReplayPlace(long wait, std::int64_t clock) {
    vorka_page_replay_at(static_cast<int>(std::min<long>(wait, 0x7FFFFFFF)), static_cast<double>(clock));
}

std::optional<double> WebDevice::ReplaySpeed() {
    const double speed = vorka_page_replay_speed();
    if (speed < 0) return std::nullopt;
    return speed;
}

bool WebDevice::TakeReplayStep() { return vorka_page_replay_step() != 0; }

}  // namespace vorka
