// SPDX-License-Identifier: MIT
// What the game needs from the outside world: a sound sink, a clock, and a window that carries
// out what the form runtime tells it.
#pragma once

#include <cstdint>
#include <string>

#include "board.h"
#include "notice.h"

namespace tarnwick {

// The three sound cues, numbered as their wave files sound1.wav .. sound3.wav.
enum class Cue : std::uint8_t {
    SystemSmashed = 1,  // a control system smashed
    Bang = 2,           // a mine or a shell goes off
    MudTurn = 3,        // a full turn of the tank spinning in mud
};
inline constexpr int CueCount = 3;

// Plays cues in the background; the game never waits for them nor looks at the outcome.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void playCue(Cue cue) = 0;
};

// A reading of the system clock, in whatever unit the platform likes.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint64_t now() = 0;
};

// A control of the window (Control, made from the window's design) by its name there
// ("Picture1", "Command5").
inline const char* controlName(Control control) {
    return ControlNames[static_cast<int>(control)];
}

// A window: it only carries out what the form runtime tells it, one call at a time, and hands
// the player's clicks and keys and its timers' ticks back to the form runtime.
class Window {
public:
    virtual ~Window() = default;
    virtual void showControl(Control control, bool shown) = 0;
    virtual void setCaption(Control control, const std::string& text) = 0;
    // Timer 1-3 ticks every intervalMs while enabled, the first time one interval after this
    // call; disabled, it ticks no more. Enabled, its ticks may play a cue as soon as cueDueMs
    // after this call, or none when that is -1 (a window's sound can rest until then).
    virtual void switchTimer(int timer, bool enabled, int intervalMs, int cueDueMs) = 0;
    // Board cell 0-339 now shows this picture and border.
    virtual void paintCell(int cell, const Cell& look) = 0;
    // The F7 flash: draw everything told so far as soon as it can, and `ms` later call the form
    // runtime's flashHeld(), never from inside this call. The window goes on running meanwhile
    // (it draws, its timers tick, it reads keys and clicks) and hands every event to the form
    // runtime as ever; the form runtime holds them until the flash is over.
    virtual void holdFlash(int ms) = 0;
    // What the player understands from what was just drawn, and the words a screen reader says
    // for it (empty when the notice is not worth a message); a window that only draws ignores it.
    virtual void notice(const Notice&, const std::string& /*words*/) {}
    // Close the window and leave the program; the timers have been switched off.
    virtual void end() = 0;
};

}  // namespace tarnwick
