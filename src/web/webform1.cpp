// SPDX-License-Identifier: MIT
#include "webform1.h"

#include <emscripten.h>

#include "form1design.h"

// The page's side, in form1library.js.
extern "C" {
void form1_show(const char* control, int shown);
void form1_caption(const char* control, const char* text);
void form1_timer(int timer, int enabled, int intervalMs, int cueDueMs);
void form1_paint_cell(int cell, int picture, int border);
void form1_hold_flash(int ms);
void form1_play_cue(int n);
void form1_end();
void form1_notice(const char* kind, const char* screen, int cell, const char* heading,
                  const char* by, int left, int lurch, const int* cells, int count,
                  const char* text, const char* words);
void form1_name(const char* control, const char* name, const char* description);
void form1_cell_name(int cell, const char* name);
}

namespace {

using tarnwick::Blocker, tarnwick::Heading, tarnwick::NoticeKind, tarnwick::Screen;

// The page's script names every value of a notice as the game does; the screens and the
// notice kinds by the window's design, which the page reads too.
const char* nameOf(NoticeKind kind) {
    return tarnwick::NoticeKindNames[static_cast<int>(kind)];
}

const char* nameOf(Screen screen) {
    return tarnwick::ScreenNames[static_cast<int>(screen)];
}

const char* nameOf(Heading heading) {
    switch (heading) {
    case Heading::Up: return "Up";
    case Heading::Down: return "Down";
    case Heading::Left: return "Left";
    case Heading::Right: return "Right";
    }
    return "";
}

const char* nameOf(Blocker by) {
    switch (by) {
    case Blocker::None: return "None";
    case Blocker::Rock: return "Rock";
    case Blocker::Edge: return "Edge";
    }
    return "";
}

}  // namespace

// The window, its board and its screens are named as on the desktop; the briefing's picture
// carries its whole text.
WebForm1::WebForm1(tarnwick::RandomStart start) : runtime_(*this, *this, *this, start) {
    using tarnwick::screenName;
    form1_name("Form1", "Tarnwick", "");
    form1_name(tarnwick::design::BoardName, "Board", "");
    form1_name("Picture1", screenName(Screen::Headquarters), "");
    form1_name("Picture2", screenName(Screen::Briefing), tarnwick::BriefingText);
    form1_name("Image11", screenName(Screen::Victory), "");
    form1_name("Image12", screenName(Screen::Failure), "");
}

void WebForm1::showControl(tarnwick::Control control, bool shown) {
    form1_show(tarnwick::controlName(control), shown ? 1 : 0);
}

void WebForm1::setCaption(tarnwick::Control control, const std::string& text) {
    form1_caption(tarnwick::controlName(control), text.c_str());
}

// The page's sound wakes only for a timer's first cue.
void WebForm1::switchTimer(int timer, bool enabled, int intervalMs, int cueDueMs) {
    form1_timer(timer, enabled ? 1 : 0, intervalMs, cueDueMs);
}

void WebForm1::paintCell(int cell, const tarnwick::Cell& look) {
    form1_paint_cell(cell, static_cast<int>(look.picture), look.border);
    form1_cell_name(cell, runtime_.cellName(cell));
}

// The page has drawn everything; the browser shows it once this call returns, and the page's
// timeout calls form1_flash_held.
void WebForm1::holdFlash(int ms) {
    form1_hold_flash(ms);
}

void WebForm1::end() {
    form1_end();
}

void WebForm1::notice(const tarnwick::Notice& notice, const std::string& words) {
    if (notice.kind == NoticeKind::ScreenShown)
        form1_name("Frame1", tarnwick::screenName(notice.screen), "");
    form1_notice(nameOf(notice.kind), nameOf(notice.screen), notice.cell, nameOf(notice.heading),
                 nameOf(notice.by), notice.left, notice.lurch ? 1 : 0, notice.cells.data(),
                 static_cast<int>(notice.cells.size()), notice.text.c_str(),
                 words.c_str());
}

void WebForm1::playCue(tarnwick::Cue cue) {
    form1_play_cue(static_cast<int>(cue));
}

std::uint64_t WebForm1::now() {
    return static_cast<std::uint64_t>(emscripten_get_now() * 1e6);
}
