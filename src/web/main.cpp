// SPDX-License-Identifier: MIT
// The entry points the page's script calls: the window's load, a click, a key-down, a tap on the
// board, a tick, the end of the F7 flash's hold.
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>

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

// seedText is the seed in the page's address, or null. Returns 1 when it is not a seed: the
// game then starts as without one.
EMSCRIPTEN_KEEPALIVE int form1_load(const char* seedText) {
    if (form) return 0;
    const std::optional<std::uint64_t> seed = seedText ? tarnwick::readSeed(seedText) : std::nullopt;
    form = std::make_unique<WebForm1>(seed ? tarnwick::RandomStart::seed(*seed)
                                           : tarnwick::RandomStart::stirred(randomStart()));
    form->runtime().load();
    return seedText && !seed ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void form1_click(int command) {
    if (form) form->runtime().click(command);
}

// repeat is 1 for the keyboard's auto-repeat of a key held down.
EMSCRIPTEN_KEEPALIVE void form1_keydown(int keyCode, int repeat) {
    if (form) form->runtime().keyDown(keyCode, repeat != 0);
}

EMSCRIPTEN_KEEPALIVE void form1_tap(int cell) {
    if (form) form->runtime().tap(cell);
}

EMSCRIPTEN_KEEPALIVE void form1_tick(int timer) {
    if (form) form->runtime().tick(timer);
}

EMSCRIPTEN_KEEPALIVE void form1_flash_held() {
    if (form) form->runtime().flashHeld();
}

}
