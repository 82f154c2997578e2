// SPDX-License-Identifier: MIT
#include "game.h"

#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

namespace {

// The picture a cell shows when the tank drives off it: a smashed system is grass by then, and
// even an unsmashed one is left as grass.
Picture stepRestingPicture(CellKind kind) {
    return kind == CellKind::ControlSystem ? Picture::Image1 : pictureOf(kind);
}

// Terrain for a draw a = 1..20: 13 in 20 grass, 3 mud, 3 rock, 1 hidden mine.
CellKind terrainFor(int a) {
    switch (a) {
    case 6: case 7: case 9: return CellKind::Mud;
    case 4: case 19: case 20: return CellKind::Rock;
    case 10: return CellKind::Mine;
    default: return CellKind::Grass;
    }
}

}  // namespace

std::optional<Heading> arrowHeading(int keyCode) {
    switch (keyCode) {
    case KeyUp: return Heading::Up;
    case KeyDown: return Heading::Down;
    case KeyLeft: return Heading::Left;
    case KeyRight: return Heading::Right;
    default: return std::nullopt;
    }
}

Picture tankPicture(Heading heading) {
    switch (heading) {
    case Heading::Down: return Picture::Image6;
    case Heading::Left: return Picture::Image7;
    case Heading::Right: return Picture::Image5;
    default: return Picture::Image4;
    }
}

std::optional<Heading> headingShown(Picture picture) {
    for (Heading heading : {Heading::Up, Heading::Down, Heading::Left, Heading::Right})
        if (tankPicture(heading) == picture) return heading;
    return std::nullopt;
}

Game::Game(Runtime& runtime, Sound& sound, Clock& clock, RandomStart start)
    : runtime_(runtime), sound_(sound), clock_(clock), random_(start.value),
      stirClock_(!start.seeded) {}

// The two screens sit at the window's top-left: every window lays them there from the window's
// design, so the load has nothing left to change.
void Game::Form_Load() {}

// Command1 starts a mission: build boards until one has exactly ten control systems, then play.
void Game::Command1_Click() {
    do {
        buildTerrain();
        placeControlSystems();
        v.num = 0;
        for (int i = Board::Size - Board::Columns; i < Board::Size; ++i)
            board.place(i, Picture::Image1, CellKind::Grass);
        board.place(StartCell, Picture::Image1, CellKind::Grass);
        board.paint(StartCell, Picture::Image4);
        v.curpic = StartCell;
    } while (board.countKind(CellKind::ControlSystem) != ControlSystemCount);
    controls.Picture1 = false;
    controls.Timer1 = true;
}

void Game::buildTerrain() {
    for (int i = 0; i < Board::Size; ++i) {
        if (stirClock_) random_.reseed(clock_.now());
        const CellKind kind = terrainFor(random_.drawInt(20, 1));
        board.place(i, pictureOf(kind), kind);
    }
}

// Ten draws; two of them may hit the same cell, and then the caller builds the board again.
void Game::placeControlSystems() {
    do {
        board.place(random_.drawInt(PlacementRange, 1), pictureOf(CellKind::ControlSystem),
                    CellKind::ControlSystem);
        ++v.num;
    } while (v.num != ControlSystemCount);
}

void Game::Command2_Click() {
    controls.Picture1 = false;
    controls.Picture2 = true;
}

void Game::Command3_Click() {
    runtime_.end();
}

void Game::Command4_Click() {
    controls.Picture2 = false;
    controls.Picture1 = true;
}

// Command5 on the outcome panel: clear it and go back to headquarters.
void Game::Command5_Click() {
    controls.Label2.clear();
    controls.Image11 = false;
    controls.Image12 = false;
    controls.Frame1 = false;
    wipeMission();
    controls.Picture1 = true;
}

StepResult Game::StepTank() {
    // Before the first heading of the run direc is 0, which steps up.
    const Heading heading = v.direc >= 1 && v.direc <= 4 ? Heading(v.direc) : Heading::Up;
    v.checkpic = v.curpic + Board::step(heading);
    bool blocked = false;
    switch (heading) {
    case Heading::Up: blocked = v.checkpic < 0; break;
    case Heading::Down: blocked = v.checkpic > Board::Size - 1; break;
    case Heading::Left: blocked = Board::inLeftColumn(v.curpic); break;
    case Heading::Right: blocked = Board::inRightColumn(v.curpic); break;
    }
    if (blocked) return {StepResult::BlockedAtEdge, heading};
    if (board.kindOf(v.checkpic) == CellKind::Rock) return {StepResult::BlockedByRock, heading};

    board.paint(v.curpic, stepRestingPicture(board.kindOf(v.curpic)));
    v.curpic = v.checkpic;
    board.paint(v.curpic, tankPicture(heading));
    return {StepResult::Completed, heading};
}

// A step the player saw: where the tank went, or what stopped it.
void Game::tellStep(const StepResult& step, bool lurch) {
    switch (step.outcome) {
    case StepResult::Completed:
        runtime_.notice(steppedNotice(v.curpic, step.heading, lurch));
        break;
    case StepResult::BlockedByRock:
        runtime_.notice(blockedNotice(step.heading, Blocker::Rock, v.checkpic));
        break;
    case StepResult::BlockedAtEdge:
        runtime_.notice(blockedNotice(step.heading, Blocker::Edge));
        break;
    }
}

