// SPDX-License-Identifier: MIT
// The words a player hears: what each cell shows, each screen's name, the briefing, and the
// short message each notice is spoken as. Made from the board as the window shows it, so they
// say no more than a player sees: a hidden mine reads as grass, and only F7's flash, which shows
// every mine anyway, names where mines lie.
#pragma once

#include <array>
#include <string>

#include "board.h"
#include "notice.h"

namespace tarnwick {

// Exactly one of "grass", "rock", "mud", "control system", "tank": what the cell shows. A blast
// reads as the ground under it.
const char* cellName(const BoardLook& look, int cell);
// The cell that shows the tank, or -1 when none does.
int tankShown(const BoardLook& look);
// "row R, column C", counted from 1 at the top left.
std::string cellPlace(int cell);

const char* screenName(Screen screen);
// Everything the briefing picture says, in reading order.
extern const char* const BriefingText;

// "Nearest control system: 3 north, 5 east.": the standing control system fewest steps from
// `tank` (the first in board order among equals), or empty when none stands or no tank is shown.
std::string nearestSystem(const BoardLook& look, int tank);

// What the notice is spoken as, told right after the window has drawn `look`, with `now` the
// screen the handler left up; empty when the notice is not worth a message (the focus on the
// tank's cell says it). Once a mission has ended nothing is said of the board it wiped.
std::string speech(const Notice& notice, const BoardLook& look, Screen now);

}  // namespace tarnwick
