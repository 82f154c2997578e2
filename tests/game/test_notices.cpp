// SPDX-License-Identifier: MIT
// Beside the drawing the window is told what the player understands: the screen, the tank's cell
// and heading, and each event in the order it is seen; no notice names a hidden mine but F7's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::describe;
using testing::grassMission;
using testing::Told;
using testing::toldSince;

// True when the notice's single cell or any cell in its list equals the given cell.
bool names(const Notice& n, int cell) {
    return n.cell == cell || std::find(n.cells.begin(), n.cells.end(), cell) != n.cells.end();
}

// A mine the tank has not set off stays hidden: only F7's flash may name its cell.
void expectMinesHidden(const SimulatedWindow& rt, const std::vector<int>& mines) {
    // A mine that a MineWentOff notice has named counts as revealed and is skipped. For every
    // other mine, each notice except a MinesFlashed one must not name it.
    const auto& notices = rt.notices();
    for (int mine : mines) {
        const bool wentOff = std::any_of(notices.begin(), notices.end(), [&](const Notice& n) {
            return n.kind == NoticeKind::MineWentOff && n.cell == mine;
        });
        if (wentOff) continue;
        for (const Notice& n : notices) {
            if (n.kind == NoticeKind::MinesFlashed) continue;
            EXPECT_FALSE(names(n, mine)) << "\"" << describe(n) << "\" names the mine at " << mine;
        }
    }
}

// The expected outcome lines are built from the message constants, so a change of wording does not
// break the tables.
const std::string Won = "victory: " + std::string(VictoryMessage);
const std::string Lost = "failure: " + std::string(FailureMessage);

// The cells are laid over a grass mission, the keys are pressed in order, then "then" ms pass.
// told lists describe() lines for every notice after setup, and smashed presets v.comp.
struct NoticeCase {
    const char* name;
    int tank;
    std::vector<std::pair<int, CellKind>> cells;
    std::vector<int> keys;
    std::int64_t then;  // ms let pass after the keys
    Told told;
    int smashed = 0;    // control systems smashed before
    friend void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }
};

class Notices : public ::testing::TestWithParam<NoticeCase> {};

// from is taken after setup, so the mission's own start notices are excluded. mines is filled
// inside the arrange lambda through its reference capture.
TEST_P(Notices, EachEventIsToldOnceInTheOrderThePlayerSeesIt) {
    const NoticeCase& c = GetParam();
    SimulatedWindow rt;
    grassMission(rt, c.tank);
    std::vector<int> mines;
    rt.arrange([&](Game& g) {
        for (auto [cell, kind] : c.cells) {
            g.board.place(cell, pictureOf(kind), kind);
            if (kind == CellKind::Mine) mines.push_back(cell);
        }
        g.v.comp = c.smashed;
    });
    const std::size_t from = rt.notices().size();
    for (int key : c.keys) rt.key(key);
    rt.advance(c.then);
    EXPECT_EQ(toldSince(rt, from), c.told) << board(rt);
    expectMinesHidden(rt, mines);
}

constexpr auto Mine = CellKind::Mine, Rock = CellKind::Rock, Mud = CellKind::Mud,
               System = CellKind::ControlSystem;

