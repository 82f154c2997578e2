// SPDX-License-Identifier: MIT
// The game's one random generator, and the clock whose readings are stirred into it.
#pragma once

#include <array>
#include <cstdint>

namespace tarnwick {

// A reading of the system clock, in whatever unit the platform likes.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t now() = 0;
};

// The steady clock of the C++ library, in nanoseconds.
class SystemClock final : public Clock {
public:
    std::uint64_t now() override;
};

// xoshiro256** with a re-seed that mixes a clock reading into the running state instead of
// restarting the sequence, so cells drawn within one tick of a coarse clock still differ.
class Random {
public:
    explicit Random(std::uint64_t start);

    // Mix a clock reading into the state; the same reading twice does not repeat a draw.
    void reseed(std::uint64_t clockReading);

    // Uniform r with 0 <= r < 1.
    double draw();

    // floor(draw() * n) + offset, the shape of every draw the rules make.
    int drawInt(int n, int offset = 0) { return static_cast<int>(draw() * n) + offset; }

private:
    std::uint64_t next();
    std::array<std::uint64_t, 4> s_{};
};

}  // namespace tarnwick
