// SPDX-License-Identifier: MIT
// Virtual time ticks each enabled timer on its own rhythm, whatever else happens in between.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::grassMission;

// Let time pass to `until` in small steps, with a handler that changes nothing after each step.
void busyUntil(SimulatedWindow& rt, std::int64_t until) {
    while (rt.time() < until) {
        rt.advance(std::min<std::int64_t>(7, until - rt.time()));
        rt.arrange([](Game&) {});
    }
}

TEST(SimulatedWindow, EachTimerKeepsItsOwnRhythmWhileOthersRunAndEventsComeBetween) {
    SimulatedWindow rt;
    grassMission(rt, 150, {{130, CellKind::Mud}}, true);  // the artillery is due at 4000 ms
    const Game& g = rt.game();

    busyUntil(rt, 1000);
    rt.key(KeyUp);  // into the mud: the spin ticks every 30 ms and lurches on tick 41
    ASSERT_EQ(g.v.curpic, 130);
    busyUntil(rt, 1010);
    rt.arrange([](Game& game) {  // a blast on cell 10, a frame every 100 ms
        game.v.targ = 10;
        game.controls.Timer3 = true;
    });

    busyUntil(rt, 1509);
    EXPECT_EQ(g.board.cell(10).picture, Picture::Image9_4);
    busyUntil(rt, 1510);
    EXPECT_EQ(g.board.cell(10).picture, Picture::Image9_5);
    busyUntil(rt, 1609);
    EXPECT_TRUE(g.controls.Timer3);
    busyUntil(rt, 1610);
    EXPECT_FALSE(g.controls.Timer3) << "the bang";

    busyUntil(rt, 2229);
    EXPECT_EQ(g.v.curpic, 130);
    EXPECT_EQ(g.v.spincount, 9);
    busyUntil(rt, 2230);
    EXPECT_NE(g.v.curpic, 130) << "the lurch";

    busyUntil(rt, 3999);
    EXPECT_FALSE(g.controls.Timer3);
    busyUntil(rt, 4000);
    EXPECT_TRUE(g.controls.Timer3) << "the shell";
}

}  // namespace
}  // namespace tarnwick
