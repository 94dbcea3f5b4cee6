// The window as a player sees it, on a virtual X display: the game's own
// screens photographed from the window and compared pixel by pixel with the
// console's model (each cell's glyph in its colours through the palette, the
// graphics screen's pixels under blank cells, black around the picture),
// plus the keys, resizing, blinking and the cost of waiting. The photographs
// are kept in shots/ to be looked at.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "core/game_state.hpp"
#include "hub/lobby.hpp"
#include "hub/start_up.hpp"
#include "devices/window/sdl_device.hpp"
#include "png_file.hpp"
#include "school/bomb.hpp"
#include "school/keypad_lock.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "core/text_cipher.hpp"

namespace vorka::testing {
namespace {

// Runs game code against a real window and holds photographs of it to a second, independent
// drawing of the same screen. The game writes to a Console, which presents frames through a Camera
// to the SdlDevice; the Camera's hooks let a test photograph the window, type a key or quit while
// the game is inside a present or a wait. Photograph() pairs the window's image with the console's
// cells and pixels, and ShowsModel() redraws these through ModelColour() and compares. This
// pointer must be set before a test runs, since ModelColour() dereferences it unchecked.
const window::VgaFont* gFont = nullptr;  // loaded once by main

// The whole scale the fixture's window is opened at: each picture pixel is then a block of 2 x 2
// window pixels.
constexpr int kScale = 2;

// What the console's model says the window shows at one moment, with the
// window's photograph of that moment.
struct Shot {
    std::string name;
    Snapshot image;
    // Where the picture lies in the image, in window pixels.
    PictureRect picture;
    bool graphics = false;
    int rows = kTextRows;
    // Row by row, kColumns to a row, counted from 0, while the console counts rows and columns
    // from 1.
    std::vector<Cell> cells;
    // Filled on the graphics screen alone; in text mode it stays empty and must not be indexed.
    std::vector<std::uint8_t> pixels;
    std::array<std::uint8_t, 16> palette{};
    // Counted from 0, so that it can be passed to At().
    int cursorRow = 0;
    int cursorCol = 0;

