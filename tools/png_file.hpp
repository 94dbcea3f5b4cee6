// PNG files of 0xRRGGBB pictures (the window tests' photographs) and of
// 0xAARRGGBB ones with transparency (the menu icons). 8 bits a channel (or
// a palette, where asked for and the picture has at most 256 colours), no
// filters, packed with zlib, no time stamp, so the same picture always makes
// the same bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vorka::png {

// The file's bytes for width x height pixels, row-major. Throws
// std::invalid_argument when the sizes do not match the pixels, and
// std::runtime_error when zlib cannot pack them.
std::string Encode(int width, int height, std::span<const std::uint32_t> rgb);

// Writes the picture to path; false when the sizes do not match or the file
// cannot be written.
bool Write(const std::string& path, int width, int height, std::span<const std::uint32_t> rgb);

// The same with an alpha channel: each pixel 0xAARRGGBB, 0 alpha transparent.
std::string EncodeRgba(int width, int height, std::span<const std::uint32_t> argb);
bool WriteRgba(const std::string& path, int width, int height, std::span<const std::uint32_t> argb);

// The same pixels in the fewest bytes: a picture of at most 256 colours
// (alpha included) with a palette of them, at the fewest bits a pixel they
// need, any other as RGBA. For the web page's icons, which every first
// visit downloads.
std::string EncodeFewest(int width, int height, std::span<const std::uint32_t> argb);
bool WriteFewest(const std::string& path, int width, int height, std::span<const std::uint32_t> argb);

}  // namespace vorka::png
