// SPDX-License-Identifier: MIT
// The form runtime tells a window everything once at load, then after each handler only what
// changed, hiding before showing; it holds the F7 frames on screen and delivers nothing once the
// program has ended. The window's design names the game's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "formruntime.h"

namespace tarnwick {
namespace {

class RecordingWindow final : public Window {
public:
    void showControl(Control control, bool shown) override {
        log.push_back((shown ? "show " : "hide ") + std::string(controlName(control)));
    }
    void setCaption(Control control, const std::string& text) override {
        log.push_back("caption " + std::string(controlName(control)) + " " + text);
    }
    void switchTimer(int timer, bool enabled, int intervalMs, int) override {
        log.push_back("timer " + std::to_string(timer) + (enabled ? " on " : " off ") +
                      std::to_string(intervalMs));
    }
    void paintCell(int cell, const Cell& look) override {
        log.push_back("paint " + std::to_string(cell) + (look.border ? " framed" : ""));
    }
    void holdFlash(int ms) override { log.push_back("hold " + std::to_string(ms)); }
    void end() override { log.push_back("end"); }

    // The entries that begin with `start`, in order.
    std::vector<std::string> only(const std::string& start) const {
        std::vector<std::string> found;
        std::copy_if(log.begin(), log.end(), std::back_inserter(found),
                     [&](const std::string& entry) { return entry.starts_with(start); });
        return found;
    }
    std::vector<std::string> log;
};

class FormRuntimeTest : public ::testing::Test {
protected:
    FormRuntimeTest() { form.load(); }
    // A mission on plain grass with the tank at 150, the window's log cleared.
    void grassMission() {
        form.click(1);
        form.arrange([](Game& g) {
            g.board.resetAll();
            g.v.curpic = 150;
        });
        window.log.clear();
    }