    const Cell& At(int row, int col) const { return cells[static_cast<std::size_t>(row * kColumns + col)]; }
    std::string RowText(int row) const {
        std::string text;
        for (int c = 0; c < kColumns; ++c) text.push_back(static_cast<char>(At(row, c).ch));
        return text;
    }
    // The window pixel showing picture pixel (x, y).
    std::uint32_t Shown(int x, int y) const {
        // Gives the top left pixel of the block: with the picture at (60, 50) and scale 2, picture
        // pixel (3, 1) is window pixel (66, 52). At scale 0 each pixel would map to the picture's
        // corner, so callers need a whole scale.
        const int wx = picture.x + x * picture.scale, wy = picture.y + y * picture.scale;
        return image.rgb[static_cast<std::size_t>(wy) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(wx)];
    }
};

// The colour the model gives pixel (x, y) of the picture.
std::uint32_t ModelColour(const Shot& s, int x, int y) {
    const int row = y / 16, col = x / 8;
    const Cell& cell = s.At(row, col);
    const bool glyphBit = (*gFont).glyphs[cell.ch][static_cast<std::size_t>(y % 16)] & (0x80 >> (x % 8));
    // The cursor is the two lowest lines of its cell, 14 and 15, and exists in text mode alone.
    const bool cursor = !s.graphics && row == s.cursorRow && col == s.cursorCol && y % 16 >= 14;
    int index = cell.bg;
    // The order decides what covers what: glyph and cursor first, then graphics pixels, which show
    // through background 0, and the background last. Masking with 15 drops the blink bit, so the
    // model draws a blinking character as lit; a photograph from its dark phase would not match.
    if (glyphBit || cursor)
        index = cell.fg & 15;
    else if (s.graphics && cell.bg == 0)
        index = s.pixels[static_cast<std::size_t>(y) * kPixelWidth + static_cast<std::size_t>(x)] & 15;
    return window::EgaRgb(s.palette[static_cast<std::size_t>(index)]);
}

// Every window pixel against the model; black outside the picture.
::testing::AssertionResult ShowsModel(const Shot& s) {
    const PictureRect& p = s.picture;
    // At scale 0 the loops over a pixel's block would run no times and a wrong picture would go
    // uncounted.
    if (p.scale < 1) return ::testing::AssertionFailure() << s.name << ": the picture is not at a whole scale";
    if (p.width != kPixelWidth * p.scale || p.height != s.rows * 16 * p.scale)
        return ::testing::AssertionFailure() << s.name << ": the picture is " << p.width << "x" << p.height;
    long wrong = 0;
    std::set<std::pair<int, int>> wrongCells;
    for (int y = 0; y < s.rows * 16; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) {
            const std::uint32_t want = ModelColour(s, x, y);
            for (int sy = 0; sy < p.scale; ++sy)
                for (int sx = 0; sx < p.scale; ++sx) {
                    // Unlike Shown(), this visits the whole block, so a picture pixel drawn
                    // unevenly at scale 2 is caught as well.
                    const std::size_t at = static_cast<std::size_t>(p.y + y * p.scale + sy) * static_cast<std::size_t>(s.image.width) +
                                           static_cast<std::size_t>(p.x + x * p.scale + sx);
                    if (s.image.rgb[at] == want) continue;
                    ++wrong;
                    // The set keeps a cell once however many of its pixels are wrong, and sorts by
                    // row, then column. The numbers count from 1, as in the console's Locate().
                    wrongCells.emplace(y / 16 + 1, x / 8 + 1);
                }
        }
    }
    long border = 0;
    for (int y = 0; y < s.image.height; ++y)
        for (int x = 0; x < s.image.width; ++x) {
            // The right and bottom edges are exclusive: a picture at x = 60, 1280 wide, ends with
            // column 1339.
            const bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
            if (!inside && s.image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.image.width) + static_cast<std::size_t>(x)] != 0) ++border;
        }
    if (wrong == 0 && border == 0) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << s.name << ": " << wrong << " picture pixels differ from the model, " << border
        << " border pixels are not black; cells (row, column):";
    int listed = 0;
    for (const auto& [r, c] : wrongCells) {
        // Names the first eight cells, then stops, to keep the message short when a whole screen
        // is wrong.
        if (listed++ == 8) break;
        out << " (" << r << ", " << c << ")";
    }
    return ::testing::AssertionFailure() << out.str();
}

int DrawnCells(const Shot& s) {
    int n = 0;
    for (const Cell& c : s.cells) n += c.ch != ' ' && c.ch != 0;
    return n;
}

// Stands between the console and the window and lets the test act when the
// game presents a screen or waits.
class Camera : public Device {
public:
    // Keeps a reference, so the window has to outlive the camera.
    explicit Camera(SdlDevice& window) : window_(window) {}
    std::function<void()> afterPresent;
    std::function<std::optional<Input>(std::int64_t timeoutMicros)> onWait;  // for waits that may block
    // The palette of the last presented frame, or the standard one before the first.
    const std::array<std::uint8_t, 16>& Palette() const { return palette_; }

    // The order matters to the hook: the window has the frame before a photograph is taken, and
    // palette_ is up to date before the hook calls Palette().
    void Present(const Frame& frame) override {
        window_.Present(frame);
        palette_ = frame.palette;
        if (afterPresent) afterPresent();
    }
    std::optional<Input> AwaitInput(std::int64_t timeoutMicros, WaitKind kind) override {
        // A timeout of 0 is a mere look for input and goes straight to the window. For other waits
        // the hook replaces the window's wait, so a hook that wants time to pass must call
        // window.WaitInput() itself.
        if (timeoutMicros != 0 && onWait) return onWait(timeoutMicros);
        return window_.WaitInput(timeoutMicros, kind);
    }
    std::int64_t MonotonicMicros() override { return window_.MonotonicMicros(); }
    double SecondsSinceMidnight() override { return window_.SecondsSinceMidnight(); }
    void StartTone(double, int) override {}
    void Beep() override {}

private:
    SdlDevice& window_;
    std::array<std::uint8_t, 16> palette_ = kStandardPalette;
};

