// SPDX-License-Identifier: MIT
// Without a player's seed the terrain is drawn with a re-seed from the clock before every cell.
// A clock that does not move between cells must neither repeat draws nor tie neighbouring cells
// together. With a seed the clock is never read.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <type_traits>

#include "random.h"
#include "simulatedwindow.h"

namespace tarnwick {
namespace {

std::array<CellKind, Board::Size> kinds(const Board& board) {
    std::array<CellKind, Board::Size> all{};
    for (int i = 0; i < Board::Size; ++i) all[i] = board.kindOf(i);
    return all;
}

TEST(Random, DrawsLieInTheUnitInterval) {
    Random random(42);
    for (int i = 0; i < 100000; ++i) {
        const double r = random.draw();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(Random, ReseedWithTheSameReadingDoesNotRepeatTheDraw) {
    Random random(7);
    random.reseed(1000);
    const double first = random.draw();
    random.reseed(1000);
    EXPECT_NE(random.draw(), first);
}

TEST(Random, ReseedMixesIntoTheRunningStateInsteadOfRestarting) {
    Random a(1), b(2);
    a.reseed(1000);
    b.reseed(1000);
    EXPECT_NE(a.draw(), b.draw());
}

TEST(Random, TheSystemClockMovesSoTwoStartsOfTheProgramPlayDifferentBoards) {
    SystemClock clock;
    std::uint64_t last = clock.now();
    bool moved = false;
    for (int i = 0; i < Board::Size; ++i) {  // as many readings as one board's terrain takes
        const std::uint64_t reading = clock.now();
        ASSERT_GE(reading, last);
        moved |= reading != last;
        last = reading;
    }
    EXPECT_TRUE(moved);

    // Each start seeds the generator from the clock, as the program does, and builds a board.
    auto firstBoard = [&clock] {
        NoRuntime runtime;
        RecordingSound sound;
        Game game(runtime, sound, clock, RandomStart::stirred(clock.now()));
        game.Command1_Click();
        return kinds(game.board);
    };
    EXPECT_NE(firstBoard(), firstBoard());
}

// A number alone is no start: whoever builds a game says whether it is a seed.
static_assert(!std::is_constructible_v<RandomStart, std::uint64_t>);
static_assert(!std::is_constructible_v<RandomStart, int>);

// The first board of a seeded game, its clock frozen at `reading` and `wait` ms after the load.
std::array<CellKind, Board::Size> seededFirstBoard(std::uint64_t seed, std::uint64_t reading,
                                                   std::int64_t wait) {
    SimulatedWindow rt(RandomStart::seed(seed));
    rt.freezeClock(reading);
    rt.advance(wait);
    rt.click(1);
    EXPECT_EQ(rt.clockReads(), 0) << "a seeded game never reads the clock";
    return kinds(rt.game().board);
}

TEST(Random, ASeedAloneMakesTheFirstBoardWhateverTheClockSays) {
    EXPECT_EQ(seededFirstBoard(7, 1, 0), seededFirstBoard(7, 987654321, 12345));
    EXPECT_NE(seededFirstBoard(7, 1, 0), seededFirstBoard(8, 1, 0));
}

TEST(Random, WithoutASeedEveryBoardFollowsTheClock) {
    auto firstBoard = [](std::uint64_t reading) {
        SimulatedWindow rt(RandomStart::stirred(7));
        rt.freezeClock(reading);
        rt.click(1);
        EXPECT_EQ(rt.clockReads() % Board::Size, 0);
        EXPECT_GT(rt.clockReads(), 0);
        return kinds(rt.game().board);
    };
    EXPECT_EQ(firstBoard(1000), firstBoard(1000));
    EXPECT_NE(firstBoard(1000), firstBoard(1001));
}

TEST(Random, ASeedIsAWholeNumberInDecimalFromZeroToMaxSeed) {
    const std::pair<const char*, std::optional<std::uint64_t>> cases[] = {
        {"0", 0},          {"7", 7},           {"007", 7},         {"4294967295", MaxSeed},
        {"4294967296", {}}, {"18446744073709551616", {}}, {"", {}}, {"-1", {}},
        {"+1", {}},        {" 7", {}},         {"7 ", {}},         {"0x10", {}},
        {"1e3", {}},       {"seven", {}},
    };
    for (const auto& [text, seed] : cases) EXPECT_EQ(readSeed(text), seed) << '"' << text << '"';
}

// Terrain of rows 13 to 15: no control system and no bottom-row grass ever lands there.
constexpr int PureFirst = 260, PureLast = 319;

struct TerrainSample {
    std::array<double, 6> kinds{};            // by CellKind 1..4
    std::array<std::array<double, 6>, 6> pairs{};  // kinds of horizontal neighbours
};

TerrainSample sampleBoards(int boards, std::uint64_t frozenReading) {
    TerrainSample sample;
    SimulatedWindow rt(RandomStart::stirred(99));
    rt.freezeClock(frozenReading);
    for (int b = 0; b < boards; ++b) {
        rt.click(1);
        const Board& board = rt.game().board;
        for (int i = PureFirst; i <= PureLast; ++i) {
            const int kind = static_cast<int>(board.kindOf(i));
            sample.kinds[kind] += 1;
            if (!Board::inRightColumn(i)) sample.pairs[kind][static_cast<int>(board.kindOf(i + 1))] += 1;
        }
        rt.click(4);  // back to headquarters; the board stays until the next setup
    }
    return sample;
}

TEST(Random, FrozenClockTerrainFollowsTheOddsThirteenThreeThreeOne) {
    const TerrainSample s = sampleBoards(600, 123456789);
    double total = 0;
    for (int k = 1; k <= 4; ++k) total += s.kinds[k];
    const std::array<double, 5> odds = {0, 13 / 20.0, 3 / 20.0, 3 / 20.0, 1 / 20.0};
    double chi2 = 0;
    for (int k = 1; k <= 4; ++k) {
        const double expected = total * odds[k];
        chi2 += (s.kinds[k] - expected) * (s.kinds[k] - expected) / expected;
    }
    EXPECT_LT(chi2, 16.27) << "3 degrees of freedom, p = 0.001";
}

TEST(Random, FrozenClockLeavesNeighbouringCellsIndependent) {
    const TerrainSample s = sampleBoards(600, 5);
    std::array<double, 6> row{}, column{};
    double total = 0;
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b) {
            row[a] += s.pairs[a][b];
            column[b] += s.pairs[a][b];
            total += s.pairs[a][b];
        }
    double chi2 = 0;
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b) {
            const double expected = row[a] * column[b] / total;
            chi2 += (s.pairs[a][b] - expected) * (s.pairs[a][b] - expected) / expected;
        }
    EXPECT_LT(chi2, 27.88) << "9 degrees of freedom, p = 0.001";

    double same = 0;
    for (int k = 1; k <= 4; ++k) same += s.pairs[k][k];
    EXPECT_NEAR(same / total, 0.47, 0.02) << "sum of squared odds";
}

}  // namespace
}  // namespace tarnwick
