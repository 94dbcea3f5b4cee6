// The window's picture without a display: the font as the VGA ROM drew it,
// the EGA colours, where the picture sits in a window, and typed text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/window/sdl_device.hpp"

namespace vorka::window {
namespace {

// Holds tables of inputs and expected results against the functions that load the font, turn
// palette values into RGB, place the picture and translate typed text. Tests share one font, which
// Font() loads on its first call and keeps until the process ends. Font() dereferences the result
// of FindVgaFont() unchecked, so a test must skip itself on an empty result before calling it. The
// last test instead expects a window to fail to open, and changes the process's environment for
// that.
const VgaFont& Font() {
    static const VgaFont font = LoadVgaFont(*FindVgaFont());
    return font;
}

TEST(VgaFont, GlyphsAreTheRomBitmaps) {
    if (!FindVgaFont()) GTEST_SKIP() << "fonts-pc is not installed";
    struct Case {
        std::uint8_t byte;
        // One byte per line, top first, the highest bit at the left: the third line of 'A' is
        // 0x10, a single pixel in column 3, and the 0x38 below it covers columns 2 to 4.
        Glyph rows;
    };
    const std::vector<Case> cases = {
        {'A', {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00, 0x00}},
        {0x84, {0x00, 0x00, 0xCC, 0x00, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0x00, 0x00, 0x00, 0x00}},  // ä
        {0x01, {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00}},  // ☺, not a control code
        {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // █
        {0xDC, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},                      // ▄
        {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // ▌
        {0xB0, {0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44, 0x11, 0x44}},  // ░
        {' ', {}},
        {0x00, {}},
        {0xFF, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Font().glyphs[c.byte], c.rows) << "byte " << int(c.byte);
}

TEST(VgaFont, BrokenMissingOrWrongFileIsAClearError) {
    if (!FindVgaFont()) GTEST_SKIP() << "fonts-pc is not installed";
    const std::filesystem::path font = *FindVgaFont();
    std::ifstream whole(font, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    // Byte 30000 is changed below, so a shorter file has to stop the test before that index is
    // used.
    ASSERT_GT(bytes.size(), 30000u);
    std::string changed = bytes;
    changed[30000] = static_cast<char>(changed[30000] ^ 0x55);  // inside the glyph outlines
    const auto dir = std::filesystem::absolute(std::filesystem::temp_directory_path()) / ("vorka-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    struct Case {
        std::string name;
        std::string bytes;  // written to the file
        // Text that the error message must contain, besides the file's name.
        std::string said;
    };
    const std::vector<Case> cases = {
        {"cut-at-4000.ttf", bytes.substr(0, 4000), "damaged"},          // the tables point past the end
        {"one-byte-short.ttf", bytes.substr(0, bytes.size() - 1), "damaged"},  // FreeType alone draws this
        {"one-byte-changed.ttf", changed, "damaged"},
        {"empty.ttf", "", "damaged"},
        {"not-a-font.ttf", "Px_IBM_VGA8\n", "damaged"},
    };
    for (const Case& c : cases) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the loader opens the file.
        std::ofstream(dir / c.name, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        try {
            LoadVgaFont((dir / c.name).string());
            ADD_FAILURE() << c.name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << c.name << ": " << e.what();
        }
    }
    std::filesystem::remove_all(dir);
    // A font of the same family with another cell is no VGA font.
    const auto nine = font.parent_path() / "Px_IBM_VGA9.ttf";
    if (std::filesystem::exists(nine)) {
        EXPECT_THROW(LoadVgaFont(nine.string()), std::runtime_error);
    }
    // The second path exists but is a directory, which can't be read as a file; it has to end in
    // the same message as a path that is not there.
    for (const std::string missing : {"/nonexistent/Px_IBM_VGA8.ttf", "/"}) {
        try {
            LoadVgaFont(missing);
            ADD_FAILURE() << missing << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("(cannot read the font file " + missing + ")"), std::string::npos) << e.what();
        }
    }
}

TEST(EgaColours, StandardPaletteIsTheVgaSixteen) {
    const std::array<std::uint32_t, 16> vga = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (std::size_t i = 0; i < vga.size(); ++i) EXPECT_EQ(EgaRgb(kStandardPalette[i]), vga[i]) << "colour " << i;
    EXPECT_EQ(EgaRgb(0b001000), 0x000055u);  // the secondary blue alone
    // The low three bits add 0xAA to blue, green and red, the next three add 0x55 in the same
    // order. Here red is 0xAA + 0x55 = 0xFF, green 0xAA alone and blue 0xFF.
    EXPECT_EQ(EgaRgb(0b101111), 0xFFAAFFu);
}

TEST(Layout, PictureTakesTheLargestWholeScaleCentred) {
    struct Case {
        int windowWidth, windowHeight, pictureWidth, pictureHeight;
        PictureRect want;
    };
    // The expected scale is the smaller whole quotient: 1919 / 640 and 1080 / 480 both give 2, and
    // half of the 639 spare columns, rounded down, is x = 319. A quotient of 0 means shrunk to
    // fit: 400 wide gives 400 * 400 / 640 = 250 high, at y = (600 - 250) / 2 = 175.
    const std::vector<Case> cases = {
        {1280, 960, 640, 400, {0, 80, 1280, 800, 2}},
        {1280, 960, 640, 480, {0, 0, 1280, 960, 2}},
        {1919, 1080, 640, 480, {319, 60, 1280, 960, 2}},
        {640, 400, 640, 400, {0, 0, 640, 400, 1}},
        {320, 240, 640, 480, {0, 0, 320, 240, 0}},    // smaller: shrunk whole
        {400, 600, 640, 400, {0, 175, 400, 250, 0}},  // narrow: the width decides
        {0, 0, 640, 400, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PictureRect got = FitPicture(c.windowWidth, c.windowHeight, c.pictureWidth, c.pictureHeight);
        EXPECT_EQ(got.x, c.want.x) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(got.y, c.want.y) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(got.width, c.want.width) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(got.height, c.want.height) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(got.scale, c.want.scale) << c.windowWidth << "x" << c.windowHeight;
    }
}

TEST(TypedText, BecomesCodePage437KeysOrNothing) {
    struct Case {
        std::string utf8;
        // One string per key in typing order; a character without a key drops out and its
        // neighbours stay, like a and b around the tab.
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"k", {"k"}},
        {"äöå", {"\x84", "\x94", "\x86"}},
        {"ÄÖÅ", {"\x8E", "\x99", "\x8F"}},
        {"Ω½", {"\xEA", "\xAB"}},
        {"€", {}},          // no such character
        {"a\tb", {"a", "b"}},  // a control character is no typed text
        {"☺", {}},          // the glyph of a control byte is not typed either
        {"\xC3", {}},       // a broken sequence
    };
    for (const Case& c : cases) EXPECT_EQ(KeysOfText(c.utf8), c.keys) << c.utf8;
}

TEST(Window, WithoutADisplayIsAnErrorNotAGameNobodySees) {
    if (!FindVgaFont()) GTEST_SKIP() << "fonts-pc is not installed";
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a console display could be opened here";
    // With one of these set SDL could still find a display. They stay unset for the rest of the
    // process, so a test that needs them can't run after this one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    try {
        SdlDevice device;
        ADD_FAILURE() << "a window opened without a display";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no display"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace vorka::window
