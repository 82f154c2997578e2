// SPDX-License-Identifier: MIT
// The entry points the page's script calls: the window's load, a click, a key-down, a tick.
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "webform1.h"

namespace {

std::unique_ptr<WebForm1> form;

// A fresh start for the generator on every page load, from the browser's random source.
std::uint64_t randomStart() {
    std::uint64_t start = 0;
    if (getentropy(&start, sizeof start) != 0) start = static_cast<std::uint64_t>(emscripten_get_now());
    return start;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void form1_load() {
    if (form) return;
    form = std::make_unique<WebForm1>(randomStart());
    form->load();
}

EMSCRIPTEN_KEEPALIVE void form1_click(int command) {
    if (form) form->click(command);
}

EMSCRIPTEN_KEEPALIVE void form1_keydown(int keyCode) {
    if (form) form->keyDown(keyCode);
}

EMSCRIPTEN_KEEPALIVE void form1_tick(int timer) {
    if (form) form->tick(timer);
}

}
