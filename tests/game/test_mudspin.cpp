// SPDX-License-Identifier: MIT
// In mud the tank spins clockwise, a cue every full turn, and after ten turns lurches one cell.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;

int count(const std::vector<Cue>& cues, Cue cue) {
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
}

TEST(MudSpin, TheFirstSpinLurchesOnTick41AndLaterOnesOnTick40) {
    SimulatedWindow rt;
    grassMission(rt, 129, {{130, CellKind::Mud}, {90, CellKind::Mud}});
    Game& g = rt.game();
    rt.key(KeyRight);
    ASSERT_EQ(g.v.curpic, 130);

    // Clockwise from up, one facing a tick.
    for (Picture facing : {Picture::Image4, Picture::Image5, Picture::Image6, Picture::Image7}) {
        rt.advance(30);
        EXPECT_EQ(g.board.cell(130).picture, facing) << "tick at " << rt.time() << " ms";
    }
    rt.advance(36 * 30);
    EXPECT_EQ(g.v.curpic, 130) << "still spinning after 40 ticks";
    EXPECT_EQ(count(rt.sound().cues, Cue::MudTurn), 9);
    EXPECT_EQ(g.board.cell(130).picture, Picture::Image7);
    rt.advance(30);
    EXPECT_NE(g.v.curpic, 130) << "lurch on tick 41";
    EXPECT_EQ(count(rt.sound().cues, Cue::MudTurn), 10);
    EXPECT_EQ(g.v.spinface, 1);
    EXPECT_EQ(g.board.cell(130).picture, Picture::Image2) << "mud left behind";

    // The second spin starts from the facing where the first stopped.
    rt.arrange([](Game& game) {
        game.v.curpic = 110;
        game.v.direc = 1;
    });
    rt.key(KeyUp);
    ASSERT_EQ(g.v.curpic, 90);
    rt.advance(39 * 30);
    EXPECT_EQ(g.v.curpic, 90);
    rt.advance(30);
    EXPECT_NE(g.v.curpic, 90) << "lurch on tick 40";
    EXPECT_EQ(count(rt.sound().cues, Cue::MudTurn), 20);
}

TEST(MudSpin, TheLurchFreesTheKeysStopsTheSpinAndRepeatsAsTheLastHeading) {
    SimulatedWindow rt(RandomStart::stirred(4));
    grassMission(rt, 150, {{130, CellKind::Mud}});
    rt.key(KeyUp);
    rt.advance(41 * 30);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.stuck, 0);
    EXPECT_FALSE(g.controls.Timer2);
    const auto heading = static_cast<Heading>(g.v.direc);
    EXPECT_EQ(g.board.cell(g.v.curpic).picture, tankPicture(heading));
    const int at = g.v.curpic;
    rt.key(' ');
    EXPECT_EQ(g.v.curpic, at + Board::step(heading)) << "space repeats the lurch's heading";
}

TEST(MudSpin, TheLurchDrawsAgainUntilItFindsTheOnlyOpenHeading) {
    // Cell 0 in mud: up and left are edges, 20 is rock, so only right is open.
    for (std::uint64_t start = 1; start <= 20; ++start) {
        SimulatedWindow rt(RandomStart::stirred(start));
        grassMission(rt, 0, {{0, CellKind::Mud}, {20, CellKind::Rock}});
        rt.arrange([](Game& g) { g.CheckArrival(); });
        rt.advance(41 * 30);
        EXPECT_EQ(rt.game().v.curpic, 1) << "start " << start;
        EXPECT_EQ(rt.game().v.direc, 4);
    }
}

// The tank spins in mud at cell 0 with rock at 20, so the lurch can only go right, to cell 1.
struct LurchCase {
    const char* name;
    CellKind into;     // the kind of cell 1
    int mineAt;        // a further hidden mine, or -1
    int stuck;         // after the lurch's arrival checks
    bool spinning;
    bool blasting;
    bool warning;
    int comp;
    Cue lastCue;       // MudTurn when the arrival played nothing
    friend void PrintTo(const LurchCase& c, std::ostream* os) { *os << c.name; }
};

class LurchArrival : public ::testing::TestWithParam<LurchCase> {};

