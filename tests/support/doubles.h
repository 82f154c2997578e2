// SPDX-License-Identifier: MIT
// Stand-ins for what the game needs from the outside world, for the tests, the tools and the
// benchmarks: a sound sink that only listens, a clock that never moves, and a runtime for a game
// built on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "game.h"

namespace tarnwick {

// Records every cue, in order, and plays none.
class RecordingSound final : public Sound {
public:
    void playCue(Cue cue) override { cues.push_back(cue); }
    std::vector<Cue> cues;
};

// Always reads the same. A game with a player's seed never reads its clock; one without builds
// every board from its start and this one reading.
class StillClock final : public Clock {
public:
    explicit StillClock(std::uint64_t reading = 0) : reading_(reading) {}
    std::uint64_t now() override { return reading_; }

private:
    std::uint64_t reading_;
};

// What a game built without a form runtime holds on to: the flash passes at once and the end
// leaves nothing.
class NoRuntime final : public Runtime {
public:
    void holdFlash(std::function<void()> rest) override { rest(); }
    void end() override {}
};

}  // namespace tarnwick
