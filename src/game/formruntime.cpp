// SPDX-License-Identifier: MIT
#include "formruntime.h"

#include "speech.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tarnwick {

namespace {

// The controls the handlers show and hide, in the order the window switches them.
#define TARNWICK_CONTROL(control, shown) Control::control,
constexpr Control Switched[] = {TARNWICK_SWITCHED(TARNWICK_CONTROL)};
#undef TARNWICK_CONTROL

std::array<bool, SwitchedCount> switchedOn(const Controls& c) {
#define TARNWICK_STATE(control, shown) c.control,
    return {TARNWICK_SWITCHED(TARNWICK_STATE)};
#undef TARNWICK_STATE
}

constexpr int Intervals[] = {Timer1Interval, Timer2Interval, Timer3Interval};
// How soon after it starts each timer may play a cue: the artillery's never does (its blast's
// bang belongs to Timer3), the mud's turn within a tick, the blast's bang on its last.
constexpr int CueDue[] = {-1, MudTurnDueMs, BangDueMs};

std::array<bool, 3> timersOn(const Controls& c) {
    return {c.Timer1, c.Timer2, c.Timer3};
}

// The screen the controls show; the outcome panel lies over the board.
Screen screenOf(const Controls& c) {
    if (c.Frame1) return c.Image11 ? Screen::Victory : Screen::Failure;
    if (c.Picture1) return Screen::Headquarters;
    if (c.Picture2) return Screen::Briefing;
    return Screen::Mission;
}

// The caption the window's design gives a control, which never changes; Label2's is the
// game's outcome message.
const char* fixedCaption(Control control) {
    for (const design::Control& c : design::Controls)
        if (std::string_view(c.name) == controlName(control)) return c.caption;
    return nullptr;
}

}  // namespace

FormRuntime::FormRuntime(Window& window, Sound& sound, Clock& clock, RandomStart start)
    : window_(window), game_(*this, sound, clock, start) {}

void FormRuntime::load() {
    game_.Form_Load();
    for (int c = 0; c < ControlCount; ++c)
        if (const char* text = fixedCaption(Control(c))) window_.setCaption(Control(c), text);
    showState(true);
}

void FormRuntime::click(int command) {
    static constexpr void (Game::*clicks[])() = {&Game::Command1_Click, &Game::Command2_Click,
                                                 &Game::Command3_Click, &Game::Command4_Click,
                                                 &Game::Command5_Click};
    if (command < 1 || command > 5 || waits({Waiting::Click, command})) return;
    deliver([this, click = clicks[command - 1]] { (game_.*click)(); });
}

void FormRuntime::tick(int timer) {
    static constexpr void (Game::*ticks[])() = {&Game::Timer1_Timer, &Game::Timer2_Timer,
                                                &Game::Timer3_Timer};
    if (timer < 1 || timer > 3 || waits({Waiting::Tick, timer})) return;
    deliver([this, tick = ticks[timer - 1]] { (game_.*tick)(); });
}

void FormRuntime::keyDown(int keyCode, bool autoRepeat) {
    if (holding() && autoRepeat) return;
    if (waits({Waiting::Key, keyCode})) return;
    deliver([this, keyCode] { game_.Form_KeyDown(keyCode); });
}

// The tank may have moved by the time a waiting tap is delivered: it is read then.
void FormRuntime::tap(int cell) {
    if (!Board::inRange(cell) || waits({Waiting::Tap, cell})) return;
    for (int key : {KeyUp, KeyDown, KeyLeft, KeyRight})
        if (Board::neighbour(game_.v.curpic, *arrowHeading(key)) == cell) {
            keyDown(key);
            return;
        }
}

const char* FormRuntime::cellName(int cell) const {
    return tarnwick::cellName(game_.board.cells(), cell);
}

void FormRuntime::close() {
    if (!ended_) end();
}

bool FormRuntime::waits(Waiting event) {
    if (!holding()) return false;
    const auto same = [&](const Waiting& w) {
        return w.kind == Waiting::Tick && w.kind == event.kind && w.value == event.value;
    };
    if (std::none_of(waiting_.begin(), waiting_.end(), same)) waiting_.push_back(event);
    return true;
}

