// SPDX-License-Identifier: MIT
// Headquarters, briefing and quit.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

TEST(Screens, LoadShowsHeadquarters) {
    SimulatedWindow rt;
    const Controls& c = rt.game().controls;
    EXPECT_TRUE(c.Picture1);
    EXPECT_FALSE(c.Picture2);
    EXPECT_FALSE(c.Frame1);
    EXPECT_FALSE(c.Label1);
    EXPECT_FALSE(c.Timer1 || c.Timer2 || c.Timer3);
}

TEST(Screens, BriefingAndBackLeaveHeadquartersAsAtStart) {
    SimulatedWindow rt;
    // Copied before any click, so the label can be compared once the briefing has been opened and
    // left again.
    const Controls start = rt.game().controls;
    // Click 2 opens the briefing, click 4 goes back to headquarters, and click 1 starts the
    // mission, which builds the board.
    rt.click(2);
    EXPECT_FALSE(rt.game().controls.Picture1);
    EXPECT_TRUE(rt.game().controls.Picture2);
    rt.click(4);
    EXPECT_TRUE(rt.game().controls.Picture1);
    EXPECT_FALSE(rt.game().controls.Picture2);
    EXPECT_EQ(rt.game().controls.Label2, start.Label2);
    rt.click(1);
    EXPECT_FALSE(rt.game().controls.Picture1);
    EXPECT_EQ(rt.game().board.countKind(CellKind::ControlSystem), 10);
}

TEST(Screens, ChickenOutEndsAtOnceWhateverTimersRun) {
    SimulatedWindow rt;
    // The tank at 200 steps up onto the mud at 180, so the spin is under way and the artillery is
    // armed when click 3 ends the game.
    testing::grassMission(rt, 200, {{180, CellKind::Mud}}, true);
    rt.key(KeyUp);
    rt.click(3);
    EXPECT_TRUE(rt.ended());
    EXPECT_FALSE(rt.tickNext()) << "no timer ticks after the end";
}

}  // namespace
}  // namespace tarnwick