Input Quit() { return Input{Input::Kind::Quit, {}, 0}; }
Input Key(std::string key) { return Input{Input::Kind::Key, std::move(key), 0}; }

double CpuSeconds() {
    rusage use{};
    // Counts user and system time of the whole process, other threads included, so work that SDL
    // does in a thread of its own shows up too.
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

class WindowTest : public ::testing::Test {
protected:
    WindowTest() : previous_(std::filesystem::current_path()) {
        // The members are already built here. The old folder was stored first, so that the
        // destructor can go back to it.
        std::filesystem::current_path(VORKA_GAME_DIR);  // MAIN.DAT
        game.state = FreshState();
        window.WaitInput(100'000, WaitKind::Key);  // the display's first events: shown, exposed
    }
    ~WindowTest() override { std::filesystem::current_path(previous_); }

    // Call it from a hook or between waits: image and model belong together as long as nothing is
    // presented or waited for between the two.
    Shot Photograph(const std::string& name) {
        Shot s;
        s.name = name;
        // The image comes first and the model is read right after it, with no wait between that
        // could let a blink or a resize in.
        s.image = window.TakeSnapshot();
        s.picture = window.Picture();
        s.graphics = console.InGraphics();
        s.rows = console.Rows();
        for (int r = 1; r <= s.rows; ++r)
            for (int c = 1; c <= kColumns; ++c) s.cells.push_back(console.CellAt(r, c));
        if (s.graphics) s.pixels = console.Pixels().Data();
        // Taken from the camera, because this is the palette the window was last given.
        s.palette = camera.Palette();
        s.cursorRow = console.Row() - 1;
        s.cursorCol = console.Column() - 1;
        std::filesystem::create_directories(VORKA_SHOTS_DIR);
        const std::string path = std::string(VORKA_SHOTS_DIR) + "/" + name + ".png";
        // A failed write marks the test as failed but still returns the shot, so the comparisons
        // go on.
        EXPECT_TRUE(png::Write(path, s.image.width, s.image.height, s.image.rgb)) << path;
        return s;
    }

    // Resizes the window and lets it take in the news.
    void Resize(int width, int height) {
        // SDL only asks for the new size; the display may grant it later. The loop lets the window
        // handle its events and looks again, up to 40 times 25 ms, or one second. Input that
        // arrives meanwhile is dropped.
        SDL_SetWindowSize(SDL_GetWindowFromID(window.WindowId()), width, height);
        for (int i = 0; i < 40; ++i) {
            window.WaitInput(25'000, WaitKind::Key);
            const Snapshot probe = window.TakeSnapshot();
            if (probe.width == width && probe.height == height) return;
        }
        ADD_FAILURE() << "the window did not take the size " << width << "x" << height;
    }

    // A failed ASSERT leaves this function, not the test that called it.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window.WindowId();
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = sym;
        // The scancode is looked up in the current keyboard layout, to agree with the key symbol
        // as in a real key press.
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        event.key.keysym.mod = mod;
        Push(event);
    }

    std::filesystem::path previous_;
    // The order of these four is needed: each is built on the one before, and destruction in
    // reverse leaves no reference to something already gone.
    SdlDevice window{SdlOptions{kScale}};
    Camera camera{window};
    Console console{camera};
    Game game{console};
};

// --- the game's screens ---

TEST_F(WindowTest, TitleIsTheModelInTheVgaFont) {
    std::vector<Shot> shots;
    // The first wait that may block means the screen is finished. The Quit answer makes the game
    // throw ProgramEnd, which brings control back to the test.
    camera.onWait = [&](std::int64_t) -> std::optional<Input> {
        shots.push_back(Photograph("title"));
        return Quit();
    };
    EXPECT_THROW(TitleAndIntro(game), ProgramEnd);
    ASSERT_EQ(shots.size(), 1u);
    const Shot& s = shots[0];
    EXPECT_EQ(s.RowText(0).substr(0, 18), "The VORKA jengi of");
    EXPECT_GT(DrawnCells(s), 300) << "the logos are drawn";
    EXPECT_EQ(s.picture.scale, kScale);
    EXPECT_TRUE(ShowsModel(s));
}

TEST_F(WindowTest, LobbyShowsItsMenuAndTheCursorAtThePrompt) {
    std::vector<Shot> shots;
    camera.onWait = [&](std::int64_t) -> std::optional<Input> {
        shots.push_back(Photograph("lobby"));
        return Quit();
    };
    EXPECT_THROW(LobbyLoop(game), ProgramEnd);
    ASSERT_EQ(shots.size(), 1u);
    const Shot& s = shots[0];
    // The conversion to code page 437 makes each character one byte, so the length is also a
    // column: 20 here, where UTF-8 would need 21 bytes because of the ä.
    const std::string prompt = "Minne haluat mennä? "_cp;
    ASSERT_EQ(s.RowText(s.cursorRow).substr(0, prompt.size()), prompt);
    ASSERT_EQ(s.cursorCol, static_cast<int>(prompt.size()));
    // The cursor: the cell's bottom two lines lit in its colour, the line above them not.
    const Cell& under = s.At(s.cursorRow, s.cursorCol);
    // Any column of the cell would do for the cursor; this takes the fourth. For cursor column 20,
    // x is 163.
    const int x = s.cursorCol * 8 + 3, y = s.cursorRow * 16;
    EXPECT_EQ(s.Shown(x, y + 15), window::EgaRgb(s.palette[under.fg & 15]));
    EXPECT_EQ(s.Shown(x, y + 13), window::EgaRgb(s.palette[under.bg]));
    EXPECT_TRUE(ShowsModel(s));
}

TEST_F(WindowTest, KeypadLampsLightAtTheirPixels) {
    LoadKeypadLayout(game);
    // The state holds the code enciphered, while the keys typed below are plain. The ASSERT makes
    // sure that reading it back gives the plain code before the lock is run.
    const std::string code = MakeKeypadCode(game);
    std::string enciphered = code;
    TextCipher(enciphered, 1);
    SetKeypadCode(game.state, enciphered);
    ASSERT_EQ(KeypadCodeOf(game.state), code);

    std::vector<Shot> shots;
    std::size_t typed = 0;
    camera.onWait = [&](std::int64_t timeout) -> std::optional<Input> {
        // A wait without end is the pad asking for a key; the first one comes before anything is
        // typed, with the Ready lamp lit.
        if (timeout < 0) {  // the pad waits for a key
            if (typed == 0) shots.push_back(Photograph("keypad-ready"));
            // The index wraps round, so the code is typed again from its start if the pad goes on
            // asking.
            return Key(std::string(1, code[typed++ % code.size()]));
        }
        // The model tells when the lamp's centre has turned to colour 2, so no time has to be
        // guessed. The count of shots makes sure the Ready picture came first and that this one is
        // taken once.
        if (console.InGraphics() && console.Pixels().At(412, 175) == 2 && shots.size() == 1) {
            shots.push_back(Photograph("keypad-correct"));
            return Quit();
        }
        return window.WaitInput(timeout, WaitKind::Key);
    };
    EXPECT_THROW(KeypadLock(game), ProgramEnd);
    ASSERT_EQ(shots.size(), 2u);

    constexpr std::uint32_t kBlack = 0x000000, kYellow = 0xFFFF55, kGreen = 0x00AA00;
    const Shot& ready = shots[0];
    ASSERT_TRUE(ready.graphics);
    EXPECT_EQ(ready.rows, kGraphicsRows);
    EXPECT_EQ(ready.RowText(0).substr(31, 13), "SecPad 110-A4");
    EXPECT_EQ(ready.picture.height, kPixelHeight * kScale);
    // The Ready disc, radius 4 about (300, 175), and the dark lamps beside it.
    for (auto [x, y] : {std::pair{300, 175}, {296, 175}, {304, 175}, {300, 171}, {300, 179}})
        EXPECT_EQ(ready.Shown(x, y), kYellow) << x << "," << y;
    // The first four points lie 5 pixels from the centre, just outside the disc; the last two are
    // the centres of the other lamps.
    for (auto [x, y] : {std::pair{295, 175}, {305, 175}, {300, 170}, {300, 180}, {188, 175}, {412, 175}})
        EXPECT_EQ(ready.Shown(x, y), kBlack) << x << "," << y;
    EXPECT_TRUE(ShowsModel(ready));

    const Shot& correct = shots[1];
    for (auto [x, y] : {std::pair{412, 175}, {408, 175}, {416, 175}, {412, 171}, {412, 179}})
        EXPECT_EQ(correct.Shown(x, y), kGreen) << x << "," << y;
    EXPECT_EQ(correct.Shown(300, 175), kBlack) << "Ready has gone out";
    EXPECT_EQ(correct.Shown(188, 175), kBlack);
    EXPECT_TRUE(ShowsModel(correct));
}

TEST_F(WindowTest, EndingRunsTheBlueThroughThePalette) {
    // Two points of the run and the end of it, with what colour 1 must look like then.
    const std::vector<std::pair<int, std::uint32_t>> points = {{20, 0xAA5500}, {47, 0xFFAAFF}};
    std::size_t next = 0;
    std::vector<Shot> shots;
    camera.afterPresent = [&] {
        // Each point is photographed once, as next moves on with it. The points must stand in the
        // order in which the run reaches them, or a later one is missed. Value 20 is 0b010100:
        // primary red 0xAA and secondary green 0x55, thus 0xAA5500.
        if (next < points.size() && camera.Palette()[1] == points[next].first)
            shots.push_back(Photograph("ending-" + std::to_string(points[next++].first)));
    };
    camera.onWait = [&](std::int64_t timeout) -> std::optional<Input> {
        // Timed waits are the pauses of the run and pass for real; a wait without end means the
        // run is over.
        if (timeout > 0) return window.WaitInput(timeout, WaitKind::Key);
        shots.push_back(Photograph("ending-after"));
        return Quit();
    };
    EXPECT_THROW(Ending(game), ProgramEnd);
    ASSERT_EQ(shots.size(), 3u);

    const std::vector<std::uint32_t> looks = {points[0].second, points[1].second, 0x0000AA};
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const Shot& s = shots[i];
        EXPECT_TRUE(ShowsModel(s));
        // A lit pixel of the first blue character shows the colour of that moment.
        bool checked = false;
        for (int r = 0; r < s.rows && !checked; ++r)
            for (int c = 0; c < kColumns && !checked; ++c) {
                const Cell& cell = s.At(r, c);
                // Comparing the whole foreground with 1 leaves out blinking blue, which is 17.
                // Blanks have no lit pixel to look at.
                if (cell.fg != 1 || cell.ch == ' ') continue;
                for (int y = 0; y < 16 && !checked; ++y)
                    for (int x = 0; x < 8 && !checked; ++x)
                        if ((*gFont).glyphs[cell.ch][static_cast<std::size_t>(y)] & (0x80 >> x)) {
                            EXPECT_EQ(s.Shown(c * 8 + x, r * 16 + y), looks[i]) << s.name;
                            checked = true;
                        }
            }
        // Without this a screen with no blue character would pass with nothing compared.
        EXPECT_TRUE(checked) << s.name << ": nothing is drawn in colour 1";
    }
}

// --- keys ---

TEST_F(WindowTest, KeysArriveAsTheGameReadsThem) {
    // Arrow keys are two bytes, a zero and a code. The length is given because a plain literal
    // would end at the zero.
    const std::vector<std::pair<SDL_Keycode, std::string>> cases = {
        {SDLK_UP, std::string("\0H", 2)},    {SDLK_DOWN, std::string("\0P", 2)},
        {SDLK_LEFT, std::string("\0K", 2)},  {SDLK_RIGHT, std::string("\0M", 2)},
        {SDLK_BACKSPACE, "\b"},              {SDLK_RETURN, "\r"},
        {SDLK_KP_ENTER, "\r"},               {SDLK_ESCAPE, "\x1b"},
        {SDLK_TAB, "\t"},
    };
    for (const auto& [sym, key] : cases) {
        PushKey(sym);
        const auto input = window.WaitInput(1'000'000, WaitKind::Key);
        ASSERT_TRUE(input.has_value()) << SDL_GetKeyName(sym);
        EXPECT_EQ(input->kind, Input::Kind::Key);
        EXPECT_EQ(input->key, key) << SDL_GetKeyName(sym);
    }
    // A letter's key press is no key: its character comes as text.
    PushKey(SDLK_a);
    // Neither this key nor the letter before it may give input, so one wait covers both.
    PushKey(SDLK_F1);
    EXPECT_FALSE(window.WaitInput(100'000, WaitKind::Key).has_value());
}

TEST_F(WindowTest, TypedTextBecomesCodePage437) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window.WindowId();
    // Ten bytes of UTF-8 and the closing zero, which fit in the 32 bytes of SDL's text field.
    std::strcpy(event.text.text, "aäÅ€ö");
    Push(event);
    std::string keys;
    while (auto input = window.WaitInput(200'000, WaitKind::Key)) keys += input->key;
    EXPECT_EQ(keys, std::string("aäÅö"_cp));  // code page 437 has no €
}

TEST_F(WindowTest, ClosingTheWindowOrCtrlCEndsTheGame) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window.WindowId();
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    auto input = window.WaitInput(1'000'000, WaitKind::Key);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->kind, Input::Kind::Quit);
    EXPECT_EQ(input->status, 0);

    PushKey(SDLK_c, KMOD_LCTRL);
    input = window.WaitInput(1'000'000, WaitKind::Key);
    ASSERT_TRUE(input.has_value());
    EXPECT_EQ(input->kind, Input::Kind::Quit);
    // The shell's status for a program ended by Ctrl-C: 128 plus signal number 2.
    EXPECT_EQ(input->status, 130);
}

// --- the window around the picture ---

TEST_F(WindowTest, PictureKeepsWholeScalesAndItsShapeWhenResized) {
    console.SetColour(14, 1);
    console.Clear();
    console.Locate(12, 30);
    console.SetColour(15, 4);
    console.Write("VORKA ikkunassa");
    // Puts the cursor at the bottom left, away from the two corners whose colour is checked below.
    console.Locate(25, 1);
    console.Present();

    struct Case {
        int width, height;
        PictureRect want;
    };
    const std::vector<Case> cases = {
        {1000, 700, {180, 150, 640, 400, 1}},
        {1400, 900, {60, 50, 1280, 800, 2}},
        {2000, 1100, {360, 150, 1280, 800, 2}},  // too low for three
        {500, 330, {0, 9, 500, 312, 0}},         // smaller than the picture: shrunk, shape kept
    };
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        const Shot s = Photograph("resized-" + std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(s.picture.x, c.want.x) << c.width;
        EXPECT_EQ(s.picture.y, c.want.y) << c.width;
        EXPECT_EQ(s.picture.width, c.want.width) << c.width;
        EXPECT_EQ(s.picture.height, c.want.height) << c.width;
        EXPECT_EQ(s.picture.scale, c.want.scale) << c.width;
        // ShowsModel() fails on scale 0, so the shrunk picture is judged by its rectangle and
        // corners alone.
        if (c.want.scale >= 1) {
            EXPECT_TRUE(ShowsModel(s));
        }
        // The blue background reaches the picture's corners, black lies outside them.
        const auto at = [&](int x, int y) { return s.image.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.image.width) + static_cast<std::size_t>(x)]; };
        const PictureRect& p = s.picture;
        EXPECT_EQ(at(p.x + 1, p.y + 1), 0x0000AAu);
        EXPECT_EQ(at(p.x + p.width - 2, p.y + p.height - 2), 0x0000AAu);
        // At x = 0, as in the shrunk case, there is no column to the left to look at.
        if (p.x > 0) {
            EXPECT_EQ(at(p.x - 1, p.y + 1), 0u);
        }
        if (p.y > 0) {
            EXPECT_EQ(at(p.x + 1, p.y - 1), 0u);
        }
    }
}