// In TopEdge the tank already faces up, so only the block is told. In LeftEdgeNotTheRowAbove the
// tank turns, so its new facing is told. MineAcrossTheRowsEdgeByIndex warns of a mine at 40 from
// cell 39, so warnings go by index rather than by row. In TenthSmashWins, comp 9 plus one smash
// wins, and the mine at 230 stays unnamed. OnlyTheLurchThatComesOffIsTold puts mud at 100 between
// the edge and two rocks, so only a lurch to the right can come off, and only that lurch is told.
INSTANTIATE_TEST_SUITE_P(Events, Notices, ::testing::Values(
    NoticeCase{"StepOnGrass", 200, {}, {KeyUp}, 0, {"stepped 180 up", "tank 180 up"}},
    NoticeCase{"TurnAndStep", 200, {}, {KeyRight}, 0, {"stepped 201 right", "tank 201 right"}},
    NoticeCase{"AnyOtherKeyStepsAgain", 200, {}, {KeyRight, ' '}, 0,
               {"stepped 201 right", "tank 201 right", "stepped 202 right", "tank 202 right"}},
    NoticeCase{"RockAheadTurnsTheTankOnly", 205, {{204, Rock}}, {KeyLeft}, 0,
               {"blocked left by rock 204", "tank 205 left"}},
    NoticeCase{"RockAheadFacingIt", 200, {{180, Rock}}, {KeyUp}, 0, {"blocked up by rock 180"}},
    NoticeCase{"TopEdge", 5, {}, {KeyUp}, 0, {"blocked up by edge -1"}},
    NoticeCase{"LeftEdgeNotTheRowAbove", 20, {}, {KeyLeft}, 0,
               {"blocked left by edge -1", "tank 20 left"}},
    NoticeCase{"StepBesideAMineWarnsWithoutItsCell", 105, {{107, Mine}}, {KeyRight}, 0,
               {"stepped 106 right", "mine warning -1", "tank 106 right"}},
    NoticeCase{"MineAcrossTheRowsEdgeByIndex", 38, {{40, Mine}}, {KeyRight}, 0,
               {"stepped 39 right", "mine warning -1", "tank 39 right"}},
    NoticeCase{"Smash", 200, {{201, System}}, {KeyRight}, 0,
               {"stepped 201 right", "smashed 201, 9 left", "tank 201 right"}},
    NoticeCase{"TenthSmashWins", 200, {{201, System}, {230, Mine}}, {KeyRight}, 0,
               {"stepped 201 right", "smashed 201, 0 left", Won, "screen victory"}, 9},
    NoticeCase{"MudSpinsThenLurches", 38,
               {{39, Mud}, {40, Mine}, {19, Rock}, {59, Rock}}, {KeyRight}, 41 * 30,
               {"stepped 39 right", "mine warning -1", "spin started 39", "tank 39 right",
                "spin ended 39", "lurched 38 left", "tank 38 left"}},
    NoticeCase{"OnlyTheLurchThatComesOffIsTold", 101, {{100, Mud}, {80, Rock}, {120, Rock}},
               {KeyLeft}, 41 * 30,
               {"stepped 100 left", "spin started 100", "tank 100 left", "spin ended 100",
                "lurched 101 right", "tank 101 right"}},
    NoticeCase{"KeysWhileStuckSayNothing", 200, {{180, Mud}}, {KeyUp, KeyUp, KeyLeft, KeyF7}, 0,
               {"stepped 180 up", "spin started 180", "tank 180 up"}},
    NoticeCase{"MineGoesOffThenTheMissionFails", 205, {{204, Mine}}, {KeyLeft}, 600,
               {"stepped 204 left", "mine off 204", "tank 204 left", Lost, "screen failure"}},
    NoticeCase{"F7NamesEveryMine", 200, {{77, Mine}, {140, Mine}}, {KeyF7}, 0,
               {"flash 77 140"}},
    NoticeCase{"F7WithNoMines", 200, {}, {KeyF7}, 0, {"flash"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the first shell of a mission on seed 1 lands.
int firstShell() {
    // Uses a window on seed 1 with the tank at 339. The following tests rely on the same seed and
    // setup aiming the first shell at the same cell again.
    SimulatedWindow rt;
    grassMission(rt, 339, {}, true);
    rt.advance(Timer1Interval);
    return rt.game().v.targ;
}

// A shell landing on a hidden mine is told only as a shell. The mine keeps its kind, and no flash
// names it.
TEST(Notices, AShellOnAHiddenMineNamesOnlyTheCellItLandsOn) {
    const int target = firstShell();
    SimulatedWindow rt;
    grassMission(rt, 339, {{target, CellKind::Mine}}, true);
    const std::size_t from = rt.notices().size();
    rt.advance(Timer1Interval + 600);
    EXPECT_EQ(toldSince(rt, from), Told{"shell " + std::to_string(target)}) << board(rt);
    ASSERT_EQ(rt.game().board.kindOf(target), CellKind::Mine) << "the shell leaves it hidden";
    for (std::size_t i = from; i < rt.notices().size(); ++i)
        EXPECT_NE(rt.notices()[i].kind, NoticeKind::MinesFlashed);
}

// At Timer1Interval plus 500 ms only the shell has been told. The failure and its screen follow
// within the next 100 ms.
TEST(Notices, AShellOnTheTankEndsTheMissionAtItsBang) {
    const int target = firstShell();
    SimulatedWindow rt;
    grassMission(rt, target, {}, true);
    const std::size_t from = rt.notices().size();
    rt.advance(Timer1Interval + 500);
    EXPECT_EQ(toldSince(rt, from), Told{"shell " + std::to_string(target)});
    rt.advance(100);
    EXPECT_EQ(toldSince(rt, from),
              (Told{"shell " + std::to_string(target), Lost, "screen failure"}));
}

// Notices since index 0 include the first headquarters screen. Clicks 2, 4, 1, 5 and 3 then lead
// through briefing, headquarters, mission, victory, headquarters and the end screen.
TEST(Notices, ScreensAreToldAsThePlayerMovesBetweenThem) {
    SimulatedWindow rt;
    rt.click(2);
    rt.click(4);
    rt.click(1);
    rt.arrange([](Game& g) { g.Victory(); });
    rt.click(5);
    rt.click(3);
    EXPECT_EQ(toldSince(rt, 0),
              (Told{"screen headquarters", "screen briefing", "screen headquarters",
                    "screen mission", "tank 328 up", Won, "screen victory",
                    "screen headquarters", "screen ended"}));
}

// The tank's cell is told at the start of every mission, even where the last mission ended with
// the tank on that same cell facing the same way: it is where the focus goes.
TEST(Notices, EachMissionTellsItsTankEvenWhereTheLastOneLeftIt) {
    // The tank was already on 328 facing up when the last mission ended, yet starting the new
    // mission tells it again.
    SimulatedWindow rt;
    rt.click(1);
    rt.arrange([](Game& g) { g.MissionFailed(); });
    rt.click(5);
    const std::size_t from = rt.notices().size();
    rt.click(1);
    EXPECT_EQ(toldSince(rt, from), (Told{"screen mission", "tank 328 up"}));
}

// Logs the drawing and the notices in the order the window gets them.
class NoticeWindow final : public Window {
public:
    // Controls, captions, timers and the end do nothing here; only painting, holds and notices go
    // into the log.
    void showControl(Control, bool) override {}
    void setCaption(Control, const std::string&) override {}
    void switchTimer(int, bool, int, int) override {}
    void paintCell(int cell, const Cell& look) override {
        // Adds "framed" when the painted cell has a nonzero border.
        log.push_back("paint " + std::to_string(cell) + (look.border ? " framed" : ""));
    }
    void holdFlash(int) override { log.push_back("hold"); }
    void notice(const Notice& n, const std::string&) override { log.push_back(describe(n)); }
    void end() override {}
    std::vector<std::string> log;
};

// Uses a real FormRuntime with a still clock, so nothing happens between calls. The log is cleared
// after setup. The expected order is old cell, new cell, then the step and tank notices. F7 paints
// 77 framed, tells the flash, then holds, and flashHeld repaints 77 unframed.
TEST(Notices, AreToldAfterTheDrawingTheyExplainAndF7sBeforeItsHold) {
    NoticeWindow window;
    RecordingSound sound;
    StillClock clock;
    FormRuntime form(window, sound, clock, RandomStart::seed(1));
    form.load();
    form.click(1);
    form.arrange([](Game& g) {
        g.board.resetAll();
        g.v.curpic = 150;
        g.board.paint(150, Picture::Image4);
        g.board.setKind(77, CellKind::Mine);
    });
    window.log.clear();
    form.keyDown(KeyRight);
    form.keyDown(KeyF7);
    form.flashHeld();
    EXPECT_EQ(window.log, (Told{"paint 150", "paint 151", "stepped 151 right", "tank 151 right",
                                "paint 77 framed", "flash 77", "hold", "paint 77"}));
}

// key is the arrow that tapping should equal, and where chooses the screen or state set up before
// the tap.
struct TapCase {
    const char* name;
    int tank;
    int tap;
    int key;  // the key-down the tap stands for, 0 none
    enum Where { OnMission, StuckInMud, AtHeadquarters, AtBriefing } where = OnMission;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

void setUp(SimulatedWindow& rt, const TapCase& c) {
    switch (c.where) {
    case TapCase::OnMission: grassMission(rt, c.tank); break;
    case TapCase::StuckInMud:
        // Mud goes directly above the tank and the up arrow drives into it, so the tank starts the
        // tap stuck on that mud cell.
        grassMission(rt, c.tank, {{c.tank - Board::Columns, CellKind::Mud}});
        rt.key(KeyUp);
        break;
    case TapCase::AtHeadquarters: break;
    case TapCase::AtBriefing: rt.click(2); break;
    }
}

class Tap : public ::testing::TestWithParam<TapCase> {};

// Two identical setups are used: one taps, the other presses the key (or nothing). Notices, board,
// heading and tank cell must then match exactly.
TEST_P(Tap, IsTheArrowTowardANeighbourAndNothingElse) {
    const TapCase& c = GetParam();
    SimulatedWindow tapped, pressed;
    setUp(tapped, c);
    setUp(pressed, c);
    const int tankBefore = tapped.game().v.curpic;
    tapped.tap(c.tap);
    if (c.key) pressed.key(c.key);
    EXPECT_EQ(toldSince(tapped, 0), toldSince(pressed, 0));
    EXPECT_EQ(board(tapped), board(pressed));
    EXPECT_EQ(tapped.game().v.direc, pressed.game().v.direc);
    EXPECT_EQ(tapped.game().v.curpic, pressed.game().v.curpic);
    // tankBefore is read after setUp, so in the stuck case it is the mud cell rather than c.tank.
    if (c.key == 0 || c.where == TapCase::StuckInMud)
        EXPECT_EQ(tapped.game().v.curpic, tankBefore) << "the tank stays";
    else
        EXPECT_EQ(tapped.game().v.curpic, c.tap) << "the tank drives onto the tapped cell";
}

// PreviousRowsLastColumn and NextRowsFirstColumn are adjacent by index only, so those taps do
// nothing. WhileStuck taps 110, the cell above the mud at 130. The headquarters and briefing rows
// must match their key presses there too.
INSTANTIATE_TEST_SUITE_P(Cells, Tap, ::testing::Values(
    TapCase{"Above", 150, 130, KeyUp},
    TapCase{"Below", 150, 170, KeyDown},
    TapCase{"Left", 150, 149, KeyLeft},
    TapCase{"Right", 150, 151, KeyRight},
    TapCase{"TheTanksOwnCell", 150, 150, 0},
    TapCase{"TwoAway", 150, 110, 0},
    TapCase{"Diagonal", 150, 171, 0},
    TapCase{"PreviousRowsLastColumn", 140, 139, 0},
    TapCase{"NextRowsFirstColumn", 159, 160, 0},
    TapCase{"OffTheBoardAboveTheCorner", 0, -1, 0},
    TapCase{"OffTheBoardBelow", 330, 350, 0},
    TapCase{"WhileStuck", 150, 110, KeyUp, TapCase::StuckInMud},
    TapCase{"AtHeadquartersLikeTheKey", 0, 1, KeyRight, TapCase::AtHeadquarters},
    TapCase{"AtHeadquartersFar", 0, 5, 0, TapCase::AtHeadquarters},
    TapCase{"AtTheBriefingLikeTheKey", 0, 20, KeyDown, TapCase::AtBriefing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
