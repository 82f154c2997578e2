// SPDX-License-Identifier: MIT
// After every completed step: the mine warning, then smash, trap or blow up by the cell's kind.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;

struct ProbeCase {
    int from;
    int key;
    int mine;
    bool warns;
    int secondMine = -1;
    friend void PrintTo(const ProbeCase& c, std::ostream* os) {
        *os << "from " << c.from << " key " << c.key << " mine " << c.mine;
        if (c.secondMine >= 0) *os << " and " << c.secondMine;
    }
};

class MineProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(MineProbe, LooksAtTheFourNeighboursByIndexWrappingAcrossRows) {
    const ProbeCase c = GetParam();
    SimulatedWindow rt;
    grassMission(rt, c.from, {{c.mine, CellKind::Mine}});
    if (c.secondMine >= 0)
        rt.arrange([&](Game& g) { g.board.setKind(c.secondMine, CellKind::Mine); });
    rt.key(c.key);
    EXPECT_EQ(rt.game().controls.Label1, c.warns) << board(rt);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, MineProbe, ::testing::Values(
    ProbeCase{105, KeyRight, 107, true},   // right of the new cell
    ProbeCase{105, KeyRight, 105, true},   // left: the cell just left
    ProbeCase{105, KeyRight, 126, true},   // below
    ProbeCase{105, KeyRight, 86, true},    // above
    ProbeCase{105, KeyRight, 127, false},  // diagonal
    ProbeCase{38, KeyRight, 40, true},     // from the right column, +1 is the next row's first cell
    ProbeCase{41, KeyLeft, 39, true},      // from the left column, -1 is the row above's last cell
    ProbeCase{338, KeyRight, 320, false},  // at 339: no +1, no +20, nothing read past the board
    ProbeCase{21, KeyLeft, 0, true},
    ProbeCase{105, KeyRight, 107, true, 126}),  // two mines: the warning is set, never toggled
    [](const auto& info) {
        const ProbeCase& c = info.param;
        const std::string second = c.secondMine >= 0 ? "and" + std::to_string(c.secondMine) : "";
        return "from" + std::to_string(c.from) + "key" + std::to_string(c.key) + "mine" +
               std::to_string(c.mine) + second;
    });

TEST(Arrival, ALurchAwayFromAMineLeavesTheWarningShown) {
    // Mud at 39 in the right column: the mine at 40 is its +1 neighbour by index, the edge and
    // the rocks at 19 and 59 leave the lurch only the way back to 38, away from the mine.
    SimulatedWindow rt;
    grassMission(rt, 38, {{39, CellKind::Mud}, {40, CellKind::Mine}, {19, CellKind::Rock},
                          {59, CellKind::Rock}});
    rt.key(KeyRight);
    ASSERT_TRUE(rt.game().controls.Label1);
    rt.advance(41 * 30);
    ASSERT_EQ(rt.game().v.curpic, 38) << "the lurch";
    EXPECT_TRUE(rt.game().controls.Label1) << "only a key press hides the warning";
}

TEST(Arrival, SmashingAControlSystemTurnsItToGrassUnderTheTank) {
    SimulatedWindow rt;
    grassMission(rt, 200, {{201, CellKind::ControlSystem}});
    rt.key(KeyRight);
    const Game& g = rt.game();
    EXPECT_EQ(g.board.kindOf(201), CellKind::Grass);
    EXPECT_EQ(g.board.cell(201).picture, Picture::Image5);
    EXPECT_EQ(g.v.comp, 1);
    EXPECT_EQ(rt.sound().cues, std::vector{Cue::SystemSmashed});
    rt.key(KeyRight);
    EXPECT_EQ(g.board.cell(201).picture, Picture::Image1);
}

TEST(Arrival, TheTenthControlSystemWinsTheMission) {
    SimulatedWindow rt;
    grassMission(rt, 200, {{201, CellKind::ControlSystem}}, true);
    rt.arrange([](Game& g) { g.v.comp = 9; });
    rt.key(KeyRight);
    const Game& g = rt.game();
    EXPECT_EQ(rt.sound().cues, std::vector{Cue::SystemSmashed});
    EXPECT_TRUE(g.controls.Frame1);
    EXPECT_TRUE(g.controls.Image11);
    EXPECT_FALSE(g.controls.Image12);
    EXPECT_EQ(g.controls.Label2, "Well done, You have disabled the mine field and made the world "
                                 "a safe place again !!!");
    EXPECT_FALSE(g.controls.Timer1);
    EXPECT_EQ(g.v.comp, 0);
    EXPECT_EQ(g.v.num, 0);
    EXPECT_EQ(g.board.countKind(CellKind::Grass), Board::Size);
    EXPECT_EQ(g.board.cell(201).picture, Picture::Image1) << "the tank is wiped off";
}

TEST(Arrival, MudLocksTheKeysAndStartsTheSpinSilently) {
    SimulatedWindow rt;
    grassMission(rt, 200, {{180, CellKind::Mud}});
    rt.key(KeyUp);
    const Game& g = rt.game();
    EXPECT_EQ(g.v.stuck, 1);
    EXPECT_TRUE(g.controls.Timer2);
    EXPECT_EQ(g.board.kindOf(180), CellKind::Mud);
    EXPECT_TRUE(rt.sound().cues.empty());
}

TEST(Arrival, AMineBangsAtOnceStopsTheArtilleryAndFailsOnTheTanksCell600msLater) {
    SimulatedWindow rt;
    grassMission(rt, 205, {{204, CellKind::Mine}}, true);
    rt.key(KeyLeft);
    const Game& g = rt.game();
    EXPECT_EQ(rt.sound().cues, std::vector{Cue::Bang});
    EXPECT_FALSE(g.controls.Timer1);
    EXPECT_EQ(g.v.stuck, 1);
    EXPECT_EQ(g.v.targ, 204);
    EXPECT_TRUE(g.controls.Timer3);

    rt.key(KeyRight);  // locked
    EXPECT_EQ(g.v.curpic, 204);

    rt.advance(500);
    EXPECT_EQ(g.board.cell(204).picture, Picture::Image9_5);
    EXPECT_FALSE(g.controls.Frame1);
    rt.advance(100);
    EXPECT_EQ(rt.sound().cues, (std::vector{Cue::Bang, Cue::Bang}));
    EXPECT_TRUE(g.controls.Frame1);
    EXPECT_TRUE(g.controls.Image12);
    EXPECT_FALSE(g.controls.Image11);
    EXPECT_EQ(g.controls.Label2, "You have failed in your mission !!!");
    EXPECT_EQ(g.v.stuck, 0) << "keys work again after the failure";
    EXPECT_FALSE(g.controls.Timer3);
}

}  // namespace
}  // namespace tarnwick
