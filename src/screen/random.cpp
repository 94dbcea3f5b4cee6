// A PCG32 generator (LCG step, xorshift-rotate output) whose 64-bit state is
// scattered from the seed by splitmix64, so seeds that differ by a fraction
// of a second still start far apart.
#include "screen/random.hpp"

#include <bit>
#include <cstring>

namespace vorka {

namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;

std::uint64_t SplitMix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

void Random::Seed(double seed) {
    // -0.0 and 0.0 are the same moment of the day; keep them one sequence.
    if (seed == 0.0) seed = 0.0;
    std::uint64_t bits = 0;  // the double's bytes (memcpy: the browser's library has no bit_cast)
    std::memcpy(&bits, &seed, sizeof bits);
    state_ = SplitMix64(bits);
}

float Random::Next() {
    if (!queued_.empty()) {
        const float draw = queued_.front();
        queued_.pop_front();
        return draw;
    }
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<int>(old >> 59);
    const std::uint32_t bits = std::rotr(xorShifted, rotation);
    // 24 bits fit a float's mantissa exactly, so the largest draw is
    // 1 - 2^-24 and never rounds up to 1.
    return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

}  // namespace vorka
