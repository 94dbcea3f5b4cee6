#include "terminal/best_score.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "base/game_files.hpp"
#include "core/game_state.hpp"
#include "screen/number_text.hpp"

namespace vorka {

namespace {

constexpr std::string_view kNewName = "ICE";
constexpr std::int16_t kNewScore = 50;

}  // namespace

BestScore ReadBestScore(const std::filesystem::path& file) {
    BestScore best;
    // Lines of any length cost no more than their first kilobytes: a name
    // line of megabytes still leaves the score on the line after it.
    InputFile in(file, Links::Refuse);
    std::string line;
    if (!in.ReadLine(line, kBestScoreLineBytes)) return best;
    // The name as it stands, however long: the door game fits it to the
    // screen where it shows it.
    std::string name = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    best.name = name.substr(0, name.find(','));
    if (in.ReadLine(line, kBestScoreLineBytes)) {
        const double value = NumberValue(line);
        if (std::isfinite(value)) best.score = Saturate(std::lround(std::clamp(value, -32768.0, 32767.0)));
    }
    return best;
}

BestScore LoadBestScore(const std::filesystem::path& file) {
    if (ProbeRegular(file, Links::Refuse) == OpenFailure::Missing) WriteBestScore(file, kNewName, kNewScore);
    return ReadBestScore(file);
}

bool WriteBestScore(const std::filesystem::path& file, std::string_view name, std::int16_t score) {
    const std::string text = std::string(name) + "\r\n" + NumberText(score, false) + "\r\n";
    return ReplaceFile(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace vorka
