// SPDX-License-Identifier: MIT
// A window with virtual time for tests, fuzzing and benchmarks: the form runtime delivers its
// clicks, keys and the ticks of enabled timers one handler at a time, as to every window. The F7
// flash holds for its time in virtual time too, and the timers go on ticking meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "doubles.h"
#include "formruntime.h"
#include "speech.h"

namespace tarnwick {

class SimulatedWindow final : public Window, public Clock {
public:
    // The clock reads virtual time in ms unless frozen.
    explicit SimulatedWindow(RandomStart start = RandomStart::stirred(1));

    Game& game() { return form_.game(); }
    const Game& game() const { return form_.game(); }
    RecordingSound& sound() { return sound_; }
    const RecordingSound& sound() const { return sound_; }

    void click(int command) { form_.click(command); }  // 1..5
    void key(int keyCode, bool autoRepeat = false) { form_.keyDown(keyCode, autoRepeat); }
    void tap(int cell) { form_.tap(cell); }
    void close() { form_.close(); }
    // Let virtual time pass, delivering every due tick and ending a flash's hold in time order;
    // a hold ends before a tick due at the same moment.
    void advance(std::int64_t ms);
    // Deliver the next due tick only, after the end of a hold due before it; returns false when
    // no timer is enabled.
    bool tickNext();
    // Change the state from outside, as one more handler would (tests arrange boards this way).
    template <typename Change>
    void arrange(Change change) {
        form_.arrange(change);
    }

    std::int64_t time() const { return now_; }
    bool ended() const { return form_.ended(); }
    bool holding() const { return form_.holding(); }
    int flashes() const { return flashes_; }
    // Borders as they were on screen when the last F7 flash was held.
    const std::array<std::uint8_t, Board::Size>& flashedBorders() const { return flashed_; }
    // Every notice told so far, in order.
    const std::vector<Notice>& notices() const { return notices_; }
    // Every message a screen reader has spoken so far, made as each notice was told.
    const std::vector<std::string>& spoken() const { return spoken_; }

    // Cues a timer's tick played sooner after the timer started than it was said it could.
    int earlyCues() const { return earlyCues_; }

    // Hold the clock at one reading, to show the terrain does not depend on its resolution.
    void freezeClock(std::uint64_t reading) { frozen_ = true; frozenReading_ = reading; }

    // Clock
    std::uint64_t now() override;
    int clockReads() const { return clockReads_; }
    // Window
    void showControl(Control, bool) override {}
    void setCaption(Control, const std::string&) override {}
    void switchTimer(int timer, bool enabled, int intervalMs, int cueDueMs) override;
    void paintCell(int cell, const Cell& look) override { screen_[cell] = look; }
    void holdFlash(int ms) override;
    void notice(const Notice& told, const std::string& words) override;
    void end() override {}

private:
    int nextDue() const;  // index of the earliest due timer, or -1
    void endHold();

    RecordingSound sound_;
    FormRuntime form_;
    std::int64_t now_ = 0;
    bool holding_ = false;  // the flash's hold, until heldUntil_
    std::int64_t heldUntil_ = 0;
    std::array<bool, 3> running_{};
    std::array<std::int64_t, 3> interval_{};
    std::array<std::int64_t, 3> due_{};
    std::array<std::int64_t, 3> firstCue_{};  // the earliest a cue was said due, -1 for none
    int earlyCues_ = 0;
    BoardLook screen_{};
    bool frozen_ = false;
    std::uint64_t frozenReading_ = 0;
    int clockReads_ = 0;
    int flashes_ = 0;
    std::array<std::uint8_t, Board::Size> flashed_{};
    std::vector<Notice> notices_;
    std::vector<std::string> spoken_;
};

}  // namespace tarnwick
