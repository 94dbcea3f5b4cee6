// The section renderer on arbitrary MAIN.DAT files: no crash, every cell a
// valid colour, the cursor on the screen, and no terminal control byte can
// come out of the glyph table.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz_support.hpp"
#include "devices/scripted/scripted_device.hpp"
#include "screen/console.hpp"
#include "base/cp437.hpp"
#include "screen/screen_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorka::fuzz::ScratchFolder scratch;
    // The first line of the input is the label asked for; the rest is the file.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    const std::string label = input.substr(0, std::min(newline, std::size_t{16}));
    const std::string file = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    std::ofstream(scratch.File("MAIN.DAT"), std::ios::binary | std::ios::trunc) << file;

    vorka::ScriptedDevice device;
    vorka::Console console(device);
    console.SetPlaces(scratch.Places());
    device.Type(" ");  // the save's key wait on a missing label
    try {
        vorka::ShowSection(console, label);
    } catch (const vorka::ProgramEnd&) {
    } catch (const vorka::ScriptExhausted&) {
    }
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const auto& cell = console.CellAt(r, c);
            if (cell.fg > 31 || cell.bg > 7) std::abort();
            const char32_t shown = vorka::kCp437ToUnicode[cell.ch];
            if (shown < 0x20 || (shown >= 0x7F && shown < 0xA0)) std::abort();
        }
    if (console.Row() < 1 || console.Row() > 25) std::abort();
    return 0;
}
