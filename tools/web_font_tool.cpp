// vorka-web-font: the window's VGA glyphs as a file for the web page.
//
//     vorka-web-font OUT      writes 256 glyphs of 16 rows, one byte a row
//                             (the leftmost pixel in the high bit), in code
//                             page 437 order: 4096 bytes
//
// The page draws with exactly the glyphs the window draws, taken from
// fonts-pc when the web version is built, so the browser needs no font file.
#include <cstdio>
#include <exception>
#include <fstream>

#include "devices/vga/vga_font.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: vorka-web-font OUT\n", stderr);
        return 2;
    }
    try {
        const auto path = vorka::window::FindVgaFont();
        if (!path) {
            std::fprintf(stderr, "vorka-web-font: the VGA font %s of Debian's fonts-pc is not installed\n",
                         std::string(vorka::window::kFontFile).c_str());
            return 1;
        }
        const vorka::window::VgaFont font = vorka::window::LoadVgaFont(*path);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        for (const auto& glyph : font.glyphs)
            out.write(reinterpret_cast<const char*>(glyph.data()), static_cast<std::streamsize>(glyph.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "vorka-web-font: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorka-web-font: %s\n", e.what());
        return 1;
    }
    return 0;
}
