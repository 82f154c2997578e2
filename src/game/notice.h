// SPDX-License-Identifier: MIT
// What a player understands from the window, told beside the drawing: the screen that is up,
// where the tank stands and faces, and each event a player perceives. No notice names a hidden
// mine's cell except the F7 flash, which shows the mines to every player anyway.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board.h"

namespace tarnwick {

// The screen the player is on.
enum class Screen : std::uint8_t { Headquarters, Briefing, Mission, Victory, Failure, Ended };

// What stopped a step.
enum class Blocker : std::uint8_t { None, Rock, Edge };

enum class NoticeKind : std::uint8_t {
    ScreenShown,   // screen: the screen now up
    TankMoved,     // cell, heading: the tank's cell or the way it faces changed
    Stepped,       // cell arrived at, heading; lurch when the mud threw the tank there
    Blocked,       // heading, by; cell: the rock's, or -1 at the board's edge
    Smashed,       // cell, left: control systems still standing
    MineWarning,   // the mine warning is shown (where the mine lies is not told)
    SpinStarted,   // cell: the mud the tank is stuck in
    SpinEnded,     // cell: the mud; the lurch's step follows
    ShellLanded,   // cell: a shell's blast starts there
    MineWentOff,   // cell: the mine under the tank
    MinesFlashed,  // cells: every mine F7 frames, in cell order
    Outcome,       // screen: Victory or Failure; text: the outcome message
};

struct Notice {
    NoticeKind kind = NoticeKind::ScreenShown;
    Screen screen = Screen::Mission;
    int cell = -1;
    Heading heading = Heading::Up;
    Blocker by = Blocker::None;
    int left = 0;
    bool lurch = false;
    std::vector<int> cells;
    std::string text;
    friend bool operator==(const Notice&, const Notice&) = default;
};

// The notices, each with the fields its kind uses.
Notice screenNotice(Screen screen);
Notice tankNotice(int cell, Heading heading);
Notice steppedNotice(int cell, Heading heading, bool lurch);
Notice blockedNotice(Heading heading, Blocker by, int cell = -1);
Notice smashedNotice(int cell, int left);
Notice cellNotice(NoticeKind kind, int cell = -1);  // the warning, spin, shell, mine going off
Notice flashNotice(std::vector<int> cells);
Notice outcomeNotice(Screen screen, std::string text);

}  // namespace tarnwick
