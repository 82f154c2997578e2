// SPDX-License-Identifier: MIT
// Any key code and any sequence of clicks, keys and ticks keeps the game inside its board.
#include <gtest/gtest.h>

#include <random>

#include "fixture.h"

namespace tarnwick {
namespace {

using testing::board;

// These are the invariants every input must keep: both cells on the board, each kind in 1 to 5,
// `stuck` a flag, and `comp` below 10, since the tenth smash resets it to 0.
void expectSound(const SimulatedWindow& rt) {
    const Game& g = rt.game();
    ASSERT_TRUE(Board::inRange(g.v.curpic)) << g.v.curpic;
    ASSERT_TRUE(Board::inRange(g.v.targ)) << g.v.targ;
    for (int i = 0; i < Board::Size; ++i) {
        const int kind = static_cast<int>(g.board.kindOf(i));
        ASSERT_TRUE(kind >= 1 && kind <= 5) << i << board(rt);
    }
    ASSERT_TRUE(g.v.stuck == 0 || g.v.stuck == 1);
    ASSERT_TRUE(g.v.comp >= 0 && g.v.comp < 10);
}

TEST(BadInput, EveryKeyCodeInEveryScreen) {
    SimulatedWindow rt(RandomStart::stirred(21));
    // The codes are tried at headquarters, then in a mission after click 1, then with the failure
    // panel up.
    for (int screen = 0; screen < 3; ++screen) {
        if (screen == 1) rt.click(1);
        if (screen == 2) rt.arrange([](Game& g) { g.MissionFailed(); });
        for (int code = 0; code <= 255; ++code) {
            rt.key(code);
            expectSound(rt);
            // The 7 ms pause between keys lets the timers tick, so all 256 codes take about 1.8 s.
            rt.advance(7);
        }
    }
}

TEST(BadInput, RandomSequencesOfClicksKeysAndTicks) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        SimulatedWindow rt(RandomStart::stirred(seed));
        std::mt19937 events(static_cast<unsigned>(seed));
        std::uniform_int_distribution<int> pick(0, 99);
        for (int n = 0; n < 3000; ++n) {
            const int e = pick(events);
            // The event mix is 3% clicks on buttons 1, 2 or 4, 2% on button 5, 65% any code, and
            // 15% one of codes 37 to 40 (e = 70 gives 39). The rest are pauses.
            if (e < 3) rt.click(e == 0 ? 1 : e == 1 ? 2 : 4);
            else if (e < 5) rt.click(5);
            else if (e < 70) rt.key(std::uniform_int_distribution<int>(0, 255)(events));
            else if (e < 85) rt.key(37 + e % 4);
            else rt.advance(std::uniform_int_distribution<int>(1, 1500)(events));
            expectSound(rt);
        }
    }
}

}  // namespace
}  // namespace tarnwick
