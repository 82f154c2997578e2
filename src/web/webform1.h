// SPDX-License-Identifier: MIT
// The game's window in a web page: carries out what the form runtime tells it through the
// page's script, hands on its notices with the words a screen reader says for them and each
// cell's name, plays the cues there and reads the page's clock. The page's script hands the
// form runtime its clicks, keys and ticks.
#pragma once

#include <cstdint>

#include "formruntime.h"
#include "speech.h"

class WebForm1 final : public tarnwick::Window, public tarnwick::Sound, public tarnwick::Clock {
public:
    explicit WebForm1(tarnwick::RandomStart start);

    tarnwick::FormRuntime& runtime() { return runtime_; }

    // tarnwick::Window
    void showControl(tarnwick::Control control, bool shown) override;
    void setCaption(tarnwick::Control control, const std::string& text) override;
    void switchTimer(int timer, bool enabled, int intervalMs, int cueDueMs) override;
    void paintCell(int cell, const tarnwick::Cell& look) override;
    void holdFlash(int ms) override;
    void end() override;
    void notice(const tarnwick::Notice& notice, const std::string& words) override;
    // tarnwick::Sound
    void playCue(tarnwick::Cue cue) override;
    // tarnwick::Clock: the page's monotonic clock, in nanoseconds.
    std::uint64_t now() override;

private:
    tarnwick::FormRuntime runtime_;
};
