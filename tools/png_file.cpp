/*
 * Turns packed 32-bit pixels into the bytes of a PNG and, on request, writes them to a file. The
 * four public functions differ only in the alpha flag they pass on. EncodeAny builds the raw rows,
 * has zlib pack them and lets Chunk wrap each part. A size mismatch throws from the encoders but
 * makes the writers return false; a zlib failure throws from both.
 */
#include "png_file.hpp"

#include <zlib.h>

#include <fstream>
#include <stdexcept>

namespace vorka::png {

namespace {

// PNG stores its numbers high byte first, so 320 (0x140) goes out as 00 00 01 40 on any machine.
void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers type and data together. The type
// must have four characters, since exactly four are read.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    Put32(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

// The signs are tested first, because a negative size cast to size_t would become a huge number.
bool Fits(int width, int height, std::span<const std::uint32_t> pixels) {
    return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::string EncodeAny(int width, int height, std::span<const std::uint32_t> pixels, bool alpha) {
    if (!Fits(width, height, pixels)) throw std::invalid_argument("a PNG needs width x height pixels");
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
            // Alpha is the top byte of the pixel but the last in the file: 0x80FF0000 becomes FF
            // 00 00 80.
            if (alpha) raw.push_back(static_cast<char>((c >> 24) & 0xFF));
        }
    }
    // packedSize goes into compress2 as the room available and comes back as the bytes used.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not pack the picture");
    packed.resize(packedSize);

    // The explicit length 5 below keeps the zero bytes, at which a plain C string would end.
    std::string header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // 8 bits, RGB (2) or RGBA (6), deflate, standard filters, not interlaced.
    header += std::string(alpha ? "\x08\x06\x00\x00\x00" : "\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    return png;
}

bool WriteAny(const std::string& path, int width, int height, std::span<const std::uint32_t> pixels, bool alpha) {
    // Tested here as well, so that a mismatch returns false before EncodeAny can throw. Encoding
    // comes before opening, so a throw leaves an existing file as it was.
    if (!Fits(width, height, pixels)) return false;
    const std::string png = EncodeAny(width, height, pixels, alpha);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes the last bytes, so a late write error still shows in the stream's state. A
    // failed open shows there too.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace

std::string Encode(int width, int height, std::span<const std::uint32_t> rgb) {
    return EncodeAny(width, height, rgb, false);
}

std::string EncodeRgba(int width, int height, std::span<const std::uint32_t> argb) {
    return EncodeAny(width, height, argb, true);
}

bool Write(const std::string& path, int width, int height, std::span<const std::uint32_t> rgb) {
    return WriteAny(path, width, height, rgb, false);
}

bool WriteRgba(const std::string& path, int width, int height, std::span<const std::uint32_t> argb) {
    return WriteAny(path, width, height, argb, true);
}

}  // namespace vorka::png
