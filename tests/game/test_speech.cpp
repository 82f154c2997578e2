// SPDX-License-Identifier: MIT
// What a screen reader speaks: each cell as it looks, each event in a few words, and never where
// a hidden mine lies except in F7's message.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "speech.h"

namespace tarnwick {
namespace {

using testing::board;
using testing::grassMission;
using Spoken = std::vector<std::string>;

// Short names for the kinds keep the case tables below readable.
constexpr auto Grass = CellKind::Grass, Mine = CellKind::Mine, Rock = CellKind::Rock,
               Mud = CellKind::Mud, System = CellKind::ControlSystem;

// A board of grass with the tank at `tank` facing up.
BoardLook grassLook(int tank) {
    BoardLook look{};
    // A negative tank leaves no tank picture on the board, which the NoTankShown cases use to
    // check for silence.
    if (tank >= 0) look[tank].picture = Picture::Image4;
    return look;
}

struct NameCase {
    const char* name;
    Cell cell;
    const char* heard;
    // PrintTo makes gtest show only the case name when a case fails, instead of a byte dump of the
    // struct.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class CellNames : public ::testing::TestWithParam<NameCase> {};

// cellName goes by what a cell shows as well as by its kind: a hidden mine, or a blast over one,
// is heard as grass, and any tank picture is heard as tank whatever lies beneath.
TEST_P(CellNames, SayWhatTheCellShows) {
    BoardLook look{};
    look[150] = GetParam().cell;
    EXPECT_STREQ(cellName(look, 150), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Pictures, CellNames, ::testing::Values(
    NameCase{"Grass", {Picture::Image1, Grass}, "grass"},
    NameCase{"HiddenMine", {Picture::Image1, Mine}, "grass"},
    NameCase{"Mud", {Picture::Image2, Mud}, "mud"},
    NameCase{"Rock", {Picture::Image3, Rock}, "rock"},
    NameCase{"ControlSystem", {Picture::Image10, System}, "control system"},
    NameCase{"TankOnASmashedSystem", {Picture::Image5, Grass}, "tank"},
    NameCase{"TankSpinningInMud", {Picture::Image7, Mud}, "tank"},
    NameCase{"BlastOverAMine", {Picture::Image9_3, Mine}, "grass"},
    NameCase{"BlastOverMud", {Picture::Image9_1, Mud}, "mud"},
    NameCase{"BlastOverASystem", {Picture::Image9_5, System}, "control system"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpeechCase {
    const char* name;
    int tank;
    std::vector<std::pair<int, CellKind>> cells;
    std::vector<int> keys;
    std::int64_t then;  // ms let pass after the keys
    Spoken heard;
    int smashed = 0;    // control systems smashed before
    friend void PrintTo(const SpeechCase& c, std::ostream* os) { *os << c.name; }
};

class Speech : public ::testing::TestWithParam<SpeechCase> {};

TEST_P(Speech, EachEventIsSpokenInAFewWords) {
    const SpeechCase& c = GetParam();
    SimulatedWindow rt;
    grassMission(rt, c.tank);
    // The cells and the count of smashed systems are set after the mission starts, so the
    // mission's own board is overwritten only where a case says.
    rt.arrange([&](Game& g) {
        for (auto [cell, kind] : c.cells) g.board.place(cell, pictureOf(kind), kind);
        g.v.comp = c.smashed;
    });
    // Speech from before the keys, such as the mission's opening line, is left out of the
    // comparison.
    const std::size_t from = rt.spoken().size();
    for (int key : c.keys) rt.key(key);
    rt.advance(c.then);
    EXPECT_EQ(Spoken(rt.spoken().begin() + static_cast<std::ptrdiff_t>(from), rt.spoken().end()),
              c.heard)
        << board(rt);
}

// The neighbour line spoken after a step onto a cell whose four neighbours all show grass.
const std::string AllGrass = "North grass, east grass, south grass, west grass.";

// Rows are 20 cells wide: going up from 205 reaches 185, whose north is 165 and whose east is 186.
// Going right from 200 reaches 201, and from there 160 is 2 north and 1 west. In
// MudSpinsThenLurches the tank reaches 39, the last cell of its row, so east is the edge; 41 spin
// ticks of 30 ms later it lurches back to 38. In F7's first case, 140 and 260 are each three rows
// from the tank at 200 and come in board order, before 77. Rows and columns count from 1, so 339
// is row 17, column 20.
INSTANTIATE_TEST_SUITE_P(Events, Speech, ::testing::Values(
    SpeechCase{"StepTellsTheFourNeighbours", 205, {{165, Rock}, {186, Mud}}, {KeyUp}, 0,
               {"North rock, east mud, south grass, west grass."}},
    SpeechCase{"TheEdgeIsNoCell", 20, {}, {KeyUp}, 0,
               {"North edge, east grass, south grass, west edge."}},
    SpeechCase{"AHiddenMineIsGrassAndOnlyWarns", 205, {{165, Mine}}, {KeyUp}, 0,
               {AllGrass, "Warning: mine close by."}},
    SpeechCase{"BlockedByRock", 200, {{180, Rock}}, {KeyUp}, 0, {"Blocked: rock."}},
    SpeechCase{"BlockedByTheEdge", 5, {}, {KeyUp}, 0, {"Blocked: edge."}},
    SpeechCase{"Smash", 200, {{201, System}}, {KeyRight}, 0,
               {AllGrass, "Control system smashed, 9 left."}},
    SpeechCase{"SmashPointsToTheNextSystem", 200, {{201, System}, {160, System}}, {KeyRight}, 0,
               {"North grass, east grass, south grass, west grass.",
                "Control system smashed, 9 left. Nearest control system: 2 north, 1 west."}},
    // The board is wiped at once: nothing is said of it, nor of a step over it.
    SpeechCase{"TenthSmashWinsWithNothingOfTheWipedBoard", 200, {{201, System}},
               {KeyRight, KeyUp}, 0, {"Control system smashed, none left.", VictoryMessage}, 9},
    SpeechCase{"MudSpinsThenLurches", 38, {{39, Mud}, {40, Mine}, {19, Rock}, {59, Rock}},
               {KeyRight}, 41 * 30,
               {"North rock, east edge, south rock, west grass.", "Warning: mine close by.",
                "Stuck in mud.", "Lurched west. North grass, east mud, south grass, west grass."}},
    SpeechCase{"MineGoesOffThenTheMissionFails", 205, {{204, Mine}}, {KeyLeft}, 600,
               {AllGrass, "A mine went off under the tank!", FailureMessage}},
    SpeechCase{"F7NamesTheMinesNearestFirst", 200, {{77, Mine}, {140, Mine}, {260, Mine}},
               {KeyF7}, 0, {"3 mines: row 8, column 1; row 14, column 1; row 4, column 18."}},
    SpeechCase{"F7WithOneMine", 200, {{339, Mine}}, {KeyF7}, 0, {"1 mine: row 17, column 20."}},
    SpeechCase{"F7WithNoMines", 200, {}, {KeyF7}, 0, {"No mines."}}),
    [](const auto& info) { return std::string(info.param.name); });

// The briefing's screen is only named: its text is read once, from the screen itself.
TEST(Speech, ScreensAreNamedAndTheMissionOpensWithTheTanksNeighboursAndNearestSystem) {
    // Briefing and back, then the mission: three screen names and one mission line, four lines in
    // all.
    SimulatedWindow rt;
    rt.click(2);
    rt.click(4);
    rt.click(1);
    ASSERT_EQ(rt.spoken().size(), 4u);
    EXPECT_EQ(Spoken(rt.spoken().begin(), rt.spoken().begin() + 3),
              (Spoken{"Headquarters", "Mission briefing", "Headquarters"}));
    EXPECT_EQ(rt.spoken()[3].rfind("Mission. North ", 0), 0u) << rt.spoken()[3];
    // The tank starts at 328 in the bottom row, so its south is the edge.
    EXPECT_NE(rt.spoken()[3].find(", south edge, "), std::string::npos) << rt.spoken()[3];
    const int tank = rt.game().v.curpic;
    BoardLook look{};
    // The expected ending is worked out from the board actually built, since the test cannot know
    // where the systems fell.
    for (int cell = 0; cell < Board::Size; ++cell) look[cell] = rt.game().board.cell(cell);
    const std::string nearest = nearestSystem(look, tank);
    ASSERT_EQ(nearest.rfind("Nearest control system: ", 0), 0u) << nearest;
    EXPECT_EQ(rt.spoken()[3].substr(rt.spoken()[3].size() - nearest.size()), nearest)
        << rt.spoken()[3];
}

struct NearestCase {
    const char* name;
    int tank;
    std::vector<std::pair<int, Cell>> cells;
    const char* heard;
    friend void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.name; }
};

class Nearest : public ::testing::TestWithParam<NearestCase> {};

// Distance is rows plus columns. From 150, cell 152 is 2 steps away and 70 is 4, so 152 wins.
// Among 190, 148 and 152, all 2 steps away, 148 comes first in board order.
TEST_P(Nearest, IsTheStandingSystemFewestStepsAway) {
    const NearestCase& c = GetParam();
    BoardLook look = grassLook(c.tank);
    for (const auto& [cell, shown] : c.cells) look[cell] = shown;
    EXPECT_EQ(nearestSystem(look, c.tank), c.heard);
}

const Cell Standing{Picture::Image10, System};

// From 328, cell 273 is 3 rows up and 5 columns right. A blast picture over a system still counts,
// because its kind stays System. An empty string means no standing system or no tank on the board;
// a smashed system under the tank shows grass kind beneath the tank picture.
INSTANTIATE_TEST_SUITE_P(Where, Nearest, ::testing::Values(
    NearestCase{"NorthAndEast", 328, {{{273, Standing}}}, "Nearest control system: 3 north, 5 east."},
    NearestCase{"StraightWest", 150, {{{141, Standing}}}, "Nearest control system: 9 west."},
    NearestCase{"FewestStepsNotFewestRows", 150,
                {{{152, Standing}, {70, Standing}}}, "Nearest control system: 2 east."},
    NearestCase{"AmongEqualsTheFirstInBoardOrder", 150,
                {{{190, Standing}, {148, Standing}, {152, Standing}}},
                "Nearest control system: 2 west."},
    NearestCase{"OneUnderABlastStillStands", 150, {{{130, {Picture::Image9_3, System}}}},
                "Nearest control system: 1 north."},
    NearestCase{"ASmashedOneUnderTheTankIsNone", 150, {{{150, {Picture::Image5, Grass}}}}, ""},
    NearestCase{"NoneLeft", 150, {}, ""},
    NearestCase{"NoTankShown", -1, {{{130, Standing}}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShellCase {
    const char* name;
    int tank;
    int shell;
    const char* heard;
    friend void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }
};

class Shell : public ::testing::TestWithParam<ShellCase> {};

// A shell is told only within two rows and two columns of the tank, so 192 is 2 south and 2 east
// of 150. From 159, the last cell of its row, 161 is only two indices on but lies 1 south and 18
// west, so nothing is said.
TEST_P(Shell, IsToldWithinTwoCellsWithItsDirection) {
    const ShellCase& c = GetParam();
    EXPECT_EQ(speech(cellNotice(NoticeKind::ShellLanded, c.shell), grassLook(c.tank), Screen::Mission), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Where, Shell, ::testing::Values(
    ShellCase{"OnTheTank", 150, 150, "Shell on the tank!"},
    ShellCase{"OneNorth", 150, 130, "Shell 1 north."},
    ShellCase{"OneWest", 150, 149, "Shell 1 west."},
    ShellCase{"TwoSouthTwoEast", 150, 192, "Shell 2 south, 2 east."},
    ShellCase{"OneNorthTwoWest", 150, 128, "Shell 1 north, 2 west."},
    ShellCase{"ThreeNorthIsSilent", 150, 90, ""},
    ShellCase{"ThreeEastIsSilent", 150, 153, ""},
    ShellCase{"NextRowByIndexIsFarAcross", 159, 161, ""},
    ShellCase{"NoTankShownIsSilent", -1, 150, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every notice but F7's, spoken over a board with hidden mines and over the same board with
// grass in their place, says the same words: nothing spoken can tell where a mine lies.
TEST(Speech, SaysTheSameWhereAHiddenMineIsGrass) {
    // Mines sit on the tank's four neighbours and on the cells two further north and two further
    // east; the one at 110 also shows a bursting shell.
    const int tank = 150;
    BoardLook mined = grassLook(tank);
    const std::vector<int> mines{130, 151, 170, 149, 110, 152};
    for (int mine : mines) mined[mine].kind = Mine;
    mined[110].picture = Picture::Image9_2;  // a shell bursting over a mine
    // The copy differs only in kind, with every picture the same, so any difference in speech
    // could come only from knowing a mine is there.
    BoardLook grass = mined;
    for (int mine : mines) grass[mine].kind = Grass;

    // Every notice kind but F7's, plus a shell landing on each mine cell.
    std::vector<Notice> notices{screenNotice(Screen::Mission), tankNotice(tank, Heading::Up),
                                steppedNotice(tank, Heading::Up, false),
                                steppedNotice(tank, Heading::Left, true),
                                blockedNotice(Heading::Up, Blocker::Rock, 130),
                                cellNotice(NoticeKind::MineWarning)};
    for (int mine : mines) notices.push_back(cellNotice(NoticeKind::ShellLanded, mine));
    for (const Notice& n : notices)
        EXPECT_EQ(speech(n, mined, Screen::Mission), speech(n, grass, Screen::Mission));
    // Each cell's name must match too, across the whole board.
    for (int cell = 0; cell < Board::Size; ++cell)
        EXPECT_STREQ(cellName(mined, cell), cellName(grass, cell)) << cell;
}

}  // namespace
}  // namespace tarnwick
