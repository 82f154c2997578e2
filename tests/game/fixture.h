// SPDX-License-Identifier: MIT
// Small boards for the rule tests: an all-grass mission with the tank where a test wants it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "boarddump.h"
#include "simulatedwindow.h"

namespace tarnwick::testing {

using Cells = std::initializer_list<std::pair<int, CellKind>>;

// A mission under way on grass: the tank at `tank` facing up, the listed cells set, and the
// artillery off unless asked for, so that only what the test does happens.
inline void grassMission(SimulatedWindow& rt, int tank, Cells cells = {}, bool artillery = false) {
    rt.click(1);
    rt.arrange([&](Game& g) {
        g.board.resetAll();
        for (auto [cell, kind] : cells) g.board.place(cell, pictureOf(kind), kind);
        g.v.curpic = tank;
        g.board.paint(tank, Picture::Image4);
        g.controls.Timer1 = artillery;
    });
}

inline std::string board(const SimulatedWindow& rt) {
    return "\n" + dumpBoard(rt.game().board, rt.game().v.curpic);
}

}  // namespace tarnwick::testing
