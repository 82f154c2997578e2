// SPDX-License-Identifier: MIT
// How long the game's handlers take: mission setup, one key step with its arrival checks, and a
// whole mission played by a simple driver in virtual time.
#include <benchmark/benchmark.h>

#include "boardroute.h"
#include "simulatedwindow.h"

namespace tarnwick {
namespace {

// "Start Mission" with the real clock, as the window runs it.
void BM_MissionSetup(benchmark::State& state) {
    NoRuntime runtime;
    RecordingSound sound;
    SystemClock clock;
    Game game(runtime, sound, clock, RandomStart::stirred(12345));
    for (auto _ : state) {
        game.Command1_Click();
        benchmark::DoNotOptimize(game.board);
    }
}
BENCHMARK(BM_MissionSetup);

// An arrow key on open ground beside a mine: turn, step, probe, arrival.
void BM_KeyStep(benchmark::State& state) {
    NoRuntime runtime;
    RecordingSound sound;
    SystemClock clock;
    Game game(runtime, sound, clock, RandomStart::stirred(1));
    game.board.setKind(181, CellKind::Mine);
    game.v.curpic = 200 + 5;
    bool right = true;
    for (auto _ : state) {
        game.Form_KeyDown(right ? KeyRight : KeyLeft);
        right = !right;
        benchmark::DoNotOptimize(game.v.curpic);
    }
}
BENCHMARK(BM_KeyStep);

// The arrow key of the first heading that leads one cell nearer a control system over safe
// ground, or up when none does.
int keyToNearestSystem(const Game& g) {
    static constexpr int keys[] = {KeyUp, KeyUp, KeyDown, KeyLeft, KeyRight};  // by heading
    const auto steps = boardroute::route(
        g.v.curpic,
        [&](int cell) {
            const CellKind kind = g.board.kindOf(cell);
            return kind != CellKind::Rock && kind != CellKind::Mine;
        },
        [&](int cell) { return g.board.kindOf(cell) == CellKind::ControlSystem; });
    return steps.empty() ? KeyUp : keys[static_cast<int>(steps.front())];
}

// Start, drive to each control system in turn (a key every 150 ms), until the panel shows.
void BM_WholeMission(benchmark::State& state) {
    std::uint64_t start = 1;
    int won = 0, played = 0;
    for (auto _ : state) {
        SimulatedWindow rt(RandomStart::stirred(start++));
        rt.click(1);
        const Game& g = rt.game();
        while (!g.controls.Frame1 && rt.time() < 600000) {
            rt.key(keyToNearestSystem(g));
            rt.advance(150);
        }
        won += g.controls.Image11 && !g.controls.Image12;
        ++played;
        rt.click(5);
    }
    state.counters["won"] = benchmark::Counter(won * 100.0 / played);
}
BENCHMARK(BM_WholeMission)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarnwick

BENCHMARK_MAIN();