// --- blinking and waiting ---

bool CellLit(const Snapshot& image, const PictureRect& p, int col) {
    // Looks at the top row of the picture, for pure white, which is colour 15 in the standard
    // palette.
    for (int y = 0; y < 16 * p.scale; ++y)
        for (int x = 0; x < 8 * p.scale; ++x)
            if (image.rgb[static_cast<std::size_t>(p.y + y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(p.x + col * 8 * p.scale + x)] == 0xFFFFFF)
                return true;
    return false;
}

TEST_F(WindowTest, BlinkingCharactersComeAndGoWhileOthersStay) {
    console.SetColour(31);  // blinking bright white
    console.Write("X");
    console.SetColour(15);
    console.Write("Y");
    console.Locate(10, 1);
    console.Present();
    std::set<bool> seen;
    // Twelve looks 100 ms apart cover 1.2 s. With a change every 267 ms neither phase can slip
    // between two looks.
    for (int i = 0; i < 12; ++i) {
        window.WaitInput(100'000, WaitKind::Key);
        const Snapshot image = window.TakeSnapshot();
        seen.insert(CellLit(image, window.Picture(), 0));
        EXPECT_TRUE(CellLit(image, window.Picture(), 1)) << "a steady character never goes";
    }
    EXPECT_EQ(seen.size(), 2u) << "the blinking X was seen both lit and dark";
}

TEST_F(WindowTest, WaitingDrawsNothingAndCostsNoCpu) {
    console.WriteLine("Paina nappia");
    console.Present();
    // Lets drawing that is still due happen now, so that it is not counted in the first
    // measurement.
    window.WaitInput(50'000, WaitKind::Key);

    // Returns the frames drawn and the CPU seconds used during a wait of the given length, as
    // differences between two readings, and checks that the wait was not cut short.
    auto measure = [&](int millis) {
        const std::uint64_t frames = window.FramesDrawn();
        const double cpu = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(window.WaitInput(std::int64_t{millis} * 1000, WaitKind::Key).has_value());
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, std::chrono::milliseconds(millis));
        return std::pair{window.FramesDrawn() - frames, CpuSeconds() - cpu};
    };
    const auto [stillFrames, stillCpu] = measure(1000);
    EXPECT_EQ(stillFrames, 0u) << "nothing on screen changes, nothing is drawn";
    EXPECT_LT(stillCpu, 0.05);

    console.SetColour(16 + 14);
    console.Write("*");
    console.Present();
    // 1100 / 267 is about 4.1 changes; the limits of 3 and 5 leave room for where in its phase the
    // wait begins.
    const auto [blinkFrames, blinkCpu] = measure(1100);
    EXPECT_GE(blinkFrames, 3u);  // 1.1 s at a change every 267 ms
    EXPECT_LE(blinkFrames, 5u);
    EXPECT_LT(blinkCpu, 0.2);
}

}  // namespace
}  // namespace vorka::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const auto path = vorka::window::FindVgaFont();
    if (!path) {
        std::printf("the VGA font %s (Debian's fonts-pc) is missing: the window tests are skipped\n",
                    std::string(vorka::window::kFontFile).c_str());
        // Leaves before a test can run, so gFont is not read while it is still null.
        return 77;
    }
    // Static, so the font that gFont points to lasts as long as the tests do.
    static const vorka::window::VgaFont font = vorka::window::LoadVgaFont(*path);
    vorka::testing::gFont = &font;
    return RUN_ALL_TESTS();
}
