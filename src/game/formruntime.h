// SPDX-License-Identifier: MIT
// The window runtime's rules, the same for every window: it owns the game, delivers one event
// at a time to its handlers, ignores everything once the program has ended, and after each
// handler tells the window what changed: controls hidden then shown, captions, timers switched
// with their intervals, cells repainted, then what the player understands from it: the events in
// the order they happened, the screen and the tank's cell and heading when they changed, each
// with the words a screen reader says for it. A window only draws, runs timers and reads keys.
//
// The F7 handler holds its frames on screen for a moment in its middle. The form runtime tells
// the window what changed so far and to hold it, and delivers nothing until the window calls
// flashHeld(): then the handler's rest runs, the window is told what changed, and the events that
// came meanwhile are delivered in the order they came, as a window blocked in the handler would
// have delivered them: an auto-repeated key-down is part of the key held, not a fresh press, and
// is dropped; a timer's ticks count once; a tick of a timer switched off or on again before its
// turn is dropped. Closing the window ends the program at once, the hold with it.
#pragma once

#include <array>
#include <deque>
#include <functional>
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
    // A key-down on the window, with its Windows virtual-key code; autoRepeat when it is the
    // keyboard's repeat of a key held down rather than a press.
    void keyDown(int keyCode, bool autoRepeat = false);
    // A touch on board cell `cell`: on one of the tank's four neighbours it is that arrow's
    // key-down; on any other cell (the row's edge does not wrap) nothing.
    void tap(int cell);
    // The window has held the F7 frames for as long as it was told: the F7 handler runs to its
    // end, then the events that came meanwhile are delivered. Outside a hold it does nothing.
    void flashHeld();
    // The window holds the F7 frames; events wait.
    bool holding() const { return rest_ && !ended_; }
    // Change the state from outside, as one more handler would (tests and tools arrange boards
    // this way); while the flash holds, at once.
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
    // An event that came while the flash held, waiting to be delivered.
    struct Waiting {
        enum Kind { Click, Key, Tap, Tick } kind;
        int value;
    };
    // Whether the event has to wait; a tick waits only when its timer has none waiting.
    bool waits(Waiting event);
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
    void holdFlash(std::function<void()> rest) override;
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
    std::function<void()> rest_;  // the F7 handler's rest while its flash holds
    std::deque<Waiting> waiting_;
    bool ended_ = false;
};

}  // namespace tarnwick
