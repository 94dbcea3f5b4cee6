/*
 * Gives the steady clock as a plain count for measuring spans, and the system clock as local time
 * of day, which can jump when the clock is set.
 */
#include "base/system_clock.hpp"

#include <chrono>
#include <ctime>

namespace vorka {

std::int64_t SteadyMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double LocalSecondsSinceMidnight() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Taken from the same reading as the seconds: a second reading could fall past the next full
    // second.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
    // Before 1970 the remainder would come out negative.
    const double fraction = micros < 0 ? 0.0 : static_cast<double>(micros) / 1e6;
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace vorka