TEST_P(LurchArrival, TheNewCellIsCheckedAfterTheKeysAreFreed) {
    const LurchCase c = GetParam();
    SimulatedWindow rt;
    grassMission(rt, 0, {{0, CellKind::Mud}, {20, CellKind::Rock}, {1, c.into}}, true);
    if (c.mineAt >= 0) rt.arrange([&](Game& g) { g.board.setKind(c.mineAt, CellKind::Mine); });
    rt.arrange([](Game& g) { g.CheckArrival(); });
    rt.advance(41 * 30);
    const Game& g = rt.game();
    ASSERT_EQ(g.v.curpic, 1) << board(rt);
    EXPECT_EQ(g.v.stuck, c.stuck);
    EXPECT_EQ(g.controls.Timer2, c.spinning);
    EXPECT_EQ(g.controls.Timer3, c.blasting);
    EXPECT_EQ(g.controls.Timer1, !c.blasting) << "only a mine stops the artillery";
    EXPECT_EQ(g.controls.Label1, c.warning);
    EXPECT_EQ(g.v.comp, c.comp);
    EXPECT_EQ(rt.sound().cues.back(), c.lastCue);
    if (c.into != CellKind::Mud) {
        EXPECT_EQ(g.board.kindOf(1), CellKind::Grass) << "smashed or set off";
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, LurchArrival, ::testing::Values(
    LurchCase{"grass", CellKind::Grass, -1, 0, false, false, false, 0, Cue::MudTurn},
    LurchCase{"besideAMine", CellKind::Grass, 2, 0, false, false, true, 0, Cue::MudTurn},
    LurchCase{"mud", CellKind::Mud, -1, 1, true, false, false, 0, Cue::MudTurn},
    LurchCase{"mine", CellKind::Mine, -1, 1, false, true, true, 0, Cue::Bang},
    LurchCase{"controlSystem", CellKind::ControlSystem, -1, 0, false, false, false, 1,
              Cue::SystemSmashed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MudSpin, DrawingDownOnTheBottomRowKeepsTheSpinGoing) {
    // Rock on every side but the board's edge: each lurch ends the moment it draws down.
    SimulatedWindow rt;
    grassMission(rt, 328, {{327, CellKind::Rock}, {329, CellKind::Rock}, {308, CellKind::Rock}});
    rt.arrange([](Game& g) {
        g.board.setKind(328, CellKind::Mud);
        g.CheckArrival();
    });
    const Game& g = rt.game();
    rt.advance(41 * 30);
    EXPECT_EQ(g.v.curpic, 328);
    EXPECT_EQ(g.v.spincount, 0);
    EXPECT_TRUE(g.controls.Timer2);
    EXPECT_EQ(g.v.stuck, 1);
    rt.advance(200 * 30);
    EXPECT_EQ(g.v.curpic, 328);
    EXPECT_EQ(count(rt.sound().cues, Cue::MudTurn), 60);

    rt.arrange([](Game& game) { game.board.setKind(329, CellKind::Grass); });
    rt.advance(400 * 30);  // each lurch draws right or down first, half and half
    EXPECT_EQ(g.v.curpic, 329);
    EXPECT_EQ(g.v.stuck, 0);
}

TEST(MudSpin, ASpinOutlivesAFailureAndCarriesIntoTheNextMission) {
    SimulatedWindow rt(RandomStart::stirred(8));
    grassMission(rt, 150, {{130, CellKind::Mud}});
    rt.key(KeyUp);
    rt.arrange([](Game& g) { g.MissionFailed(); });
    EXPECT_EQ(rt.game().v.stuck, 0);
    EXPECT_TRUE(rt.game().controls.Timer2);
    rt.click(5);
    rt.click(1);
    const Game& g = rt.game();
    ASSERT_EQ(g.v.curpic, 328);
    EXPECT_TRUE(g.controls.Timer2);
    rt.advance(41 * 30);
    // The spin lurches from 328: up, left or right, or keeps spinning when it drew down.
    EXPECT_TRUE(g.v.curpic == 308 || g.v.curpic == 327 || g.v.curpic == 329 ||
                (g.v.curpic == 328 && g.controls.Timer2))
        << board(rt);
}

}  // namespace
}  // namespace tarnwick
