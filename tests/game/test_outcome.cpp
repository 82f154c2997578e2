// SPDX-License-Identifier: MIT
// Victory and failure wipe the board and raise the outcome panel; "OK" returns to headquarters.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::grassMission;

// LiveBoard raises the panel and a victory message by hand with counters set and nothing wiped.
// After "OK" the board must still be all grass painted Image1, with counters at zero, so the click
// does the wiping itself. Clicking 1 afterwards deals a fresh board with 10 control systems.
TEST(Outcome, OkClearsThePanelAndReturnsToHeadquartersAfterEitherOutcome) {
    // "OK" wipes the mission itself: shown on a panel raised over a board nobody has wiped.
    enum class Before { Victory, Failure, LiveBoard };
    for (const Before before : {Before::Victory, Before::Failure, Before::LiveBoard}) {
        // The enum is printed as its number to show which starting state failed.
        SCOPED_TRACE(static_cast<int>(before));
        SimulatedWindow rt;
        grassMission(rt, 200, {{50, CellKind::Mud}, {60, CellKind::Mine}}, true);
        rt.arrange([before](Game& g) {
            if (before == Before::Victory) g.Victory();
            if (before == Before::Failure) g.MissionFailed();
            if (before == Before::LiveBoard) {
                g.v.comp = 4;
                g.v.num = 3;
                g.controls.Frame1 = g.controls.Image11 = true;
                g.controls.Label2 = "Well done, You have disabled the mine field and made the "
                                    "world a safe place again !!!";
            }
        });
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
        EXPECT_EQ(g.board.cell(50).picture, Picture::Image1);
        EXPECT_EQ(g.board.cell(200).picture, Picture::Image1) << "the tank is wiped off";

        rt.click(1);
        EXPECT_EQ(g.board.countKind(CellKind::ControlSystem), 10) << "a fresh board";
    }
}

// The smash at 201 is the tenth and wins, while the mine at 202 beside it raises the warning. The
// warning survives "OK" and a new mission; only the next key press hides it.
TEST(Outcome, TheWarningOutlivesTheMissionUntilTheNextKeyPress) {
    SimulatedWindow rt;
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

// After a failure, with the panel still up and no "OK", the left arrow still moves the tank from
// 205 to 204 and paints Image7.
TEST(Outcome, KeysBehindThePanelDriveTheTankOverTheWipedBoard) {
    SimulatedWindow rt;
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
