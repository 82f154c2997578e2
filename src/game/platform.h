// SPDX-License-Identifier: MIT
// What the rules need from the outside world: a window runtime and a sound sink.
#pragma once

namespace tarnwick {

// The few things only a window can do in the middle of a handler.
class Runtime {
public:
    virtual ~Runtime() = default;
    // Bring the screen up to date with the state now (the F7 flash shows its frames).
    virtual void repaintNow() = 0;
    // Hold the F7 frames on screen for a moment, handling no event meanwhile.
    virtual void holdFlash() = 0;
    // Stop the timers, close the window and leave the program.
    virtual void end() = 0;
};

// The three sound cues: 1 a control system smashed, 2 a bang, 3 a full turn in mud.
// Played in the background; the game never waits for them nor looks at the outcome.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void playCue(int n) = 0;
};

}  // namespace tarnwick