void Game::CheckArrival() {
    // Mine probe, by index alone: from the right column, +1 is the next row's first cell.
    bool mineClose = false;
    for (int offset : {1, -1, Board::Columns, -Board::Columns}) {
        v.nexpic = v.curpic + offset;
        if (Board::inRange(v.nexpic) && board.kindOf(v.nexpic) == CellKind::Mine) {
            controls.Label1 = true;
            mineClose = true;
        }
    }
    if (mineClose) runtime_.notice(cellNotice(NoticeKind::MineWarning));

    // The kind is read afresh for each test: a smashed system is grass by the next one.
    if (board.kindOf(v.curpic) == CellKind::ControlSystem) {
        board.setKind(v.curpic, CellKind::Grass);
        sound_.playCue(Cue::SystemSmashed);
        ++v.comp;
        runtime_.notice(smashedNotice(v.curpic, ControlSystemCount - v.comp));
        if (v.comp == ControlSystemCount) Victory();
    }
    if (board.kindOf(v.curpic) == CellKind::Mud) {
        v.stuck = 1;
        controls.Timer2 = true;
        runtime_.notice(cellNotice(NoticeKind::SpinStarted, v.curpic));
    }
    if (board.kindOf(v.curpic) == CellKind::Mine) {
        v.stuck = 1;
        sound_.playCue(Cue::Bang);
        runtime_.notice(cellNotice(NoticeKind::MineWentOff, v.curpic));
        controls.Timer1 = false;  // no new shell may retarget the mine's blast
        board.setKind(v.curpic, CellKind::Grass);
        v.targ = static_cast<std::int16_t>(v.curpic);
        controls.Timer3 = true;
    }
}

// The end of every mission: the artillery stops and the board goes back to grass.
void Game::wipeMission() {
    controls.Timer1 = false;
    v.comp = 0;
    board.resetAll();
    v.num = 0;
}

void Game::Victory() {
    wipeMission();
    controls.Label2 = VictoryMessage;
    controls.Frame1 = true;
    controls.Image11 = true;
    runtime_.notice(outcomeNotice(Screen::Victory, VictoryMessage));
}

void Game::MissionFailed() {
    v.stuck = 0;
    wipeMission();
    controls.Label2 = FailureMessage;
    controls.Frame1 = true;
    controls.Image12 = true;
    runtime_.notice(outcomeNotice(Screen::Failure, FailureMessage));
}

// Artillery: a shell lands on a cell 0..338 (never 339) and its blast starts.
void Game::Timer1_Timer() {
    v.targ = static_cast<std::int16_t>(random_.drawInt(Board::Size - 1));
    controls.Timer3 = true;
    runtime_.notice(cellNotice(NoticeKind::ShellLanded, v.targ));
}

// Mud spin: the tank turns clockwise, a cue each full turn; after ten turns it lurches.
void Game::Timer2_Timer() {
    static constexpr Picture facing[] = {Picture::Image4, Picture::Image4, Picture::Image5,
                                         Picture::Image6, Picture::Image7};
    if (++v.spinface == 5) {
        v.spinface = 1;
        ++v.spincount;
        sound_.playCue(Cue::MudTurn);
    }
    board.paint(v.curpic, facing[v.spinface]);
    if (v.spincount != 10) return;

    // Only the step that comes off is seen; the draws blocked before it are not.
    const int mud = v.curpic;
    for (;;) {
        v.spincount = 0;
        v.direc = random_.drawInt(4, 1);
        const StepResult step = StepTank();
        if (step.outcome == StepResult::Completed) {
            controls.Timer2 = false;
            v.stuck = 0;
            runtime_.notice(cellNotice(NoticeKind::SpinEnded, mud));
            tellStep(step, true);
            CheckArrival();
            return;
        }
        // Drawing down on the bottom row keeps the spin going for ten more turns.
        if (step.outcome == StepResult::BlockedAtEdge && step.heading == Heading::Down) return;
    }
}

// Blast: five frames a tenth of a second apart, then the bang. targ is read afresh every tick,
// so a blast retargeted while running finishes on the new cell.
void Game::Timer3_Timer() {
    if (v.blastframe != BlastFrames) {
        ++v.blastframe;
        board.paint(v.targ, blastFrame(v.blastframe));
        return;
    }
    sound_.playCue(Cue::Bang);
    v.bombpic = v.targ;
    v.blastframe = 0;
    if (v.curpic == v.targ) MissionFailed();
    // A shelled control system shows itself again, unlike one the tank drives off.
    board.paint(v.bombpic, pictureOf(board.kindOf(v.bombpic)));
    controls.Timer3 = false;
}

void Game::Form_KeyDown(int keyCode) {
    if (v.stuck == 1) return;
    controls.Label1 = false;
    if (keyCode == KeyF7) {
        mineFlash();
        return;
    }
    if (const auto heading = arrowHeading(keyCode)) {
        board.paint(v.curpic, tankPicture(*heading));
        v.direc = static_cast<int>(*heading);
    }
    const StepResult step = StepTank();
    tellStep(step, false);
    if (step.outcome == StepResult::Completed) CheckArrival();
}

// F7: frame every hidden mine for a moment, then take the frames off again.
void Game::mineFlash() {
    std::vector<int> mines;
    for (int j = 0; j < Board::Size; ++j)
        if (board.kindOf(j) == CellKind::Mine) {
            board.setBorder(j, 1);
            mines.push_back(j);
        }
    runtime_.notice(flashNotice(std::move(mines)));
    runtime_.holdFlash([this] {
        for (int j = 0; j < Board::Size; ++j) board.setBorder(j, 0);
    });
}

}  // namespace tarnwick
