// SPDX-License-Identifier: MIT
#include "boardroute.h"

#include <algorithm>
#include <array>
#include <deque>
#include <utility>

#include "board.h"

namespace boardroute {

using tarnwick::Board;

std::vector<Step> route(int from, const std::function<bool(int)>& open,
                        const std::function<bool(int)>& goal) {
    static constexpr std::pair<int, Step> moves[] = {{-Board::Columns, Step::Up},
                                                     {Board::Columns, Step::Down},
                                                     {-1, Step::Left},
                                                     {1, Step::Right}};
    constexpr int Unseen = -1;
    std::array<int, Board::Size> cameFrom;  // the cell each was first reached from
    std::array<Step, Board::Size> by{};     // and the step that reached it
    cameFrom.fill(Unseen);
    cameFrom[std::size_t(from)] = from;
    for (std::deque<int> frontier{from}; !frontier.empty(); frontier.pop_front()) {
        const int cell = frontier.front();
        if (cell != from && goal(cell)) {
            std::vector<Step> steps;
            for (int c = cell; c != from; c = cameFrom[std::size_t(c)])
                steps.push_back(by[std::size_t(c)]);
            std::reverse(steps.begin(), steps.end());
            return steps;
        }
        for (const auto& [offset, step] : moves) {
            const int next = cell + offset;
            const bool wraps = (step == Step::Left && Board::inLeftColumn(cell)) ||
                               (step == Step::Right && Board::inRightColumn(cell));
            if (!Board::inRange(next) || wraps || cameFrom[std::size_t(next)] != Unseen) continue;
            if (!open(next) && !goal(next)) continue;
            cameFrom[std::size_t(next)] = cell;
            by[std::size_t(next)] = step;
            frontier.push_back(next);
        }
    }
    return {};
}

}  // namespace boardroute
