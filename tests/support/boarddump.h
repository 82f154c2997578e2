// SPDX-License-Identifier: MIT
// A text picture of the board for failure messages: one character a cell, one line a row.
#pragma once

#include <string>

#include "board.h"

namespace tarnwick {

// '.' grass, '~' mud, '#' rock, '*' mine, 'C' control system, 'T' the tank at curpic.
std::string dumpBoard(const Board& board, int curpic);

}  // namespace tarnwick
