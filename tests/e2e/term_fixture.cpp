// The terminal tests' own little program: known glyphs in known colours on
// known cells, then every key it reads written out as hex bytes, so that a
// test driving a real terminal can see what arrived.
//
// Screen: row 1 a title, row 3 the glyphs (one blank between them), row 5
// "näppäin N: XX XX" for the N-th key, row 7 the process id.
// Keys: q ends normally (the last screen stays in the terminal), x aborts, s
// writes into the unmapped first page, p turns colour 1 to EGA red, then EGA
// green, then back to its own blue, g shows a graphics screen with three
// lamps, t goes back to the text screen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "devices/terminal/curses_device.hpp"
#include "devices/terminal/terminal_guard.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"

namespace vorka {
namespace {

constexpr int kEgaRed = 4;
constexpr int kEgaGreen = 2;

void DrawTextScreen(Console& console) {
    console.SetColour(7, 0);
    console.Clear();
    console.SetColour(3);
    console.Locate(1, 1);
    console.Write("Päätetesti"_cp);
    const struct {
        std::string text;
        int fg;
        int bg;
    } samples[] = {
        {"█"_cp, 4, 0},  {"▒"_cp, 1, 6}, {"ä"_cp, 14, 0}, {"ö"_cp, 9, 0},   {"å"_cp, 6, 0},
        {"═"_cp, 2, 0},  {"╗"_cp, 13, 0}, {"\x01", 12, 1}, {"B", 28, 0},
    };
    int column = 1;
    for (const auto& sample : samples) {
        console.SetColour(sample.fg, sample.bg);
        console.Locate(3, column);
        console.Write(sample.text);
        column += 2;
    }
    console.SetColour(7, 0);
    console.Locate(7, 1);
    console.Write("pid " + std::to_string(getpid()));
}

void DrawGraphicsScreen(Console& console) {
    console.GraphicsMode();
    console.SetColour(7);
    console.Clear();
    console.Locate(1, 32);
    console.Write("SecPad 110-A4");
    console.Locate(10, 1);
    console.Write("                     Error         Ready        Correct");
    const struct {
        int x;
        int colour;
    } lamps[] = {{188, 4}, {300, 14}, {412, 2}};
    for (const auto& lamp : lamps) {
        console.Circle(lamp.x, 175, 4, lamp.colour);
        console.FloodFill(lamp.x, 175, lamp.colour, lamp.colour);
    }
}

std::string Hex(const std::string& bytes) {
    std::string out;
    char buffer[4];
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, out.empty() ? "%02X" : " %02X", b);
        out += buffer;
    }
    return out;
}

int Run() {
    CursesDevice device(CursesOptions{.mute = true});
    Console console(device);
    DrawTextScreen(console);
    int keyRow = 5;
    int shade = 0;
    for (int n = 1;; ++n) {
        const std::string key = console.ReadKeys(1);
        if (key == "x") std::abort();
        if (key == "s") {
            volatile std::uintptr_t nowhere = 16;  // the unmapped first page, but not null
            *reinterpret_cast<volatile int*>(nowhere) = 1;
        }
        if (key == "p") {
            shade = (shade + 1) % 3;
            const int values[] = {kStandardPalette[1], kEgaRed, kEgaGreen};
            console.SetPalette(1, values[shade]);
        } else if (key == "g") {
            DrawGraphicsScreen(console);
            keyRow = 22;
        } else if (key == "t") {
            console.TextMode();
            DrawTextScreen(console);
            keyRow = 5;
        }
        console.SetColour(7, 0);
        console.Locate(keyRow, 1);
        std::string line = "näppäin "_cp + std::to_string(n) + ": " + Hex(key);
        line.resize(60, ' ');
        console.Write(line);
        if (key == "q") break;
    }
    console.Present();
    device.LeaveLastScreen();
    return 0;
}

}  // namespace
}  // namespace vorka

int main() {
    try {
        return vorka::Run();
    } catch (const vorka::ProgramEnd& end) {
        // As the game does: a quit signal ends the fixture as that signal.
        vorka::tty::EndAsQuitSignalAsked(end.status);
        return end.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorka_term_fixture: %s\n", e.what());
        return 70;
    }
}
