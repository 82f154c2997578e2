// SPDX-License-Identifier: MIT
#include "simulatedruntime.h"

namespace tarnwick {

namespace {
// Indexed by timer number minus one, like running_ and due_.
constexpr std::array<int, 3> Interval = {Timer1Interval, Timer2Interval, Timer3Interval};
}

// The runtime serves the game as both its Runtime and its Clock, and Form_Load goes through
// deliver so the timers are synced straight after it.
SimulatedRuntime::SimulatedRuntime(std::uint64_t randomStart)
    : game_(*this, sound_, *this, randomStart) {
    deliver([this] { game_.Form_Load(); });
}

// A timer whose flag turned on ticks one interval later; one whose flag turned off stops.
void SimulatedRuntime::syncTimers() {
    const std::array<bool, 3> enabled = {game_.controls.Timer1, game_.controls.Timer2,
                                         game_.controls.Timer3};
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        if (ended_) running_[i] = false;
        else if (enabled[i] && !running_[i]) {
            running_[i] = true;
            due_[i] = now_ + Interval[i];
        } else if (!enabled[i]) {
            running_[i] = false;
        }
    }
}

void SimulatedRuntime::click(int command) {
    deliver([this, command] {
        switch (command) {
        case 1: game_.Command1_Click(); break;
        case 2: game_.Command2_Click(); break;
        case 3: game_.Command3_Click(); break;
        case 4: game_.Command4_Click(); break;
        case 5: game_.Command5_Click(); break;
        default: break;
        }
    });
}

void SimulatedRuntime::key(int keyCode) {
    deliver([this, keyCode] { game_.Form_KeyDown(keyCode); });
}

// Strict < leaves ties to the lower index: Timer1 and Timer3 both due at 8000 ms tick Timer1
// first.
int SimulatedRuntime::nextDue() const {
    int best = -1;
    for (int i = 0; i < 3; ++i)
        if (running_[i] && (best < 0 || due_[i] < due_[best])) best = i;
    return best;
}

bool SimulatedRuntime::tickNext() {
    const int i = nextDue();
    if (i < 0) return false;
    now_ = due_[i];
    due_[i] += Interval[i];
    deliver([this, i] {
        switch (i) {
        case 0: game_.Timer1_Timer(); break;
        case 1: game_.Timer2_Timer(); break;
        default: game_.Timer3_Timer(); break;
        }
    });
    return true;
}

void SimulatedRuntime::advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    // A tick due exactly at the end time is still delivered. The earliest tick is sought afresh
    // each pass, so ticks a handler enables within the window also fire.
    for (int i = nextDue(); i >= 0 && due_[i] <= until; i = nextDue()) tickNext();
    now_ = until;
}

std::uint64_t SimulatedRuntime::now() {
    ++clockReads_;
    return frozen_ ? frozenReading_ : static_cast<std::uint64_t>(now_);
}

void SimulatedRuntime::repaintNow() {}

void SimulatedRuntime::holdFlash() {
    ++flashes_;
    // Snapshot of every border at the moment of the flash, read back through flashedBorders.
    for (int i = 0; i < Board::Size; ++i) flashed_[i] = game_.board.cell(i).border;
}

}  // namespace tarnwick
