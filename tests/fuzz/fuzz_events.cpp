// SPDX-License-Identifier: MIT
// libFuzzer target: plays any sequence of clicks, keys and passing time in virtual time and
// checks the game's invariants after every event.
//
// Each input is read a byte at a time, one event per byte (two when it names a key code):
//   0x00-0x0F  click "Start Mission", "Your Mission", "Back To Headquarters" or "OK" (byte % 4)
//   0x10-0x4F  an arrow key, 37 + byte % 4
//   0x50-0x7F  the key whose code is the next byte, 0-255
//   0x80-0xBF  let (byte - 0x7F) * 10 ms pass: 10-640 ms
//   0xC0-0xFF  let (byte - 0xBF) * 100 ms pass: 100-6400 ms
// "Chicken Out (quit)" is never clicked: it would end the game at once.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "simulatedwindow.h"

namespace {

using namespace tarnwick;

std::uint64_t eventsPlayed = 0;
std::chrono::steady_clock::time_point startedAt;

// Prints what broke and where, then stops so that libFuzzer keeps the input.
[[noreturn]] void broken(const char* what, std::size_t event, const Game& g) {
    std::fprintf(stderr,
                 "invariant broken after event %zu: %s\n"
                 "curpic %d targ %d bombpic %d comp %d num %d stuck %d direc %d\n",
                 event, what, g.v.curpic, g.v.targ, g.v.bombpic, g.v.comp, g.v.num, g.v.stuck,
                 g.v.direc);
    std::abort();
}

bool isTank(Picture p) {
    return p == Picture::Image4 || p == Picture::Image5 || p == Picture::Image6 ||
           p == Picture::Image7;
}

void check(const SimulatedWindow& rt, std::size_t event, bool justStarted) {
    const Game& g = rt.game();
    if (!Board::inRange(g.v.curpic)) broken("the tank is off the board", event, g);
    if (!Board::inRange(g.v.targ)) broken("targ is off the board", event, g);
    if (!Board::inRange(g.v.bombpic)) broken("bombpic is off the board", event, g);
    if (g.v.comp < 0 || g.v.comp > 10) broken("comp is outside 0-10", event, g);
    int tanks = 0, systems = 0;
    for (int i = 0; i < Board::Size; ++i) {
        const Cell& cell = g.board.cell(i);
        const int kind = static_cast<int>(cell.kind);
        if (kind < 1 || kind > 5) broken("a cell's kind is outside 1-5", event, g);
        tanks += isTank(cell.picture);
        systems += cell.kind == CellKind::ControlSystem;
    }
    if (tanks > 1) broken("more than one tank picture on the board", event, g);
    if (g.board.kindOf(g.v.curpic) == CellKind::Rock) broken("the tank is on a rock", event, g);
    if (justStarted && systems != 10) broken("a new mission without ten control systems", event, g);
}

void report() {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - startedAt;
    std::fprintf(stderr, "events played: %llu in %.0f s, %.0f events/s\n",
                 static_cast<unsigned long long>(eventsPlayed), took.count(),
                 took.count() > 0 ? static_cast<double>(eventsPlayed) / took.count() : 0.0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startedAt = std::chrono::steady_clock::now();
    std::atexit(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SimulatedWindow rt(RandomStart::stirred(1));
    static constexpr int clicks[] = {1, 2, 4, 5};
    std::size_t event = 0;
    for (std::size_t at = 0; at < size; ++event) {
        const std::uint8_t b = data[at++];
        bool started = false;
        if (b < 0x10) {
            started = b % 4 == 0 && !rt.holding();  // a click waits while F7's flash holds
            rt.click(clicks[b % 4]);
        } else if (b < 0x50) {
            rt.key(37 + b % 4);
        } else if (b < 0x80) {
            if (at == size) break;
            rt.key(data[at++]);
        } else if (b < 0xC0) {
            rt.advance((b - 0x7F) * 10);
        } else {
            rt.advance((b - 0xBF) * 100);
        }
        ++eventsPlayed;
        check(rt, event, started);
    }
    return 0;
}
