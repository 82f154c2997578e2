// SPDX-License-Identifier: MIT
#include "boardroute.h"

#include <algorithm>
#include <array>
#include <deque>

namespace boardroute {

using tarnwick::Board;
using tarnwick::Heading;

// Breadth-first search over the board, returning the headings of a shortest route, or empty when
// no goal is reachable.
std::vector<Heading> route(int from, const std::function<bool(int)>& open,
                           const std::function<bool(int)>& goal) {
    static constexpr Heading headings[] = {Heading::Up, Heading::Down, Heading::Left, Heading::Right};
    constexpr int Unseen = -1;
    std::array<int, Board::Size> cameFrom;  // the cell each was first reached from
    std::array<Heading, Board::Size> by{};  // and the heading that reached it
    cameFrom.fill(Unseen);
    // The start counts as seen, so it is never queued again, and it stops the walk back along
    // cameFrom.
    cameFrom[std::size_t(from)] = from;
    // Cells leave the deque in order of their distance from `from`, so the first goal met is a
    // nearest one; among equal ones, the order of headings decides.
    for (std::deque<int> frontier{from}; !frontier.empty(); frontier.pop_front()) {
        const int cell = frontier.front();
        // The start itself is never a goal, even when it meets the test.
        if (cell != from && goal(cell)) {
            std::vector<Heading> steps;
            // Walks back from the goal to the start, collecting the heading that entered each
            // cell; the reverse then puts them in driving order.
            for (int c = cell; c != from; c = cameFrom[std::size_t(c)])
                steps.push_back(by[std::size_t(c)]);
            std::reverse(steps.begin(), steps.end());
            return steps;
        }
        for (const Heading heading : headings) {
            const int next = Board::neighbour(cell, heading);
            if (next < 0 || cameFrom[std::size_t(next)] != Unseen) continue;
            // A goal cell that is not open is still queued, but it ends the search as soon as it
            // is reached, so no route passes through it.
            if (!open(next) && !goal(next)) continue;
            cameFrom[std::size_t(next)] = cell;
            by[std::size_t(next)] = heading;
            frontier.push_back(next);
        }
    }
    return {};
}

}  // namespace boardroute
