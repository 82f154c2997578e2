// SPDX-License-Identifier: MIT
// The game's window in a web page: shows the game's state in the page, plays its cues and
// reads its clock. The page's script hands it clicks, keys and ticks one at a time.
#pragma once

#include <array>
#include <cstdint>

#include "game.h"

class WebForm1 final : public tarnwick::Runtime, public tarnwick::Sound, public tarnwick::Clock {
public:
    static constexpr int FlashHoldMs = 500;  // how long F7 keeps the mines framed, as on the desktop

    explicit WebForm1(std::uint64_t randomStart);

    // The window's load: the screens are placed and the whole state goes to the page.
    void load();
    void click(int command);  // 1..5
    void keyDown(int keyCode);
    void tick(int timer);     // 1..3

    // tarnwick::Runtime
    void repaintNow() override;
    void holdFlash() override;
    void end() override;
    // tarnwick::Sound
    void playCue(int n) override;
    // tarnwick::Clock: the page's monotonic clock, in nanoseconds.
    std::uint64_t now() override;

private:
    template <typename Handler>
    void deliver(Handler handler);
    void showState();
    void syncTimers();
    void paintChangedCells();

    tarnwick::Game game_;
    std::array<bool, 3> running_{};
    bool ended_ = false;
};
