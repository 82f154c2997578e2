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

// The screens (Screen) and the kinds of notice (NoticeKind) are named in the window's design,
// which the page reads too.

// What stopped a step.
enum class Blocker : std::uint8_t { None, Rock, Edge };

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
