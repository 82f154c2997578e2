// SPDX-License-Identifier: MIT
// A shell every four seconds: five frames a tenth of a second apart, the bang, the resting look.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;

// A blast started on `cell` as the artillery starts it.
void shell(SimulatedWindow& rt, int cell) {
    // Only the target and the blast timer are set, so the first Timer3 tick 100 ms later paints
    // frame one on `cell` and the artillery timer stays as grassMission left it.
    rt.arrange([cell](Game& g) {
        g.v.targ = static_cast<std::int16_t>(cell);
        g.controls.Timer3 = true;
    });
}

TEST(Artillery, ShellsLandEveryFourSecondsSpreadOverCells0To338) {
    SimulatedWindow rt(RandomStart::stirred(11));
    // Seed 11 fixes the run, so a failure here always repeats with the same targets.
    grassMission(rt, 339, {}, true);  // 339 is never shelled, so the tank outlives every shell
    std::vector<int> targets;
    std::array<int, Board::Size> hits{};
    for (int shot = 0; shot < 5000; ++shot) {
        // Waiting 3999 ms and then 1 ms pins the interval to exactly 4000 ms. A blast lasts 600
        // ms, so Timer3 is off again long before the next check: a shell at 4000 switches it off
        // at 4600, it is still off at 7999, and it is on again at 8000.
        rt.advance(3999);
        ASSERT_FALSE(rt.game().controls.Timer3) << "shot " << shot << " came early";
        rt.advance(1);
        ASSERT_TRUE(rt.game().controls.Timer3) << "shot " << shot << " did not come" << board(rt);
        targets.push_back(rt.game().v.targ);
        // 5000 shells over 339 cells average about 14.7 hits each, so a cell with none points to a
        // gap in the spread and not to bad luck.
        ++hits[static_cast<std::size_t>(targets.back())];
    }
    for (int cell = 0; cell < 339; ++cell) EXPECT_GT(hits[cell], 0) << "cell " << cell;
    EXPECT_EQ(hits[339], 0);
    // A generator caught in a short cycle repeats its targets with that period.
    for (std::size_t period = 1; period <= 1000; ++period) {
        // `i` counts the leading positions that match the target `period` places later; only if
        // every pair matches does `i + period` reach the end.
        std::size_t i = 0;
        while (i + period < targets.size() && targets[i] == targets[i + period]) ++i;
        EXPECT_LT(i + period, targets.size()) << "the targets repeat every " << period << " shells";
    }
}

TEST(Artillery, BlastShowsFiveFramesThenBangsAndRestoresTheCell) {
    struct Case {
        CellKind kind;
        Picture after;
    };
    // After the bang each kind shows its resting picture. A mine looks like grass, so a blast
    // never gives one away.
    for (const Case c : {Case{CellKind::ControlSystem, Picture::Image10}, Case{CellKind::Mine, Picture::Image1},
                         Case{CellKind::Mud, Picture::Image2}, Case{CellKind::Rock, Picture::Image3},
                         Case{CellKind::Grass, Picture::Image1}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        SimulatedWindow rt;
        // The tank stands at 328, well away from cell 100, so the bang cannot fail the mission.
        grassMission(rt, 328, {{100, c.kind}});
        shell(rt, 100);
        for (Picture frame : {Picture::Image9_1, Picture::Image9_2, Picture::Image9_3,
                              Picture::Image9_4, Picture::Image9_5}) {
            rt.advance(100);
            EXPECT_EQ(rt.game().board.cell(100).picture, frame) << rt.time() << " ms";
        }
        EXPECT_TRUE(rt.sound().cues.empty());
        // The sixth 100 ms tick brings the bang and the restored picture.
        rt.advance(100);
        EXPECT_EQ(rt.sound().cues, std::vector{Cue::Bang});
        EXPECT_EQ(rt.game().board.cell(100).picture, c.after);
        EXPECT_EQ(rt.game().board.kindOf(100), c.kind) << "a blast never changes a kind";
        // `bombpic` keeps the last shelled cell, and `blastframe` goes back to 0 for the next
        // shell.
        EXPECT_EQ(rt.game().v.bombpic, 100);
        EXPECT_EQ(rt.game().v.blastframe, 0);
        EXPECT_FALSE(rt.game().controls.Timer3);
        EXPECT_FALSE(rt.game().controls.Frame1);
    }
}

TEST(Artillery, OnlyWhereTheTankStandsAtTheBangCounts) {
    SimulatedWindow rt;
    grassMission(rt, 200);
    shell(rt, 201);
    // The tank is on 201 from 0 to 300 ms and on 202 at the 600 ms bang, so only the second shell,
    // aimed at 202, fails the mission.
    rt.key(KeyRight);  // into the blast
    rt.advance(300);
    rt.key(KeyRight);  // and out before the bang
    rt.advance(300);
    EXPECT_FALSE(rt.game().controls.Frame1);

    shell(rt, 202);
    rt.advance(600);
    EXPECT_TRUE(rt.game().controls.Frame1) << board(rt);
    EXPECT_TRUE(rt.game().controls.Image12);
}

TEST(Artillery, AMineTakesOverARunningBlast) {
    SimulatedWindow rt;
    grassMission(rt, 200, {{201, CellKind::Mine}});
    shell(rt, 50);
    rt.advance(200);  // two frames on 50
    // Stepping onto the mine moves the running blast to 201. Frames 3 to 5 and the bang follow
    // from there, so the failure comes 400 ms after the step.
    rt.key(KeyRight);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.targ, 201);
    rt.advance(300);  // frames 3, 4 and 5 land on the mine's cell
    EXPECT_EQ(g.board.cell(50).picture, Picture::Image9_2) << "the first cell keeps its last frame";
    EXPECT_EQ(g.board.cell(201).picture, Picture::Image9_5);
    rt.advance(100);
    EXPECT_TRUE(g.controls.Frame1) << "the failure comes sooner than 600 ms";
    EXPECT_EQ(rt.sound().cues, (std::vector{Cue::Bang, Cue::Bang}));
}

TEST(Artillery, ARunningBlastFailsAMissionJustWon) {
    SimulatedWindow rt;
    grassMission(rt, 200, {{201, CellKind::ControlSystem}});
    rt.arrange([](Game& g) { g.v.comp = 9; });
    shell(rt, 201);
    rt.advance(100);
    // The tenth smash wins first, and the running blast then fails the mission over the shown
    // victory picture.
    rt.key(KeyRight);
    const Game& g = rt.game();
    ASSERT_TRUE(g.controls.Image11);
    rt.advance(500);
    EXPECT_EQ(g.controls.Label2, "You have failed in your mission !!!");
    EXPECT_TRUE(g.controls.Image11);
    EXPECT_TRUE(g.controls.Image12) << "drawn over the victory picture";
}

TEST(Artillery, ABlastThatEndsAfterOkRaisesThePanelOverHeadquarters) {
    SimulatedWindow rt;
    grassMission(rt, 200, {{201, CellKind::ControlSystem}});
    rt.arrange([](Game& g) { g.v.comp = 9; });
    shell(rt, 201);
    rt.key(KeyRight);
    // Clicking button 5 goes back to headquarters while the blast still runs, and its bang still
    // raises the failure panel.
    rt.click(5);
    rt.advance(600);
    const Game& g = rt.game();
    EXPECT_TRUE(g.controls.Picture1);
    EXPECT_TRUE(g.controls.Frame1);
    EXPECT_EQ(g.controls.Label2, "You have failed in your mission !!!");
}

}  // namespace
}  // namespace tarnwick
