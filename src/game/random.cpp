// SPDX-License-Identifier: MIT
#include "random.h"

#include <bit>
#include <charconv>
#include <chrono>

namespace tarnwick {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::optional<std::uint64_t> readSeed(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Digits only: from_chars takes no sign, space or base prefix into an unsigned number.
    std::uint64_t seed = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, seed);
    if (error != std::errc() || stop != end || seed > MaxSeed) return std::nullopt;
    return seed;
}

std::uint64_t SystemClock::now() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

Random::Random(std::uint64_t start) {
    for (auto& word : s_) word = splitmix64(start);
}

void Random::reseed(std::uint64_t clockReading) {
    // Add (not assign) a scrambled reading to every word: the running state carries on, so a
    // clock that has not moved since the last re-seed still leads to a fresh draw.
    for (auto& word : s_) word += splitmix64(clockReading);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the one state xoshiro cannot leave
    next();
}

std::uint64_t Random::next() {
    const std::uint64_t result = std::rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = std::rotl(s_[3], 45);
    return result;
}

double Random::draw() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

}  // namespace tarnwick
