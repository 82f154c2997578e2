// SPDX-License-Identifier: MIT
// The window runtime's rules, the same for every window: it owns the game, delivers one event
// at a time to its handlers, ignores everything once the program has ended, and after each
// handler tells the window what changed: controls hidden then shown, captions, timers switched
// with their intervals, cells repainted, then what the player understands from it: the events in
// the order they happened, the screen and the tank's cell and heading when they changed, each
// with the words a screen reader says for it. A window only draws, runs timers and reads keys.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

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
    // A touch on board cell `cell`: on one of the tank's four neighbours it is that arrow's
    // key-down; on any other cell (the row's edge does not wrap) nothing.
    void tap(int cell);
    // Change the state from outside, as one more handler would (tests and tools arrange boards
    // this way).
    template <typename Change>
    void arrange(Change change) {
        deliver([this, &change] { change(game_); });
    }

    // The window was closed by other means than the game's own quit: the program ends as well.
    void close();
    bool ended() const { return ended_; }

    // What board cell 0-339 shows, in a screen reader's word ("grass", "tank"...).
    const char* cellName(int cell) const;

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
    // Tell the window the events so far, then the screen and the tank if they changed.
    void tellNotices(bool everything, bool spinning);
    void tell(const Notice& notice);
    void tellEvents();
    void tellTank(bool spinning);

    // Runtime
    void holdFlash() override;
    void end() override;
    void notice(const Notice& event) override;

    Window& window_;
    Game game_;
    // What the window shows now.
    std::array<bool, SwitchedCount> shown_{};
    std::array<bool, 3> running_{};
    std::string message_;
    std::vector<Notice> pending_;  // events of the handler under way, not yet told
    Screen screen_ = Screen::Headquarters;
    struct Tank {
        int cell;
        Heading heading;
        friend bool operator==(const Tank&, const Tank&) = default;
    };
    std::optional<Tank> tank_;  // as last told; none off the mission screen
    bool ended_ = false;
};

}  // namespace tarnwick
