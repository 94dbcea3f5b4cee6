/*
 * Turns rows of packed 32-bit pixels into the bytes of a PNG file, either returned as a string or
 * written to disk. The public functions only pick a Kind; EncodeAny or WriteAny does the rest.
 * Pixels become raw scanlines, each led by a filter byte, either as palette indexes or as whole
 * channels. File then packs those scanlines with zlib and sets them between the header and end
 * chunks. No state is kept between calls, and the string being built is handed down by reference
 * for the helpers to append to.
 */
#include "png_file.hpp"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace vorka::png {

namespace {

// PNG stores its numbers with the high byte first, whatever the machine's own order: 300 (0x12C)
// is appended as 00 00 01 2C.
void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Appends one chunk: length, four-letter type, data, CRC. The length counts the data alone, while
// the CRC covers type and data, which is why the two are joined before crc32 runs. An empty chunk
// such as IEND still carries the CRC of its type.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    Put32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The sign tests come first, so the casts never see a negative number, and the product is taken in
// size_t, where a large picture does not overflow int.
bool Fits(int width, int height, std::span<const std::uint32_t> pixels) {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::string Pack(const std::string& raw) {
    // compressBound gives the worst case, so the buffer is large enough even for data that does
    // not shrink. compress2 then overwrites packedSize with the length used, and the resize cuts
    // off the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not pack the picture");
    packed.resize(packedSize);
    return packed;
}

// Kind is the last five bytes of IHDR, from the bit depth to the interlace flag. The chunks passed
// in must be complete already, with their own lengths and CRCs; they land ahead of IDAT, where PNG
// requires PLTE and tRNS to be.
std::string File(int width, int height, const std::string& kind, const std::string& chunksBeforeData,
                 const std::string& raw) {
    std::string header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header += kind;
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    png += chunksBeforeData;
    Chunk(png, "IDAT", Pack(raw));
    Chunk(png, "IEND", "");
    return png;
}

// A picture of at most 256 colours (alpha included) as a palette PNG, at
// the fewest bits a pixel that number allows: a few colours take a fraction
// of the bytes. The palette lists the colours as they first come, the
// partly or wholly transparent ones first, so that their alphas (tRNS) end
// where the opaque ones begin. Empty when the picture has more colours.
std::string EncodePalette(int width, int height, std::span<const std::uint32_t> argb) {
    std::vector<std::uint32_t> colours;
    for (const bool seeThrough : {true, false}) {
        for (const std::uint32_t c : argb) {
            if (((c >> 24) != 0xFF) != seeThrough) continue;
            // The whole 32-bit value is compared, so two fully transparent pixels with different
            // RGB take two palette entries.
            if (std::find(colours.begin(), colours.end(), c) != colours.end()) continue;
            // Reached only by a colour not yet listed, so exactly 256 colours still pass and the
            // 257th gives up.
            if (colours.size() == 256) return {};
            colours.push_back(c);
        }
    }
    // Doubling keeps to the depths a palette PNG may have, 1, 2, 4 and 8: five colours go from 1
    // to 2 to 4 bits, never 3.
    int bits = 1;
    while ((std::size_t{1} << bits) < colours.size()) bits *= 2;
    std::string palette, alphas;
    for (const std::uint32_t c : colours) {
        palette.push_back(static_cast<char>((c >> 16) & 0xFF));
        palette.push_back(static_cast<char>((c >> 8) & 0xFF));
        palette.push_back(static_cast<char>(c & 0xFF));
        if ((c >> 24) != 0xFF) alphas.push_back(static_cast<char>(c >> 24));
    }
    std::string raw;
    // Rounded up, since every row starts on a fresh byte: 3 pixels of 4 bits are 12 bits and take
    // 2 bytes.
    const std::size_t lineBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 7) / 8;
    raw.reserve(static_cast<std::size_t>(height) * (1 + lineBytes));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        std::string line(lineBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            const auto index = static_cast<unsigned>(std::find(colours.begin(), colours.end(), c) - colours.begin());
            const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bits);
            // The leftmost pixel goes into the highest bits. With 2 bits a pixel, x = 5 starts at
            // bit 10, so its index is shifted left by 8 - 2 - 2 = 4 within byte 1. The OR keeps
            // the neighbours already set in that byte.
            line[bit / 8] = static_cast<char>(static_cast<unsigned char>(line[bit / 8]) | (index << (8 - bits - bit % 8)));
        }
        raw += line;
    }
    std::string chunks;
    Chunk(chunks, "PLTE", palette);
    if (!alphas.empty()) Chunk(chunks, "tRNS", alphas);
    // bits a pixel, palette (3), deflate, standard filters, not interlaced.
    return File(width, height, std::string{static_cast<char>(bits), 3, 0, 0, 0}, chunks, raw);
}

enum class Kind { kRgb, kRgba, kFewest };

std::string EncodeAny(int width, int height, std::span<const std::uint32_t> pixels, Kind kind) {
    if (!Fits(width, height, pixels)) throw std::invalid_argument("a PNG needs width x height pixels");
    if (kind == Kind::kFewest) {
        // An empty string means too many colours, and the code below then writes RGBA, since alpha
        // is on for every kind but kRgb.
        std::string png = EncodePalette(width, height, pixels);
        if (!png.empty()) return png;
    }
    const bool alpha = kind != Kind::kRgb;
    const std::size_t channels = alpha ? 4 : 3;
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + channels * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            raw.push_back(static_cast<char>((c >> 16) & 0xFF));
            raw.push_back(static_cast<char>((c >> 8) & 0xFF));
            raw.push_back(static_cast<char>(c & 0xFF));
            if (alpha) raw.push_back(static_cast<char>((c >> 24) & 0xFF));
        }
    }
    // 8 bits, RGB (2) or RGBA (6), deflate, standard filters, not interlaced.
    return File(width, height, std::string(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5), "", raw);
}

bool WriteAny(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels, Kind kind) {
    // Tested here as well, so that a wrong size gives false instead of the exception EncodeAny
    // would throw.
    if (!Fits(width, height, pixels)) return false;
    // Encoded before the file is opened, so a throw from zlib comes before the old file is
    // truncated.
    const std::string png = EncodeAny(width, height, pixels, kind);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so the stream's state afterwards covers a failed
    // open, write or flush alike.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

std::string Encode(int width, int height, std::span<const std::uint32_t> rgb) {
    return EncodeAny(width, height, rgb, Kind::kRgb);
}

std::string EncodeRgba(int width, int height, std::span<const std::uint32_t> argb) {
    return EncodeAny(width, height, argb, Kind::kRgba);
}

std::string EncodeFewest(int width, int height, std::span<const std::uint32_t> argb) {
    return EncodeAny(width, height, argb, Kind::kFewest);
}

bool Write(const std::string& path, int width, int height, std::span<const std::uint32_t> rgb) {
    return WriteAny(path, width, height, rgb, Kind::kRgb);
}

bool WriteRgba(const std::string& path, int width, int height, std::span<const std::uint32_t> argb) {
    return WriteAny(path, width, height, argb, Kind::kRgba);
}

bool WriteFewest(const std::string& path, int width, int height, std::span<const std::uint32_t> argb) {
    return WriteAny(path, width, height, argb, Kind::kFewest);
}

}  // namespace vorka::png
