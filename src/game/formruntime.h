// SPDX-License-Identifier: MIT
// The window runtime's rules, the same for every window: it owns the game, delivers one event
// at a time to its handlers, ignores everything once the program has ended, and after each
// handler tells the window what changed: controls hidden then shown, captions, timers switched
// with their intervals, cells repainted. A window only draws, runs timers and reads keys.
#pragma once

#include <array>
#include <string>

#include "game.h"
#include "platform.h"

namespace tarnwick {

class FormRuntime final : private Runtime {
public:
    FormRuntime(Window& window, Sound& sound, Clock& clock, RandomStart start);

    // The window's load, once, before anything is shown: the game's load, then the whole state
    // (every caption, control, timer and cell) goes to the window.
    void load();
    // The player's click on Command1 .. Command5; any other number is ignored.
    void click(int command);
    // A tick of Timer1 .. Timer3; any other number is ignored.
    void tick(int timer);
    // A key-down on the window, with its Windows virtual-key code.
    void keyDown(int keyCode);
    // Change the state from outside, as one more handler would (tests and tools arrange boards
    // this way).
    template <typename Change>
    void arrange(Change change) {
        deliver([this, &change] { change(game_); });
    }

    // The window was closed by other means than the game's own quit: the program ends as well.
    void close();
    bool ended() const { return ended_; }

    Game& game() { return game_; }
    const Game& game() const { return game_; }

private:
    template <typename Handler>
    void deliver(Handler handler) {
        if (ended_) return;
        handler();
        if (!ended_) showState(false);
    }
    // Tell the window whatever differs from what it shows, or everything.
    void showState(bool everything);

    // Runtime
    void holdFlash() override;
    void end() override;

    Window& window_;
    Game game_;
    // What the window shows now.
    std::array<bool, 6> shown_{};
    std::array<bool, 3> running_{};
    std::string message_;
    bool ended_ = false;
};

}  // namespace tarnwick
