// SPDX-License-Identifier: MIT
#include "webform1.h"

#include <emscripten.h>

#include <utility>

// The page's side, in form1library.js.
extern "C" {
void form1_show(const char* control, int shown);
void form1_caption(const char* label, const char* text);
void form1_timer(int timer, int enabled, int intervalMs);
void form1_paint_cell(int cell, int picture, int border);
void form1_play_cue(int n);
void form1_end();
}

WebForm1::WebForm1(std::uint64_t randomStart) : game_(*this, *this, *this, randomStart) {}

void WebForm1::load() {
    game_.Form_Load();
    form1_caption("Label1", tarnwick::WarningCaption);
    // The page starts with a blank board; every cell is drawn once, then only what changes.
    for (int i = 0; i < tarnwick::Board::Size; ++i) {
        const tarnwick::Cell& cell = game_.board.cell(i);
        form1_paint_cell(i, static_cast<int>(cell.picture), cell.border);
    }
    game_.board.clearChanged();
    showState();
}

void WebForm1::click(int command) {
    static constexpr void (tarnwick::Game::*clicks[])() = {
        &tarnwick::Game::Command1_Click, &tarnwick::Game::Command2_Click,
        &tarnwick::Game::Command3_Click, &tarnwick::Game::Command4_Click,
        &tarnwick::Game::Command5_Click};
    if (command < 1 || command > 5) return;
    deliver([this, click = clicks[command - 1]] { (game_.*click)(); });
}

void WebForm1::keyDown(int keyCode) {
    deliver([this, keyCode] { game_.Form_KeyDown(keyCode); });
}

void WebForm1::tick(int timer) {
    static constexpr void (tarnwick::Game::*ticks[])() = {
        &tarnwick::Game::Timer1_Timer, &tarnwick::Game::Timer2_Timer,
        &tarnwick::Game::Timer3_Timer};
    if (timer < 1 || timer > 3) return;
    deliver([this, tick = ticks[timer - 1]] { (game_.*tick)(); });
}

template <typename Handler>
void WebForm1::deliver(Handler handler) {
    if (ended_) return;
    handler();
    if (!ended_) showState();
}

void WebForm1::showState() {
    const tarnwick::Controls& c = game_.controls;
    form1_caption("Label2", c.Label2.c_str());
    // Every handler that switches screens hides one before it shows the next; so does this,
    // which decides where the focus goes when the control holding it is hidden.
    const std::pair<const char*, bool> shown[] = {{"Picture1", c.Picture1}, {"Picture2", c.Picture2},
                                                  {"Frame1", c.Frame1},     {"Image11", c.Image11},
                                                  {"Image12", c.Image12},   {"Label1", c.Label1}};
    for (const auto& [control, on] : shown)
        if (!on) form1_show(control, 0);
    for (const auto& [control, on] : shown)
        if (on) form1_show(control, 1);
    syncTimers();
    paintChangedCells();
}

// A timer starts when its flag turns on and stops when it turns off; one that stays on keeps
// its rhythm.
void WebForm1::syncTimers() {
    const bool enabled[] = {game_.controls.Timer1, game_.controls.Timer2, game_.controls.Timer3};
    static constexpr int intervals[] = {tarnwick::Timer1Interval, tarnwick::Timer2Interval,
                                        tarnwick::Timer3Interval};
    for (int i = 0; i < 3; ++i) {
        if (enabled[i] == running_[i]) continue;
        running_[i] = enabled[i];
        form1_timer(i + 1, enabled[i] ? 1 : 0, intervals[i]);
    }
}

void WebForm1::paintChangedCells() {
    const auto& changed = game_.board.changed();
    for (int i = 0; i < tarnwick::Board::Size; ++i) {
        if (!changed.test(i)) continue;
        const tarnwick::Cell& cell = game_.board.cell(i);
        form1_paint_cell(i, static_cast<int>(cell.picture), cell.border);
    }
    game_.board.clearChanged();
}

// The page draws what showState hands it at once; the browser shows it when the script yields,
// which holdFlash does next.
void WebForm1::repaintNow() {
    showState();
}

// The handler sleeps without returning: the page paints the frames and queues every event
// that arrives meanwhile, to be handled after the rest of the handler has run.
void WebForm1::holdFlash() {
    emscripten_sleep(FlashHoldMs);
}

void WebForm1::end() {
    ended_ = true;
    running_ = {};
    form1_end();
}

void WebForm1::playCue(int n) {
    form1_play_cue(n);
}

std::uint64_t WebForm1::now() {
    return static_cast<std::uint64_t>(emscripten_get_now() * 1e6);
}
