// The game's random numbers: uniform in [0, 1), reseeded from the time of day
// where the game asks for it. Tests queue exact draws, which come out before
// any generated number (a queued draw is not affected by seeding).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

namespace vorka {

class Random {
public:
    void Seed(double seed);
    float Next();
    void Queue(std::initializer_list<float> draws) { queued_.insert(queued_.end(), draws); }
    std::size_t Queued() const { return queued_.size(); }

private:
    std::uint64_t state_ = 0x853c49e6748fea9bULL;
    std::deque<float> queued_;
};

}  // namespace vorka
