// The machine's own clocks, as every real device reports them.
#pragma once

#include <cstdint>

namespace vorka {

// Microseconds on the monotonic clock: never jumps, not even at midnight.
std::int64_t SteadyMicros();
// Local wall-clock time of day in seconds, with the fraction of the second.
double LocalSecondsSinceMidnight();

}  // namespace vorka
