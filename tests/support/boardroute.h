// SPDX-License-Identifier: MIT
// The way the test drivers and the benchmark steer the tank: the shortest route over the board
// to the nearest cell that meets a goal.
#pragma once

#include <functional>
#include <vector>

#include "board.h"

namespace boardroute {

// The headings from cell `from` to the nearest other cell that meets `goal`, entering only
// cells that are `open` or meet the goal, and never stepping off an edge of the board; empty
// when no such cell can be reached.
std::vector<tarnwick::Heading> route(int from, const std::function<bool(int)>& open,
                                     const std::function<bool(int)>& goal);

}  // namespace boardroute
