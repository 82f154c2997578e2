// SPDX-License-Identifier: MIT
// Small boards for the rule tests: an all-grass mission with the tank where a test wants it,
// and the notices told in words.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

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

using Told = std::vector<std::string>;

// A notice in a few words: "stepped 151 right", "flash 77 140", "screen victory".
inline std::string headingName(Heading heading) {
    switch (heading) {
    case Heading::Up: return "up";
    case Heading::Down: return "down";
    case Heading::Left: return "left";
    default: return "right";
    }
}

inline std::string screenWord(Screen screen) {
    static const char* names[] = {"headquarters", "briefing", "mission",
                                  "victory",      "failure",  "ended"};
    return names[static_cast<int>(screen)];
}

inline std::string describe(const Notice& n) {
    const std::string cell = std::to_string(n.cell);
    switch (n.kind) {
    case NoticeKind::ScreenShown: return "screen " + screenWord(n.screen);
    case NoticeKind::TankMoved: return "tank " + cell + " " + headingName(n.heading);
    case NoticeKind::Stepped:
        return (n.lurch ? "lurched " : "stepped ") + cell + " " + headingName(n.heading);
    case NoticeKind::Blocked:
        return "blocked " + headingName(n.heading) +
               (n.by == Blocker::Rock ? " by rock " + cell : " by edge " + cell);
    case NoticeKind::Smashed: return "smashed " + cell + ", " + std::to_string(n.left) + " left";
    case NoticeKind::MineWarning: return "mine warning " + cell;
    case NoticeKind::SpinStarted: return "spin started " + cell;
    case NoticeKind::SpinEnded: return "spin ended " + cell;
    case NoticeKind::ShellLanded: return "shell " + cell;
    case NoticeKind::MineWentOff: return "mine off " + cell;
    case NoticeKind::MinesFlashed: {
        std::string text = "flash";
        for (int c : n.cells) text += " " + std::to_string(c);
        return text;
    }
    case NoticeKind::Outcome: return screenWord(n.screen) + ": " + n.text;
    }
    return "?";
}

// The notices told since the first `from`, in words.
inline Told toldSince(const SimulatedWindow& rt, std::size_t from) {
    Told told;
    for (std::size_t i = from; i < rt.notices().size(); ++i)
        told.push_back(describe(rt.notices()[i]));
    return told;
}

inline std::string board(const SimulatedWindow& rt) {
    return "\n" + dumpBoard(rt.game().board, rt.game().v.curpic);
}

}  // namespace tarnwick::testing
