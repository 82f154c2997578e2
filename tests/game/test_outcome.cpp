// SPDX-License-Identifier: MIT
// Victory and failure wipe the board and raise the outcome panel; "OK" returns to headquarters.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::grassMission;

TEST(Outcome, OkClearsThePanelAndReturnsToHeadquartersAfterEitherOutcome) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "victory" : "failure");
        SimulatedRuntime rt;
        grassMission(rt, 200, {{50, CellKind::Mud}, {60, CellKind::Mine}}, true);
        rt.arrange([won](Game& g) { won ? g.Victory() : g.MissionFailed(); });
        rt.click(5);
        const Game& g = rt.game();
        EXPECT_TRUE(g.controls.Picture1);
        EXPECT_FALSE(g.controls.Frame1);
        EXPECT_FALSE(g.controls.Image11);
        EXPECT_FALSE(g.controls.Image12);
        EXPECT_TRUE(g.controls.Label2.empty());
        EXPECT_FALSE(g.controls.Timer1);
        EXPECT_EQ(g.v.comp, 0);
        EXPECT_EQ(g.v.num, 0);
        EXPECT_EQ(g.board.countKind(CellKind::Grass), Board::Size);

        rt.click(1);
        EXPECT_EQ(g.board.countKind(CellKind::ControlSystem), 10) << "a fresh board";
    }
}

TEST(Outcome, TheWarningOutlivesTheMissionUntilTheNextKeyPress) {
    SimulatedRuntime rt;
    grassMission(rt, 200, {{202, CellKind::Mine}, {201, CellKind::ControlSystem}});
    rt.arrange([](Game& g) { g.v.comp = 9; });
    rt.key(KeyRight);
    const Game& g = rt.game();
    ASSERT_TRUE(g.controls.Frame1);
    EXPECT_TRUE(g.controls.Label1);
    rt.click(5);
    rt.click(1);
    EXPECT_TRUE(g.controls.Label1);
    rt.key(KeyUp);
    EXPECT_FALSE(g.controls.Label1);
}

TEST(Outcome, KeysBehindThePanelDriveTheTankOverTheWipedBoard) {
    SimulatedRuntime rt;
    grassMission(rt, 205);
    rt.arrange([](Game& g) { g.MissionFailed(); });
    rt.key(KeyLeft);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.curpic, 204);
    EXPECT_EQ(g.board.cell(204).picture, Picture::Image7);
    EXPECT_TRUE(g.controls.Frame1);
}

}  // namespace
}  // namespace tarnwick
