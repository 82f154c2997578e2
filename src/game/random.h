// SPDX-License-Identifier: MIT
// The game's one random generator, where it starts, and the system clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform.h"

namespace tarnwick {

// The steady clock of the C++ library, in nanoseconds.
class SystemClock final : public Clock {
public:
    std::uint64_t now() override;
};

// Where the generator starts. Unseeded, the clock is stirred into it before every terrain draw,
// so every mission's board is new. A player's seed is the generator's whole start: the clock is
// never read, and the first board comes from the seed alone (later ones also depend on the
// shells and lurches drawn in between). Either is named where it is made, so that no number
// passes for a seed.
struct RandomStart {
    // The usual game: the generator starts at `start` and the clock is stirred in.
    static RandomStart stirred(std::uint64_t start) { return {start, false}; }
    // A player's seed: the generator starts there and the clock is never read.
    static RandomStart seed(std::uint64_t seed) { return {seed, true}; }
    std::uint64_t value;
    bool seeded;

private:
    RandomStart(std::uint64_t start, bool fromSeed) : value(start), seeded(fromSeed) {}
};

// A player's seed is a whole number from 0 to MaxSeed, written in decimal digits only; the
// same seed gives the same first board on the desktop and in the page.
inline constexpr std::uint64_t MaxSeed = 4294967295;
std::optional<std::uint64_t> readSeed(std::string_view text);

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
