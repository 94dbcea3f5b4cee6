// A PNG of what the window showed, to look at after a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorka::testing {

// Writes 0xRRGGBB pixels, row-major, as an uncompressed PNG. Returns false
// when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgb);

}  // namespace vorka::testing
