// SPDX-License-Identifier: MIT
// In mud the tank spins clockwise, a cue every full turn, and after ten turns lurches one cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;

int count(const std::vector<int>& cues, int cue) {
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
}

TEST(MudSpin, TheFirstSpinLurchesOnTick41AndLaterOnesOnTick40) {
    SimulatedRuntime rt;
    grassMission(rt, 150, {{130, CellKind::Mud}, {90, CellKind::Mud}});
    Game& g = rt.game();
    rt.key(KeyUp);
    ASSERT_EQ(g.v.curpic, 130);

    rt.advance(40 * Timer2Interval);
    EXPECT_EQ(g.v.curpic, 130) << "still spinning after 40 ticks";
    EXPECT_EQ(count(rt.sound().cues, 3), 9);
    EXPECT_EQ(g.board.cell(130).picture, Picture::Image7) << "the spin turns clockwise to left";
    rt.advance(Timer2Interval);
    EXPECT_NE(g.v.curpic, 130) << "lurch on tick 41";
    EXPECT_EQ(count(rt.sound().cues, 3), 10);
    EXPECT_EQ(g.v.spinface, 1);
    EXPECT_EQ(g.board.cell(130).picture, Picture::Image2) << "mud left behind";

    // The second spin starts from the facing where the first stopped.
    rt.arrange([](Game& game) {
        game.v.curpic = 110;
        game.v.direc = 1;
    });
    rt.key(KeyUp);
    ASSERT_EQ(g.v.curpic, 90);
    rt.advance(39 * Timer2Interval);
    EXPECT_EQ(g.v.curpic, 90);
    rt.advance(Timer2Interval);
    EXPECT_NE(g.v.curpic, 90) << "lurch on tick 40";
    EXPECT_EQ(count(rt.sound().cues, 3), 20);
}

TEST(MudSpin, TheLurchFreesTheKeysStopsTheSpinAndRepeatsAsTheLastHeading) {
    SimulatedRuntime rt(4);
    grassMission(rt, 150, {{130, CellKind::Mud}});
    rt.key(KeyUp);
    rt.advance(41 * Timer2Interval);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.stuck, 0);
    EXPECT_FALSE(g.controls.Timer2);
    const int heading = g.v.direc;
    EXPECT_EQ(g.board.cell(g.v.curpic).picture, tankPicture(heading));
    const int at = g.v.curpic;
    rt.key(' ');
    const int step[] = {0, -20, 20, -1, 1};
    EXPECT_EQ(g.v.curpic, at + step[heading]) << "space repeats the lurch's heading";
}

TEST(MudSpin, TheLurchDrawsAgainUntilItFindsTheOnlyOpenHeading) {
    // Cell 0 in mud: up and left are edges, 20 is rock, so only right is open.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        SimulatedRuntime rt(seed);
        grassMission(rt, 0, {{0, CellKind::Mud}, {20, CellKind::Rock}});
        rt.arrange([](Game& g) { g.CheckArrival(); });
        rt.advance(41 * Timer2Interval);
        EXPECT_EQ(rt.game().v.curpic, 1) << "seed " << seed;
        EXPECT_EQ(rt.game().v.direc, 4);
    }
}

TEST(MudSpin, DrawingDownOnTheBottomRowKeepsTheSpinGoing) {
    // Rock on every side but the board's edge: each lurch ends the moment it draws down.
    SimulatedRuntime rt;
    grassMission(rt, 328, {{327, CellKind::Rock}, {329, CellKind::Rock}, {308, CellKind::Rock}});
    rt.arrange([](Game& g) {
        g.board.setKind(328, CellKind::Mud);
        g.CheckArrival();
    });
    const Game& g = rt.game();
    rt.advance(41 * Timer2Interval);
    EXPECT_EQ(g.v.curpic, 328);
    EXPECT_EQ(g.v.spincount, 0);
    EXPECT_TRUE(g.controls.Timer2);
    EXPECT_EQ(g.v.stuck, 1);
    rt.advance(200 * Timer2Interval);
    EXPECT_EQ(g.v.curpic, 328);
    EXPECT_EQ(count(rt.sound().cues, 3), 60);

    rt.arrange([](Game& game) { game.board.setKind(329, CellKind::Grass); });
    rt.advance(400 * Timer2Interval);  // each lurch draws right or down first, half and half
    EXPECT_EQ(g.v.curpic, 329);
    EXPECT_EQ(g.v.stuck, 0);
}

TEST(MudSpin, ASpinOutlivesAFailureAndCarriesIntoTheNextMission) {
    SimulatedRuntime rt(8);
    grassMission(rt, 150, {{130, CellKind::Mud}});
    rt.key(KeyUp);
    rt.arrange([](Game& g) { g.MissionFailed(); });
    EXPECT_EQ(rt.game().v.stuck, 0);
    EXPECT_TRUE(rt.game().controls.Timer2);
    rt.click(5);
    rt.click(1);
    const Game& g = rt.game();
    ASSERT_EQ(g.v.curpic, StartCell);
    EXPECT_TRUE(g.controls.Timer2);
    rt.advance(41 * Timer2Interval);
    // The spin lurches from 328: up, left or right, or keeps spinning when it drew down.
    EXPECT_TRUE(g.v.curpic == 308 || g.v.curpic == 327 || g.v.curpic == 329 ||
                (g.v.curpic == StartCell && g.controls.Timer2))
        << board(rt);
}

}  // namespace
}  // namespace tarnwick
