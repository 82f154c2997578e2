// SPDX-License-Identifier: MIT
// A runtime with virtual time for tests, fuzzing and benchmarks: it delivers clicks, keys and
// the ticks of enabled timers one handler at a time, exactly as the window does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game.h"

namespace tarnwick {

// Records every cue, in order.
class RecordingSound final : public Sound {
public:
    void playCue(int n) override { cues.push_back(n); }
    std::vector<int> cues;
};

class SimulatedRuntime final : public Runtime, public Clock {
public:
    // The clock reads virtual time in ms unless frozen; randomStart seeds the game's generator.
    explicit SimulatedRuntime(std::uint64_t randomStart = 1);

    Game& game() { return game_; }
    const Game& game() const { return game_; }
    RecordingSound& sound() { return sound_; }

    // Events, each delivered as one handler call followed by the timer bookkeeping.
    void click(int command);  // 1..5
    void key(int keyCode);
    // Let virtual time pass, delivering every due tick in time order.
    void advance(std::int64_t ms);
    // Deliver the next due tick only; returns false when no timer is enabled.
    bool tickNext();
    // Change the state from outside, as one more handler would (tests arrange boards this way).
    template <typename Change>
    void arrange(Change change) {
        deliver([this, &change] { change(game_); });
    }

    std::int64_t time() const { return now_; }
    bool ended() const { return ended_; }
    int flashes() const { return flashes_; }
    // Borders as they were on screen when the last F7 flash was held.
    const std::array<std::uint8_t, Board::Size>& flashedBorders() const { return flashed_; }

    // Hold the clock at one reading, to show the terrain does not depend on its resolution.
    void freezeClock(std::uint64_t reading) { frozen_ = true; frozenReading_ = reading; }

    // Clock
    std::uint64_t now() override;
    int clockReads() const { return clockReads_; }
    // Runtime
    void repaintNow() override;
    void holdFlash() override;
    void end() override { ended_ = true; }

private:
    template <typename Handler>
    void deliver(Handler handler) {
        if (ended_) return;
        handler();
        syncTimers();
    }
    void syncTimers();
    int nextDue() const;  // index of the earliest due timer, or -1

    RecordingSound sound_;
    Game game_;
    std::int64_t now_ = 0;
    std::array<bool, 3> running_{};
    std::array<std::int64_t, 3> due_{};
    bool ended_ = false;
    bool frozen_ = false;
    std::uint64_t frozenReading_ = 0;
    int clockReads_ = 0;
    int flashes_ = 0;
    std::array<std::uint8_t, Board::Size> flashed_{};
};

}  // namespace tarnwick
