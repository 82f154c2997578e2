// SPDX-License-Identifier: MIT
// Arrows turn and step the tank, any other key repeats the last heading, F7 frames the mines.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;

// The rock at 130 is directly above the tank at 150. Pressing up therefore leaves the tank on 150
// but repaints it from Image5 to Image4, the up-facing picture. The press also hides the mine
// warning even though the step was blocked.
TEST(Keyboard, AnArrowAgainstRockTurnsTheTankAndHidesTheWarning) {
    SimulatedWindow rt;
    grassMission(rt, 150, {{130, CellKind::Rock}});
    rt.arrange([](Game& g) {
        g.board.paint(150, Picture::Image5);
        g.controls.Label1 = true;
    });
    rt.key(KeyUp);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.curpic, 150);
    EXPECT_EQ(g.board.cell(150).picture, Picture::Image4);
    EXPECT_FALSE(g.controls.Label1);
}

// Each row pairs a raw key code with the heading it sets, the tank picture for that heading and
// the cell offset of one step. Rows are 20 cells wide, so up and down move by 20 and left and
// right by 1. For example, code 38 from 150 sets heading 1 and paints cell 130 with Image4.
TEST(Keyboard, EachArrowCodeTurnsAndStepsItsOwnWay) {
    struct Arrow {
        int code;
        int heading;
        Picture faces;
        int step;
    };
    for (const Arrow a : {Arrow{37, 3, Picture::Image7, -1}, Arrow{38, 1, Picture::Image4, -20},
                          Arrow{39, 4, Picture::Image5, 1}, Arrow{40, 2, Picture::Image6, 20}}) {
        // Tags every failure with the key code, because all four arrows run in one test body.
        SCOPED_TRACE(a.code);
        SimulatedWindow rt;
        grassMission(rt, 150);
        rt.key(a.code);
        const Game& g = rt.game();
        EXPECT_EQ(g.v.direc, a.heading);
        EXPECT_EQ(g.v.curpic, 150 + a.step);
        EXPECT_EQ(g.board.cell(150 + a.step).picture, a.faces);
    }
}

// The right arrow moves the tank from 140 to 141 and sets heading 4. The three other keys each
// repeat that heading: 142, then 143, then the rock at 144 blocks the last step.
TEST(Keyboard, OtherKeysRepeatTheLastHeading) {
    SimulatedWindow rt;
    grassMission(rt, 140, {{144, CellKind::Rock}});
    rt.key(KeyRight);
    for (int code : {32 /* space */, 65 /* A */, 16 /* Shift */}) rt.key(code);
    EXPECT_EQ(rt.game().v.curpic, 143) << "four steps right, the last one stopped by rock";
    EXPECT_EQ(rt.game().v.direc, 4);
}

// With heading still 0, a non-arrow key steps as if facing up (328 to 308) and paints the up
// picture. It does not store a heading, so direc stays 0.
TEST(Keyboard, BeforeAnyHeadingAKeyStepsUp) {
    SimulatedWindow rt;
    grassMission(rt, 328);
    rt.key(' ');
    const Game& g = rt.game();
    EXPECT_EQ(g.v.curpic, 308) << board(rt);
    EXPECT_EQ(g.board.cell(308).picture, Picture::Image4);
    EXPECT_EQ(g.v.direc, 0);
}

// Heading 4 from the first mission survives MissionFailed, the "OK" click and the new mission.
// Space then tries 329, which is rock, and leaves the tank's Image4 picture alone, because only an
// arrow repaints the facing.
TEST(Keyboard, OtherKeysTurnNothingSoANewMissionsTankStillFacesUp) {
    SimulatedWindow rt;
    grassMission(rt, 200);
    rt.key(KeyRight);
    rt.arrange([](Game& g) { g.MissionFailed(); });
    rt.click(5);
    grassMission(rt, 328, {{329, CellKind::Rock}});
    rt.key(' ');
    const Game& g = rt.game();
    EXPECT_EQ(g.v.direc, 4) << "the heading outlives the mission";
    EXPECT_EQ(g.v.curpic, 328) << "blocked by the rock to the right";
    EXPECT_EQ(g.board.cell(328).picture, Picture::Image4);
}

TEST(Keyboard, KeysAreIgnoredWhileStuck) {
    SimulatedWindow rt;
    grassMission(rt, 150, {{160, CellKind::Mine}});
    rt.arrange([](Game& g) {
        g.v.stuck = 1;
        g.controls.Label1 = true;
    });
    // Copies the whole game, because g below is a reference that would show later changes.
    const Game before = rt.game();
    for (int code : {KeyUp, KeyDown, KeyLeft, KeyRight, KeyF7, 32}) rt.key(code);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.curpic, before.v.curpic);
    EXPECT_EQ(g.v.direc, before.v.direc);
    EXPECT_TRUE(g.controls.Label1);
    EXPECT_EQ(g.board.cell(150).picture, Picture::Image4);
    EXPECT_EQ(rt.flashes(), 0);
}

// Mines sit on the first cell, the last cell and one inner cell; the mud at 78 must stay unframed.
TEST(Keyboard, F7FramesEveryHiddenMineForAMomentThenClearsThem) {
    SimulatedWindow rt;
    grassMission(rt, 150, {{0, CellKind::Mine}, {77, CellKind::Mine}, {339, CellKind::Mine},
                           {78, CellKind::Mud}});
    rt.arrange([](Game& g) { g.controls.Label1 = true; });
    rt.key(118);  // F7
    // Waiting the full hold lets the flash finish, so the borders are cleared again when checked
    // below.
    rt.advance(FlashHoldMs);
    const Game& g = rt.game();
    EXPECT_EQ(rt.flashes(), 1);
    // Walks every cell, so no non-mine cell may be framed in the flash or left framed after it.
    for (int i = 0; i < Board::Size; ++i) {
        const bool mine = i == 0 || i == 77 || i == 339;
        EXPECT_EQ(rt.flashedBorders()[i], mine ? 1 : 0) << i;
        EXPECT_EQ(g.board.cell(i).border, 0) << i;
    }
    EXPECT_EQ(g.v.curpic, 150) << "F7 does not step";
    EXPECT_FALSE(g.controls.Label1);
}

}  // namespace
}  // namespace tarnwick
