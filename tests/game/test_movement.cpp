// SPDX-License-Identifier: MIT
// One step rule for keys and the mud lurch: edges and rocks block, nothing ever wraps.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;

// blockedHeading is the heading StepResult reports when the step is refused. It is only checked
// for BlockedAtEdge rows and is 0 in the Completed rows.
struct EdgeCase {
    int tank;
    int heading;
    StepResult::Outcome outcome;
    int blockedHeading;
    int endsAt;
    // Gives gtest a readable description of the parameter in failure messages.
    friend void PrintTo(const EdgeCase& c, std::ostream* os) {
        *os << "tank " << c.tank << " heading " << c.heading;
    }
};

class StepAtEdge : public ::testing::TestWithParam<EdgeCase> {};

// Clearing the change set first means changed() reflects only this one step, so a refused step can
// be shown to repaint no cell.
TEST_P(StepAtEdge, BlocksAtTheBoardsEdgesWithoutWrapping) {
    const EdgeCase c = GetParam();
    SimulatedWindow rt;
    grassMission(rt, c.tank);
    Game& g = rt.game();
    g.board.clearChanged();
    // Setting direc directly skips key handling; StepTank reads the heading from v.direc.
    g.v.direc = c.heading;

    const StepResult result = g.StepTank();

    EXPECT_EQ(result.outcome, c.outcome);
    if (c.outcome == StepResult::BlockedAtEdge) {
        EXPECT_EQ(static_cast<int>(result.heading), c.blockedHeading);
        EXPECT_TRUE(g.board.changed().none()) << "a blocked step paints nothing";
    }
    EXPECT_EQ(g.v.curpic, c.endsAt);
}

// The board has 20 columns and 340 cells (0 to 339). Stepping right from 19 or left from 20 would
// land in the neighbouring row by index, and both are refused. Heading 0 reports heading 1 as
// blocked because it steps as up.
INSTANTIATE_TEST_SUITE_P(Edges, StepAtEdge, ::testing::Values(
    EdgeCase{0, 1, StepResult::BlockedAtEdge, 1, 0},
    EdgeCase{0, 3, StepResult::BlockedAtEdge, 3, 0},
    EdgeCase{0, 0, StepResult::BlockedAtEdge, 1, 0},    // no heading yet: steps up
    EdgeCase{19, 4, StepResult::BlockedAtEdge, 4, 19},  // no wrap to 20
    EdgeCase{20, 3, StepResult::BlockedAtEdge, 3, 20},  // no wrap to 19
    EdgeCase{339, 2, StepResult::BlockedAtEdge, 2, 339},
    EdgeCase{339, 4, StepResult::BlockedAtEdge, 4, 339},
    EdgeCase{19, 2, StepResult::Completed, 0, 39},
    EdgeCase{319, 2, StepResult::Completed, 0, 339},    // the last cell is still on the board
    EdgeCase{20, 1, StepResult::Completed, 0, 0},
    EdgeCase{339, 3, StepResult::Completed, 0, 338},
    EdgeCase{328, 0, StepResult::Completed, 0, 308}),
    [](const auto& info) {
        // Builds names such as "from19heading4" from the start cell and heading.
        return "from" + std::to_string(info.param.tank) + "heading" + std::to_string(info.param.heading);
    });

// checkpic holds the cell that was examined (30), even though the tank stays on 50 with its
// picture unchanged.
TEST(Step, RockAheadBlocksAndLeavesTheTankAsItWas) {
    SimulatedWindow rt;
    grassMission(rt, 50, {{30, CellKind::Rock}});
    Game& g = rt.game();
    g.v.direc = 1;
    EXPECT_EQ(g.StepTank().outcome, StepResult::BlockedByRock);
    EXPECT_EQ(g.v.curpic, 50);
    EXPECT_EQ(g.v.checkpic, 30);
    EXPECT_EQ(g.board.cell(50).picture, Picture::Image4);
}

// Maps the kind of the cell the tank leaves to the picture that cell is repainted with.
struct RestCase {
    CellKind left;
    Picture restsAs;
    friend void PrintTo(const RestCase& c, std::ostream* os) {
        *os << "leaving kind " << static_cast<int>(c.left);
    }
};

class StepLeaves : public ::testing::TestWithParam<RestCase> {};

// The left cell's kind is set under the tank before it steps right to 46. Mine and ControlSystem
// rest as Image1, the grass picture, while mud and rock show their own pictures.
TEST_P(StepLeaves, TheOldCellShowsItsRestingPictureAndTheTankFacesTheHeading) {
    const RestCase c = GetParam();
    SimulatedWindow rt;
    grassMission(rt, 45);
    Game& g = rt.game();
    g.board.setKind(45, c.left);
    g.v.direc = 4;

    ASSERT_EQ(g.StepTank().outcome, StepResult::Completed);

    EXPECT_EQ(g.board.cell(45).picture, c.restsAs);
    EXPECT_EQ(g.board.cell(46).picture, Picture::Image5);
    EXPECT_EQ(g.v.curpic, 46);
    EXPECT_EQ(g.board.kindOf(45), c.left) << "a step never changes a kind";
}

INSTANTIATE_TEST_SUITE_P(Kinds, StepLeaves, ::testing::Values(
    RestCase{CellKind::Grass, Picture::Image1},
    RestCase{CellKind::Mud, Picture::Image2},
    RestCase{CellKind::Rock, Picture::Image3},
    RestCase{CellKind::Mine, Picture::Image1},
    RestCase{CellKind::ControlSystem, Picture::Image1}),
    [](const auto& info) { return "kind" + std::to_string(static_cast<int>(info.param.left)); });

// Each heading steps from 150 onto open grass, and the new cell shows that heading's picture: 1
// Image4, 2 Image6, 3 Image7, 4 Image5.
TEST(Step, EachHeadingPaintsItsOwnTankPicture) {
    const std::pair<int, Picture> headings[] = {
        {1, Picture::Image4}, {2, Picture::Image6}, {3, Picture::Image7}, {4, Picture::Image5}};
    for (auto [heading, picture] : headings) {
        SimulatedWindow rt;
        grassMission(rt, 150);
        rt.game().v.direc = heading;
        ASSERT_EQ(rt.game().StepTank().outcome, StepResult::Completed);
        EXPECT_EQ(rt.game().board.cell(rt.game().v.curpic).picture, picture) << heading;
    }
}

}  // namespace
}  // namespace tarnwick
