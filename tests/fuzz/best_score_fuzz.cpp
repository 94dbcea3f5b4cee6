// TOPONE.DAT with arbitrary contents: reading it never crashes, the name is
// the first line's text from its first non-blank to a comma, within the
// line's read limit, and a file the game wrote reads back as written.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/file_places.hpp"
#include "fuzz_support.hpp"
#include "terminal/best_score.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorka::fuzz::ScratchFolder scratch;
    const std::filesystem::path file = scratch.File(vorka::kBestScoreFile);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const vorka::BestScore best = vorka::ReadBestScore(file);
    if (best.name.size() > vorka::kBestScoreLineBytes) std::abort();
    if (best.name.find(',') != std::string::npos || best.name.starts_with(' ')) std::abort();
    // A well-formed file of the same name and a score from the input.
    const std::int16_t score = size >= 2 ? static_cast<std::int16_t>(data[0] | (data[1] << 8)) : 0;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "ICE\r\n" << (score < 0 ? "" : " ") << score << " \r\n";
    }
    const vorka::BestScore again = vorka::ReadBestScore(file);
    if (again.name != "ICE" || again.score != score) std::abort();
    return 0;
}
