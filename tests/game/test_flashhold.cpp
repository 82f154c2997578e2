// SPDX-License-Identifier: MIT
// F7 holds its frames on screen for a moment in the middle of its handler while the window runs
// on. What comes meanwhile waits for the handler's end and is then delivered as a window blocked
// in the handler would deliver it: presses and clicks in order, a held key's auto-repeats not at
// all, a timer's ticks once, and no tick of a timer switched since. All in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::describe;
using testing::grassMission;
using testing::Told;

constexpr int Tank = 150;
constexpr int Mine = 77;

// What happens, `at` ms after F7 was pressed.
struct Step {
    enum Action { Press, Repeat, Tap, Click, Close, Look } action;
    int at;
    int value = 0;  // the key, the cell or the button
};

struct HoldCase {
    const char* name;
    void (*setUp)(SimulatedWindow&);  // from a mission on grass, tank at 150, a mine at 77
    std::vector<Step> steps;
    Told told;  // "<at> <notice>" as each is told, and "<at> <what Look saw>"
    friend void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
};

std::string look(const SimulatedWindow& rt) {
    const Game& g = rt.game();
    int framed = 0;
    for (int i = 0; i < Board::Size; ++i) framed += g.board.cell(i).border;
    return "tank " + std::to_string(g.v.curpic) + ", framed " + std::to_string(framed) +
           ", flashes " + std::to_string(rt.flashes()) + ", blast " +
           std::to_string(g.v.blastframe) + (rt.ended() ? ", ended" : "");
}

Told play(const HoldCase& c) {
    SimulatedWindow rt(RandomStart::seed(3));
    grassMission(rt, Tank, {{Mine, CellKind::Mine}});
    if (c.setUp) c.setUp(rt);
    const std::int64_t pressed = rt.time();
    rt.key(KeyF7);
    Told told;
    std::size_t seen = rt.notices().size();
    for (const Step& s : c.steps) {
        rt.advance(pressed + s.at - rt.time());
        switch (s.action) {
        case Step::Press: rt.key(s.value); break;
        case Step::Repeat: rt.key(s.value, true); break;
        case Step::Tap: rt.tap(s.value); break;
        case Step::Click: rt.click(s.value); break;
        case Step::Close: rt.close(); break;
        case Step::Look: break;
        }
        const std::string at = std::to_string(s.at) + " ";
        for (; seen < rt.notices().size(); ++seen)
            told.push_back(at + describe(rt.notices()[seen]));
        if (s.action == Step::Look) told.push_back(at + look(rt));
    }
    return told;
}

class FlashHold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(FlashHold, DeliversWhatCameMeanwhileAsABlockedWindowWould) {
    EXPECT_EQ(play(GetParam()), GetParam().told);
}

using S = Step;
constexpr int Hold = FlashHoldMs;

// Timer3 starts a blast on cell 10 as F7 is pressed: a tick every 100 ms.
void blastUnderWay(SimulatedWindow& rt) {
    rt.arrange([](Game& g) {
        g.v.targ = 10;
        g.controls.Timer3 = true;
    });
}

// The last control system beside the tank, and the artillery due 200 ms after F7.
void lastSystemBesideAndAShellDue(SimulatedWindow& rt) {
    rt.arrange([](Game& g) {
        g.board.place(Tank + 1, Picture::Image10, CellKind::ControlSystem);
        g.v.comp = ControlSystemCount - 1;
        g.controls.Timer1 = true;
    });
    rt.advance(Timer1Interval - 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlashHold,
    ::testing::Values(
        HoldCase{"NothingIsHandledUntilTheHoldEndsThenPressesInOrder", nullptr,
                 {{S::Press, 100, KeyRight}, {S::Tap, 200, Tank + 1 + Board::Columns},
                  {S::Look, Hold - 1}, {S::Look, Hold}},
                 {"499 tank 150, framed 1, flashes 1, blast 0",
                  "500 stepped 151 right", "500 tank 151 right", "500 stepped 171 down",
                  "500 tank 171 down", "500 tank 171, framed 0, flashes 1, blast 0"}},
        HoldCase{"AHeldKeysAutoRepeatsAreMerged", nullptr,
                 {{S::Repeat, 100, KeyF7}, {S::Repeat, 400, KeyF7}, {S::Look, Hold}},
                 {"500 tank 150, framed 0, flashes 1, blast 0"}},
        HoldCase{"AFreshPressAmongRepeatsIsKept", nullptr,
                 {{S::Repeat, 100, KeyF7}, {S::Press, 200, KeyF7}, {S::Repeat, 300, KeyF7},
                  {S::Press, 400, KeyRight}, {S::Look, Hold}, {S::Look, 2 * Hold}},
                 {"500 flash 77", "500 tank 150, framed 1, flashes 2, blast 0",
                  "1000 stepped 151 right", "1000 tank 151 right",
                  "1000 tank 151, framed 0, flashes 2, blast 0"}},
        HoldCase{"ATimersTicksCountOnce", blastUnderWay,
                 {{S::Look, Hold - 1}, {S::Look, Hold}},
                 {"499 tank 150, framed 1, flashes 1, blast 0",
                  "500 tank 150, framed 0, flashes 1, blast 2"}},
        HoldCase{"NoTickOfATimerSwitchedOffMeanwhile", lastSystemBesideAndAShellDue,
                 {{S::Press, 100, KeyRight}, {S::Look, Hold}},
                 {"500 stepped 151 right", "500 smashed 151, 0 left",
                  "500 victory: " + std::string(VictoryMessage), "500 screen victory",
                  "500 tank 151, framed 0, flashes 1, blast 0"}},
        HoldCase{"AClickWaitsAndWhatItEndsEndsTheRest", nullptr,
                 {{S::Click, 100, 3}, {S::Press, 200, KeyRight}, {S::Look, Hold}},
                 {"500 screen ended", "500 tank 150, framed 0, flashes 1, blast 0, ended"}},
        HoldCase{"ClosingTheWindowEndsItAtOnce", nullptr,
                 {{S::Press, 100, KeyRight}, {S::Close, 200}, {S::Look, 200},
                  {S::Look, 2 * Hold}},
                 {"200 screen ended", "200 tank 150, framed 1, flashes 1, blast 0, ended",
                  "1000 tank 150, framed 1, flashes 1, blast 0, ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
