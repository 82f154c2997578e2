// SPDX-License-Identifier: MIT
// How long the game's handlers take: mission setup, one key step with its arrival checks, and a
// whole mission played by a simple driver in virtual time.
#include <benchmark/benchmark.h>

#include <array>
#include <deque>

#include "simulatedruntime.h"

namespace tarnwick {
namespace {

class NoWindow final : public Runtime {
public:
    void holdFlash() override {}
    void end() override {}
};

class Silence final : public Sound {
public:
    void playCue(Cue) override {}
};

// "Start Mission" with the real clock, as the window runs it.
void BM_MissionSetup(benchmark::State& state) {
    NoWindow window;
    Silence sound;
    SystemClock clock;
    Game game(window, sound, clock, 12345);
    for (auto _ : state) {
        game.Command1_Click();
        benchmark::DoNotOptimize(game.board);
    }
}
BENCHMARK(BM_MissionSetup);

// An arrow key on open ground beside a mine: turn, step, probe, arrival.
void BM_KeyStep(benchmark::State& state) {
    NoWindow window;
    Silence sound;
    SystemClock clock;
    Game game(window, sound, clock, 1);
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

constexpr Heading Headings[] = {Heading::Up, Heading::Down, Heading::Left, Heading::Right};

// The arrow key of the first heading that leads one cell nearer a control system over safe
// ground, or up when none does.
int keyToNearestSystem(const Game& g) {
    static constexpr int keys[] = {KeyUp, KeyUp, KeyDown, KeyLeft, KeyRight};  // by heading
    std::array<int, Board::Size> firstKey{};
    std::array<bool, Board::Size> seen{};
    std::deque<int> queue{g.v.curpic};
    seen[g.v.curpic] = true;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        for (const Heading h : Headings) {
            const int next = Board::neighbour(at, h);
            if (next < 0 || seen[next]) continue;
            const CellKind kind = g.board.kindOf(next);
            if (kind == CellKind::Rock || kind == CellKind::Mine) continue;
            seen[next] = true;
            firstKey[next] = at == g.v.curpic ? keys[static_cast<int>(h)] : firstKey[at];
            if (kind == CellKind::ControlSystem) return firstKey[next];
            queue.push_back(next);
        }
    }
    return KeyUp;
}

// Start, drive to each control system in turn (a key every 150 ms), until the panel shows.
void BM_WholeMission(benchmark::State& state) {
    std::uint64_t seed = 1;
    int won = 0, played = 0;
    for (auto _ : state) {
        SimulatedRuntime rt(seed++);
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