void FormRuntime::flashHeld() {
    if (!holding()) return;
    std::exchange(rest_, nullptr)();
    if (!ended_) showState(false);
    while (!ended_ && !holding() && !waiting_.empty()) {
        const Waiting next = waiting_.front();
        waiting_.pop_front();
        switch (next.kind) {
        case Waiting::Click: click(next.value); break;
        case Waiting::Key: keyDown(next.value); break;
        case Waiting::Tap: tap(next.value); break;
        case Waiting::Tick: tick(next.value); break;
        }
    }
}

// A timer starts when its flag turns on and stops when it turns off; one that stays on keeps
// its rhythm. Every handler that switches screens hides one before it shows the next, and so
// does the window, which decides where the keyboard focus goes.
void FormRuntime::showState(bool everything) {
    const Controls& c = game_.controls;
    const bool spinning = running_[1] && c.Timer2;  // on before this handler and after it
    if (everything || c.Label2 != message_) {
        message_ = c.Label2;
        window_.setCaption(Control::Label2, message_);
    }
    const std::array<bool, SwitchedCount> shown = switchedOn(c);
    for (const bool showing : {false, true})
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == showing && (everything || shown[i] != shown_[i]))
                window_.showControl(Switched[i], showing);
    shown_ = shown;

    const std::array<bool, 3> running = timersOn(c);
    for (std::size_t i = 0; i < running.size(); ++i)
        if (everything || running[i] != running_[i]) {
            const int timer = static_cast<int>(i) + 1;
            window_.switchTimer(timer, running[i], Intervals[i], CueDue[i]);
            std::erase_if(waiting_, [timer](const Waiting& w) {
                return w.kind == Waiting::Tick && w.value == timer;
            });
        }
    running_ = running;

    const auto& changed = game_.board.changed();
    for (int i = 0; i < Board::Size; ++i)
        if (everything || changed.test(i)) window_.paintCell(i, game_.board.cell(i));
    game_.board.clearChanged();
    tellNotices(everything, spinning);
}

// The words are made here, once, from the board as the window now shows it and the screen the
// handler left up, so every window says the same.
void FormRuntime::tell(const Notice& notice) {
    window_.notice(notice, speech(notice, game_.board.cells(), screenOf(game_.controls)));
}

void FormRuntime::tellEvents() {
    for (const Notice& event : pending_) tell(event);
    pending_.clear();
}

void FormRuntime::tellNotices(bool everything, bool spinning) {
    tellEvents();
    const Screen screen = screenOf(game_.controls);
    if (everything || screen != screen_) {
        screen_ = screen;
        tell(screenNotice(screen));
    }
    tellTank(spinning);
}

// The tank faces the way its picture shows; while it spins in the mud it keeps the heading it
// had, and so it does while a blast covers it.
void FormRuntime::tellTank(bool spinning) {
    if (screen_ != Screen::Mission) {
        tank_.reset();
        return;
    }
    const int cell = game_.v.curpic;
    Heading heading = tank_ ? tank_->heading : Heading::Up;
    if (const auto shown = headingShown(game_.board.cell(cell).picture); shown && !spinning)
        heading = *shown;
    const Tank tank{cell, heading};
    if (tank_ == tank) return;
    tank_ = tank;
    tell(tankNotice(cell, heading));
}

void FormRuntime::notice(const Notice& event) {
    pending_.push_back(event);
}

void FormRuntime::holdFlash(std::function<void()> rest) {
    showState(false);
    rest_ = std::move(rest);
    window_.holdFlash(FlashHoldMs);
}

void FormRuntime::end() {
    ended_ = true;
    for (std::size_t i = 0; i < running_.size(); ++i)
        if (running_[i])
            window_.switchTimer(static_cast<int>(i) + 1, false, Intervals[i], CueDue[i]);
    running_ = {};
    tellEvents();
    window_.notice(screenNotice(Screen::Ended), {});
    window_.end();
}

}  // namespace tarnwick
