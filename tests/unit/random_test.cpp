/*
 * Checks the random generator behind the game: a seed fixes the whole sequence, close seeds give
 * different ones, and draws spread evenly from 0 up to but not including 1. Values can also be
 * queued, and Next hands these out before it goes on with the seeded sequence. Most tests draw
 * whole runs through two small helpers and compare them as vectors.
 */
#include "screen/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace vorka {
namespace {

std::vector<float> Draws(Random& random, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Next());
    return out;
}

// Uses a new generator each time, so no earlier draws or queued values can affect the result.
std::vector<float> SeededDraws(double seed, int count) {
    Random random;
    random.Seed(seed);
    return Draws(random, count);
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    for (const double seed : {0.0, 1.0, 43200.5, 86399.99}) {
        EXPECT_EQ(SeededDraws(seed, 50), SeededDraws(seed, 50)) << seed;
    }
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    Random random;
    random.Seed(3600.25);
    const auto first = Draws(random, 20);
    // Moves the generator on, so that the second seeding starts from another state than the first.
    Draws(random, 7);
    random.Seed(3600.25);
    EXPECT_EQ(Draws(random, 20), first);
}

TEST(RandomTest, SeedsAFractionOfASecondApartDiffer) {
    // The game seeds with the time of day; two visits in the same second
    // must not replay the same numbers.
    const auto a = SeededDraws(43200.0, 20);
    // Later than a by 7/128 of a second, about 55 milliseconds.
    const auto b = SeededDraws(43200.0546875, 20);
    const auto c = SeededDraws(43201.0, 20);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
}

TEST(RandomTest, DrawsAreUniformInZeroToOneAndNeverOne) {
    Random random;
    random.Seed(12345.0);
    constexpr int kDraws = 200000;
    std::array<int, 10> buckets{};
    double sum = 0;
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float x = random.Next();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        // Whole multiples of 2^-24: 24 random bits, nothing rounded.
        const float scaled = x * 16777216.0f;
        ASSERT_EQ(scaled, std::floor(scaled));
        // The index stays below 10: even the largest draw, 1 - 2^-24, times 10 rounds to a float
        // just under 10.
        ++buckets[static_cast<std::size_t>(x * 10)];
        sum += x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
    // Each bucket should hold 20000 draws, give or take 2000. The seed is fixed, so the counts are
    // the same on each run.
    for (const int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomTest, UnseededGeneratorStillDrawsInRange) {
    Random random;
    for (const float x : Draws(random, 1000)) {
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
    }
}

TEST(RandomTest, QueuedDrawsComeFirstInOrderAndSurviveSeeding) {
    Random random;
    random.Queue({0.95f, 0.9500001f});
    random.Queue({0.0f});
    // The second Queue call adds to the first: 2 + 1 values wait.
    EXPECT_EQ(random.Queued(), 3u);
    random.Seed(500.0);
    EXPECT_EQ(random.Next(), 0.95f);
    EXPECT_EQ(random.Next(), 0.9500001f);
    EXPECT_EQ(random.Next(), 0.0f);
    EXPECT_EQ(random.Queued(), 0u);
    // The queue did not use up any of the seeded sequence.
    EXPECT_EQ(Draws(random, 10), SeededDraws(500.0, 10));
}

}  // namespace
}  // namespace vorka
