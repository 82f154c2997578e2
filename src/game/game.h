// SPDX-License-Identifier: MIT
// The whole window-free game: the board, the game variables, the control states the rules
// switch, and every handler the form runtime calls. No window code lives here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "board.h"
#include "platform.h"
#include "random.h"

namespace tarnwick {

// The game variables, all 0 when the program starts and kept for the whole run.
struct Variables {
    int curpic = 0;         // the tank's cell
    int checkpic = 0;       // the cell ahead during a step
    int direc = 0;          // a Heading's number, 0 until the first heading; the lurch draws it
    int stuck = 0;          // 1 while keys are locked (mud spin, mine going off)
    int comp = 0;           // control systems smashed in this mission
    int num = 0;            // control systems placed in the current placement pass
    std::int16_t targ = 0;  // the cell of the current blast
    std::int16_t bombpic = 0;  // the cell a finished blast restores
    int nexpic = 0;         // scratch index of the mine probe
    // Counters of single timer handlers; they persist between ticks and across missions.
    int blastframe = 0;     // Timer3: frames shown of the current blast
    int spinface = 0;       // Timer2: facing shown, 1-4 once running
    int spincount = 0;      // Timer2: full turns since the last lurch
};

// The window's controls as far as the rules switch them: whether each switched control shows
// (Picture1 the headquarters screen, Picture2 the briefing, Frame1 the outcome panel, Image11
// and Image12 the victory and failure pictures, Label1 the mine warning), as the window opens
// at first; the outcome message; the timers.
struct Controls {
#define TARNWICK_SHOWN(control, shown) bool control = shown;
    TARNWICK_SWITCHED(TARNWICK_SHOWN)
#undef TARNWICK_SHOWN
    std::string Label2;      // outcome message
    bool Timer1 = false;     // artillery enabled
    bool Timer2 = false;     // mud spin enabled
    bool Timer3 = false;     // blast enabled
};

inline constexpr int Timer1Interval = 4000;  // ms
inline constexpr int Timer2Interval = 30;
inline constexpr int Timer3Interval = 100;
inline constexpr int BlastFrames = 5;  // Timer3's ticks before the one that bangs
inline constexpr int BangDueMs = (BlastFrames + 1) * Timer3Interval;  // from a blast's start
// A spin carried on from where the last one stopped can end a turn on its first tick.
inline constexpr int MudTurnDueMs = Timer2Interval;
inline constexpr int FlashHoldMs = 500;      // how long F7 keeps the mines framed

inline constexpr int StartCell = 328;
inline constexpr int ControlSystemCount = 10;
inline constexpr int PlacementRange = 259;  // control systems go to cells 1..259

// The keys the handlers know and the outcome messages, as the window's design has them.
using design::KeyDown, design::KeyF7, design::KeyLeft, design::KeyRight, design::KeyUp;
using design::FailureMessage, design::VictoryMessage;

struct StepResult {
    enum Outcome { Completed, BlockedAtEdge, BlockedByRock };
    Outcome outcome = Completed;
    Heading heading = Heading::Up;  // the heading stepped (at an edge: whose edge stopped it)
};

// What a handler needs from the runtime before it has run to its end.
class Runtime {
public:
    virtual ~Runtime() = default;
    // Put the state on the screen and hold it there for a moment, handling no event meanwhile
    // (the F7 flash); `rest`, the rest of the handler, runs once the moment is over. The handler
    // returns at once and changes nothing more itself.
    virtual void holdFlash(std::function<void()> rest) = 0;
    // Stop the timers, close the window and leave the program.
    virtual void end() = 0;
    // An event the player perceives, at the moment it happens.
    virtual void notice(const Notice&) {}
};

class Game {
public:
    // The one generator starts from `start` and lasts the whole run.
    Game(Runtime& runtime, Sound& sound, Clock& clock, RandomStart start);

    Board board;
    Variables v;
    Controls controls;

    // Handlers, each run to its end by the window runtime.
    void Form_Load();
    void Command1_Click();  // starts a mission
    void Command2_Click();  // the briefing
    void Command3_Click();  // quits
    void Command4_Click();  // from the briefing back to headquarters
    void Command5_Click();  // closes the outcome panel
    void Timer1_Timer();    // artillery: pick a cell every 4 s
    void Timer2_Timer();    // mud spin, every 30 ms
    void Timer3_Timer();    // blast animation, every 100 ms
    void Form_KeyDown(int keyCode);  // Windows virtual-key code

    // The routines the handlers share.
    StepResult StepTank();
    void CheckArrival();
    void MissionFailed();
    void Victory();


private:
    void buildTerrain();
    void placeControlSystems();
    void mineFlash();
    void wipeMission();
    void tellStep(const StepResult& step, bool lurch);

    Runtime& runtime_;
    Sound& sound_;
    Clock& clock_;
    Random random_;
    bool stirClock_;
};

// The tank picture for a heading.
Picture tankPicture(Heading heading);
// The heading an arrow key sets, if the key is an arrow.
std::optional<Heading> arrowHeading(int keyCode);
// The heading a tank picture shows; none for any other picture.
std::optional<Heading> headingShown(Picture picture);

}  // namespace tarnwick
