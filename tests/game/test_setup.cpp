// SPDX-License-Identifier: MIT
// "Start Mission" builds a fresh board with exactly ten control systems and the tank at 328.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;

// Runs 300 seeded starts. The shown table is indexed by the kind's numeric value, which must be 1
// to 5, so slot 0 only pads it.
TEST(Setup, EveryBoardKeepsItsInvariantsOverManyStarts) {
    // What each kind shows on a fresh board: hidden mines look like grass.
    const Picture shown[] = {Picture::Image1 /* unused */, Picture::Image1, Picture::Image2,
                             Picture::Image3, Picture::Image1, Picture::Image10};
    int multiPass = 0;
    bool firstPlaceUsed = false, lastPlaceUsed = false;
    for (std::uint64_t start = 1; start <= 300; ++start) {
        SimulatedWindow rt(RandomStart::stirred(start));
        rt.click(1);
        const Game& g = rt.game();
        // Any failure in this pass prints the whole board.
        SCOPED_TRACE(board(rt));

        int systems = 0;
        for (int i = 0; i < Board::Size; ++i) {
            const Cell& cell = g.board.cell(i);
            const int kind = static_cast<int>(cell.kind);
            ASSERT_TRUE(kind >= 1 && kind <= 5) << i;
            // Cell 328 shows the tank instead; it is checked after the loop.
            if (i != 328) {
                EXPECT_EQ(cell.picture, shown[kind]) << i;
            }
            if (cell.kind == CellKind::ControlSystem) {
                ++systems;
                // Systems are drawn only within cells 1 to 259, and the two flags prove that both
                // ends are reached across all starts.
                EXPECT_TRUE(i >= 1 && i <= 259) << i;
                firstPlaceUsed |= i == 1;
                lastPlaceUsed |= i == 259;
            }
            // Cells 320 and up form the bottom row, which holds only plain grass apart from the
            // tank's cell.
            if (i >= 320 && i != 328) {
                EXPECT_EQ(cell.kind, CellKind::Grass) << i;
                EXPECT_EQ(cell.picture, Picture::Image1) << i;
            }
        }
        EXPECT_EQ(systems, 10);
        EXPECT_EQ(g.v.curpic, 328);
        EXPECT_EQ(g.board.kindOf(328), CellKind::Grass);
        EXPECT_EQ(g.board.cell(328).picture, Picture::Image4);
        EXPECT_EQ(g.v.num, 0);
        EXPECT_FALSE(g.controls.Picture1);
        EXPECT_TRUE(g.controls.Timer1);

        // One clock reading per terrain cell: a pass with a repeated draw is built again whole.
        ASSERT_EQ(rt.clockReads() % Board::Size, 0);
        // More reads than one board's worth means at least one pass was thrown away and built
        // again.
        if (rt.clockReads() > Board::Size) ++multiPass;
    }
    EXPECT_GT(multiPass, 10) << "some starts must hit a repeated control-system draw";
    EXPECT_TRUE(firstPlaceUsed && lastPlaceUsed) << "control systems reach cells 1 and 259";
}

// Values set before click 1 outlive the start, while Timer2 and Timer3 are off afterwards.
TEST(Setup, LeavesWhatTheLastMissionLeftExceptTankAndBoard) {
    SimulatedWindow rt(RandomStart::stirred(3));
    rt.arrange([](Game& g) {
        g.v.direc = 3;
        g.v.stuck = 0;
        g.v.spinface = 2;
        g.v.blastframe = 4;
        g.controls.Label1 = true;
    });
    rt.click(1);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.direc, 3);
    EXPECT_EQ(g.v.spinface, 2);
    EXPECT_EQ(g.v.blastframe, 4);
    EXPECT_TRUE(g.controls.Label1);
    EXPECT_FALSE(g.controls.Timer2);
    EXPECT_FALSE(g.controls.Timer3);
}

TEST(Setup, TheArtilleryFiresFourSecondsAfterTheStart) {
    SimulatedWindow rt(RandomStart::stirred(5));
    rt.click(1);
    // Even 3999 ms in one step is still short of the artillery; the next 1 ms turns Timer3 on.
    rt.advance(3999);
    EXPECT_FALSE(rt.game().controls.Timer3);
    rt.advance(1);
    EXPECT_TRUE(rt.game().controls.Timer3);
}

}  // namespace
}  // namespace tarnwick
