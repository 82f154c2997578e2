// SPDX-License-Identifier: MIT
#include "formruntime.h"

#include <utility>

namespace tarnwick {

namespace {

// The controls the handlers show and hide, in the order the window switches them.
constexpr Control Switched[] = {Control::Picture1, Control::Picture2, Control::Frame1,
                                Control::Image11,  Control::Image12,  Control::Label1};

std::array<bool, 6> switchedOn(const Controls& c) {
    return {c.Picture1, c.Picture2, c.Frame1, c.Image11, c.Image12, c.Label1};
}

constexpr int Intervals[] = {Timer1Interval, Timer2Interval, Timer3Interval};

std::array<bool, 3> timersOn(const Controls& c) {
    return {c.Timer1, c.Timer2, c.Timer3};
}

// The captions that never change; Label2's is the game's outcome message.
constexpr std::pair<Control, const char*> FixedCaptions[] = {
    {Control::Command1, "Start Mission"},
    {Control::Command2, "Your Mission"},
    {Control::Command3, "Chicken Out (quit)"},
    {Control::Command4, "Back To Headquarters"},
    {Control::Command5, "OK"},
    {Control::Label1, WarningCaption},
    {Control::Label3, "Tarnwick \u2014 a tank game, 2026"},
};

}  // namespace

const char* controlName(Control control) {
    static constexpr const char* names[ControlCount] = {
        "Picture1", "Picture2", "Frame1",   "Image11",  "Image12",  "Label1",  "Label2",
        "Label3",   "Command1", "Command2", "Command3", "Command4", "Command5"};
    return names[static_cast<int>(control)];
}

FormRuntime::FormRuntime(Window& window, Sound& sound, Clock& clock, RandomStart start)
    : window_(window), game_(*this, sound, clock, start) {}

void FormRuntime::load() {
    game_.Form_Load();
    for (const auto& [control, text] : FixedCaptions) window_.setCaption(control, text);
    showState(true);
}

void FormRuntime::click(int command) {
    static constexpr void (Game::*clicks[])() = {&Game::Command1_Click, &Game::Command2_Click,
                                                 &Game::Command3_Click, &Game::Command4_Click,
                                                 &Game::Command5_Click};
    if (command < 1 || command > 5) return;
    deliver([this, click = clicks[command - 1]] { (game_.*click)(); });
}

void FormRuntime::tick(int timer) {
    static constexpr void (Game::*ticks[])() = {&Game::Timer1_Timer, &Game::Timer2_Timer,
                                                &Game::Timer3_Timer};
    if (timer < 1 || timer > 3) return;
    deliver([this, tick = ticks[timer - 1]] { (game_.*tick)(); });
}

void FormRuntime::keyDown(int keyCode) {
    deliver([this, keyCode] { game_.Form_KeyDown(keyCode); });
}

void FormRuntime::close() {
    if (!ended_) end();
}

// A timer starts when its flag turns on and stops when it turns off; one that stays on keeps
// its rhythm. Every handler that switches screens hides one before it shows the next, and so
// does the window, which decides where the keyboard focus goes.
void FormRuntime::showState(bool everything) {
    const Controls& c = game_.controls;
    if (everything || c.Label2 != message_) {
        message_ = c.Label2;
        window_.setCaption(Control::Label2, message_);
    }
    const std::array<bool, 6> shown = switchedOn(c);
    for (const bool showing : {false, true})
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == showing && (everything || shown[i] != shown_[i]))
                window_.showControl(Switched[i], showing);
    shown_ = shown;

    const std::array<bool, 3> running = timersOn(c);
    for (std::size_t i = 0; i < running.size(); ++i)
        if (everything || running[i] != running_[i])
            window_.switchTimer(static_cast<int>(i) + 1, running[i], Intervals[i]);
    running_ = running;

    const auto& changed = game_.board.changed();
    for (int i = 0; i < Board::Size; ++i)
        if (everything || changed.test(i)) window_.paintCell(i, game_.board.cell(i));
    game_.board.clearChanged();
}

void FormRuntime::holdFlash() {
    showState(false);
    window_.holdFlash(FlashHoldMs);
}

void FormRuntime::end() {
    ended_ = true;
    for (std::size_t i = 0; i < running_.size(); ++i)
        if (running_[i]) window_.switchTimer(static_cast<int>(i) + 1, false, Intervals[i]);
    running_ = {};
    window_.end();
}

}  // namespace tarnwick