    RecordingWindow window;
    RecordingSound sound;
    StillClock clock;
    FormRuntime form{window, sound, clock, RandomStart::seed(1)};
};

using Log = std::vector<std::string>;

TEST_F(FormRuntimeTest, LoadTellsEveryCaptionControlTimerAndCellOnce) {
    EXPECT_EQ(window.only("caption"),
              (Log{"caption Label1 Warning:  Mine close by",
                   "caption Label3 Tarnwick \u2014 a tank game, 2026",
                   "caption Command3 Chicken Out (quit)", "caption Command2 Your Mission",
                   "caption Command1 Start Mission", "caption Command4 Back To Headquarters",
                   "caption Command5 OK", "caption Label2 "}));
    EXPECT_EQ(window.only("hide"), (Log{"hide Picture2", "hide Frame1", "hide Image11",
                                        "hide Image12", "hide Label1"}));
    EXPECT_EQ(window.only("show"), Log{"show Picture1"});
    const auto firstShow = std::find(window.log.begin(), window.log.end(), "show Picture1");
    EXPECT_EQ(std::find(firstShow, window.log.end(), "hide Label1"), window.log.end())
        << "every hide comes before the show";
    EXPECT_EQ(window.only("timer"), (Log{"timer 1 off 4000", "timer 2 off 30", "timer 3 off 100"}));
    EXPECT_EQ(window.only("paint").size(), static_cast<std::size_t>(Board::Size));
}

TEST_F(FormRuntimeTest, AfterEachHandlerOnlyWhatChangedIsToldHidingFirst) {
    window.log.clear();
    form.click(2);
    EXPECT_EQ(window.log, (Log{"hide Picture1", "show Picture2"}));
    window.log.clear();
    form.click(4);
    EXPECT_EQ(window.log, (Log{"hide Picture2", "show Picture1"}));

    window.log.clear();
    form.click(1);
    EXPECT_EQ(window.only("hide"), Log{"hide Picture1"});
    EXPECT_EQ(window.only("timer"), Log{"timer 1 on 4000"});
    EXPECT_EQ(window.only("paint").size(), static_cast<std::size_t>(Board::Size));

    window.log.clear();
    form.tick(1);  // a shell: the blast timer starts, the artillery keeps its rhythm
    EXPECT_EQ(window.log, Log{"timer 3 on 100"});
    window.log.clear();
    form.tick(3);  // the first blast frame
    EXPECT_EQ(window.log, Log{"paint " + std::to_string(form.game().v.targ)});
}

// A key pressed while the flash holds is handled once the frames are off.
TEST_F(FormRuntimeTest, F7PutsTheFramesOnScreenBeforeItHoldsAndTakesThemOffAfter) {
    grassMission();
    form.arrange([](Game& g) { g.board.setKind(77, CellKind::Mine); });
    form.keyDown(KeyF7);
    form.keyDown(KeyRight);
    EXPECT_EQ(window.log, (Log{"paint 77 framed", "hold 500"}));
    form.flashHeld();
    EXPECT_EQ(window.log, (Log{"paint 77 framed", "hold 500", "paint 77", "paint 150",
                               "paint 151"}));
    form.flashHeld();  // once only
    EXPECT_EQ(window.log.size(), 5u);
}

TEST_F(FormRuntimeTest, TheEndSwitchesTheTimersOffAndNothingIsDeliveredAfterIt) {
    grassMission();
    form.arrange([](Game& g) { g.controls.Timer2 = true; });
    window.log.clear();
    form.click(3);
    EXPECT_EQ(window.log, (Log{"timer 1 off 4000", "timer 2 off 30", "end"}));
    EXPECT_TRUE(form.ended());

    window.log.clear();
    const Variables before = form.game().v;
    form.click(1);
    form.tick(2);
    form.keyDown(KeyUp);
    form.close();
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(form.game().v.curpic, before.curpic);
    EXPECT_EQ(form.game().v.spinface, before.spinface);
}

TEST_F(FormRuntimeTest, ClosingTheWindowEndsTheProgramOnce) {
    grassMission();
    form.close();
    form.close();
    EXPECT_EQ(window.log, (Log{"timer 1 off 4000", "end"}));
}

TEST_F(FormRuntimeTest, NumbersOutsideTheButtonsAndTimersAreIgnored) {
    window.log.clear();
    for (int n : {-1, 0, 6, 100}) form.click(n);
    for (int n : {-1, 0, 4, 100}) form.tick(n);
    EXPECT_TRUE(window.log.empty());
    EXPECT_TRUE(form.game().controls.Picture1);
}

// Every control the game shows, hides or puts words on stands in the window's design once, and
// the design has no control the game does not know: the windows build theirs from it by name.
// A window may rest its sound until a timer's first cue is due: no tick plays a cue sooner after
// its timer started than the runtime said. Whole missions of keys, spins, shells and mines.
TEST(CueDue, NoTimerPlaysACueSoonerThanSaid) {
    for (std::uint32_t seed : {1u, 7u, 11u, 2024u}) {
        SimulatedWindow rt(RandomStart::seed(seed));
        std::uint32_t draw = seed;
        const int keys[] = {KeyUp, KeyUp, KeyLeft, KeyRight, KeyDown, KeyF7, KeyUp};
        for (int step = 0; step < 3000; ++step) {
            if (rt.game().controls.Picture1) rt.click(1);
            if (rt.game().controls.Frame1) rt.click(5);
            draw = draw * 1664525u + 1013904223u;
            rt.key(keys[(draw >> 16) % std::size(keys)]);
            rt.advance(70);
        }
        EXPECT_GT(rt.sound().cues.size(), 100u) << seed;
        EXPECT_EQ(rt.earlyCues(), 0) << seed;
    }
}

TEST(WindowDesign, HasEveryControlOfTheGameOnceAndNoOther) {
    std::vector<std::string> designed, known;
    for (const design::Control& c : design::Controls) designed.push_back(c.name);
    for (int c = 0; c < ControlCount; ++c) known.push_back(controlName(Control(c)));
    std::sort(designed.begin(), designed.end());
    std::sort(known.begin(), known.end());
    EXPECT_EQ(designed, known);
}

}  // namespace
}  // namespace tarnwick
