// SPDX-License-Identifier: MIT
#include "simulatedwindow.h"

namespace tarnwick {

// sound_ is declared before form_, so it exists before the form is given it; this window serves as
// both the form's window and its clock.
SimulatedWindow::SimulatedWindow(RandomStart start) : form_(*this, sound_, *this, start) {
    form_.load();
}

void SimulatedWindow::switchTimer(int timer, bool enabled, int intervalMs, int cueDueMs) {
    const auto i = static_cast<std::size_t>(timer - 1);
    // The earliest cue time is set only when a stopped timer starts; a negative cueDueMs leaves
    // -1, and then any cue from that timer counts as early.
    if (enabled && !running_[i]) firstCue_[i] = cueDueMs < 0 ? -1 : now_ + cueDueMs;
    running_[i] = enabled;
    interval_[i] = intervalMs;
    // Each switch restarts the period from now: interval 100 at time 250 makes the tick due at
    // 350.
    due_[i] = now_ + intervalMs;
}

int SimulatedWindow::nextDue() const {
    int best = -1;
    for (int i = 0; i < 3; ++i)
        if (running_[i] && (best < 0 || due_[i] < due_[best])) best = i;
    return best;
}

bool SimulatedWindow::tickNext() {
    int i = nextDue();
    // Ending the hold moves the time and runs flashHeld, which may switch timers, so the earliest
    // timer is found again.
    if (i >= 0 && holding_ && heldUntil_ <= due_[i]) {
        endHold();
        i = nextDue();
    }
    if (i < 0) return false;
    now_ = due_[i];
    due_[i] += interval_[i];
    const std::size_t cues = sound_.cues.size();
    form_.tick(i + 1);
    // The tick counts as early if it added a cue before that timer's first cue was due.
    if (sound_.cues.size() > cues && (firstCue_[i] < 0 || now_ < firstCue_[i])) ++earlyCues_;
    return true;
}

void SimulatedWindow::advance(std::int64_t ms) {
    const std::int64_t until = now_ + ms;
    for (;;) {
        const int i = nextDue();
        if (holding_ && heldUntil_ <= until && (i < 0 || heldUntil_ <= due_[i])) {
            endHold();
        } else if (i >= 0 && due_[i] <= until) {
            tickNext();
        } else {
            break;
        }
    }
    // Time always lands on until, even when nothing falls due there.
    now_ = until;
}

std::uint64_t SimulatedWindow::now() {
    ++clockReads_;
    return frozen_ ? frozenReading_ : static_cast<std::uint64_t>(now_);
}

void SimulatedWindow::holdFlash(int ms) {
    holding_ = true;
    heldUntil_ = now_ + ms;
    ++flashes_;
    for (int i = 0; i < Board::Size; ++i) flashed_[i] = screen_[i].border;
}

void SimulatedWindow::endHold() {
    holding_ = false;
    now_ = heldUntil_;
    form_.flashHeld();
}

void SimulatedWindow::notice(const Notice& told, const std::string& words) {
    notices_.push_back(told);
    // Empty words add a notice but nothing spoken.
    if (!words.empty()) spoken_.push_back(words);
}

}  // namespace tarnwick
