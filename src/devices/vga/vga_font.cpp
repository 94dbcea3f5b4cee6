// fonts-pc ships the VGA ROM font as a TrueType outline whose contours trace
// the ROM's pixels: one em is one 16-line character cell, 8 pixels wide.
// FreeType renders it monochrome at exactly that size, which gives the ROM
// bitmaps back. FreeType is forgiving with broken files (a cut glyph table
// just draws nothing), so the file is also checked for being whole and for
// being the 8x16 cell font it should be: one that is not is called damaged,
// never drawn blank.
#include "devices/vga/vga_font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/cp437.hpp"
#include "base/input_file.hpp"
#include "base/messages.hpp"
#include "base/phrase.hpp"

namespace vorka::window {

namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// Far above any VGA font (Px_IBM_VGA8.ttf is some tens of kilobytes).
constexpr std::size_t kFontByteLimit = std::size_t{4} << 20;

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Thrown inside the loader, turned into "damaged" with the file's name.
struct Damage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// FreeType's own words for its error codes, from its list of them.
struct ErrorText {
    int code;
    const char* text;
};
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
constexpr ErrorText kErrorTexts[] =
#include FT_ERRORS_H

std::string FreeTypeError(const char* what, FT_Error error) {
    for (const ErrorText& e : kErrorTexts)
        if (e.text && e.code == error) return std::string(what) + ": " + e.text;
    return std::string(what) + ": FreeType error " + std::to_string(error);
}

// A TrueType file carries its own check: its 32-bit words add up to this
// (the head table's checkSumAdjustment is set so that they do). FreeType
// does not look, and draws nothing where a table was cut short or garbled.
constexpr std::uint32_t kWholeFontSum = 0xB1B0AFBA;

bool IsWhole(const std::vector<FT_Byte>& bytes) {
    std::uint32_t sum = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) word = (word << 8) | (at + k < bytes.size() ? bytes[at + k] : 0);
        sum += word;
    }
    return sum == kWholeFontSum;
}

// Sets the size at which one em is one character cell, 16 lines tall.
// Returns the baseline's line in the cell, counted from the top.
int SetCellSize(FT_Face face) {
    if (!FT_IS_SCALABLE(face)) throw Damage("not an outline font");
    const int units = face->ascender - face->descender;
    if (units <= 0 || face->units_per_EM == 0) throw Damage("no line height");
    // Pixels per em so that ascender to descender is one cell.
    const FT_UInt ppem = static_cast<FT_UInt>(kCellHeight * face->units_per_EM / units);
    if (const FT_Error e = FT_Set_Pixel_Sizes(face, ppem, ppem)) throw Damage(FreeTypeError("size", e));
    if (ppem * static_cast<unsigned>(units) != kCellHeight * static_cast<unsigned>(face->units_per_EM) ||
        (face->size->metrics.max_advance >> 6) != kCellWidth)
        throw Damage("not an 8x16 character cell font");
    return static_cast<int>(face->size->metrics.ascender >> 6);
}

Glyph Draw(FT_Face face, char32_t cp, int baseline) {
    Glyph glyph{};
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0) return glyph;  // not in the font: blank, as the ROM's unused cells
    if (const FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME))
        throw Damage(FreeTypeError("glyph", e));
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.rows == 0 || bitmap.width == 0) return glyph;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) throw Damage("no monochrome glyph");
    for (unsigned r = 0; r < bitmap.rows; ++r) {
        const int row = baseline - slot->bitmap_top + static_cast<int>(r);
        if (row < 0 || row >= kCellHeight) continue;
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
        for (unsigned c = 0; c < bitmap.width; ++c) {
            const int col = slot->bitmap_left + static_cast<int>(c);
            if (col < 0 || col >= kCellWidth || !((line[c / 8] >> (7 - c % 8)) & 1)) continue;
            glyph[static_cast<std::size_t>(row)] |= static_cast<std::uint8_t>(0x80 >> col);
        }
    }
    return glyph;
}

}  // namespace

std::optional<std::string> FindVgaFont() {
    namespace fs = std::filesystem;
    std::vector<fs::path> places = {"/usr/share/fonts/pc", "/usr/share/fonts/truetype/pc"};
    for (const auto& place : places) {
        std::error_code ec;
        if (fs::is_regular_file(place / kFontFile, ec)) return (place / kFontFile).string();
    }
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) roots.push_back(fs::path(data) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        roots.push_back(fs::path(home) / ".local/share/fonts");
        roots.push_back(fs::path(home) / ".fonts");
    }
    for (const auto& root : roots) {
        std::error_code ec;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (it->path().filename() == kFontFile && it->is_regular_file(ec)) return it->path().string();
    }
    return std::nullopt;
}

VgaFont LoadVgaFont(const std::string& path) {
    // Through the careful opener like every file the game reads: only a
    // regular file (a pipe or a device could block for good), within a limit
    // far above any VGA font.
    InputFile file(path, Links::Follow, kFontByteLimit);
    const bool fits = file.IsOpen() && file.Size() <= kFontByteLimit;
    std::vector<FT_Byte> bytes(fits ? file.Size() : 0);
    if (!fits || file.Read(bytes) != bytes.size() || file.ReadFailed())
        throw PhraseError(Fill("fonttitiedostoa {1} ei voi lukea"_cl, {path}));
    FT_Library rawLibrary = nullptr;
    if (const FT_Error e = FT_Init_FreeType(&rawLibrary))
        throw std::runtime_error("FreeType ei käynnisty (" + FreeTypeError("cannot start FreeType", e) + ")");
    const Library library(rawLibrary);
    try {
        FT_Face rawFace = nullptr;
        if (const FT_Error e = FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &rawFace))
            throw Damage(FreeTypeError("open", e));
        const Face face(rawFace);
        if (!IsWhole(bytes)) throw Damage("its checksum is wrong: cut short or changed");
        if (const FT_Error e = FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE))
            throw Damage(FreeTypeError("no Unicode character map", e));
        const int baseline = SetCellSize(face.get());
        VgaFont vga;
        for (std::size_t b = 0; b < vga.glyphs.size(); ++b) vga.glyphs[b] = Draw(face.get(), kCp437ToUnicode[b], baseline);
        // The ROM font's full block fills its cell; a file cut short draws it blank.
        if (vga.glyphs[0xDB] != Glyph{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                      0xFF, 0xFF, 0xFF})
            throw Damage("its full block does not fill the cell");
        return vga;
    } catch (const Damage& e) {
        throw PhraseError(Fill("fonttitiedosto {1} on vioittunut"_cl, {path, e.what()}));
    }
}

}  // namespace vorka::window
