// SPDX-License-Identifier: MIT
// No argument or a good seed starts the game; --help and --version answer and end with 0, and
// anything else ends with 2 and one line that names the culprit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>

#include "commandline.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::string_view> args;
    bool startGame;
    int exitCode;
    std::string_view outStart;  // what stdout begins with
    std::string_view err;       // stderr exactly
    std::optional<std::uint64_t> seed = {};
};

constexpr std::string_view BadSeed = "tarnwick: the seed must be a whole number from 0 to 4294967295";

const Case cases[] = {
    {"nothing", {}, true, 0, "", ""},
    {"help", {"--help"}, false, 0, "Usage: tarnwick", ""},
    {"short_help", {"-h"}, false, 0, "Usage: tarnwick", ""},
    {"version", {"--version"}, false, 0, "tarnwick 9.8.7\n", ""},
    {"help_wins_over_version", {"--version", "--help"}, false, 0, "Usage: tarnwick", ""},
    {"unknown_long", {"--fullscreen"}, false, 2, "",
     "tarnwick: unknown option '--fullscreen'; try 'tarnwick --help'\n"},
    {"unknown_short", {"-v"}, false, 2, "", "tarnwick: unknown option '-v'; try 'tarnwick --help'\n"},
    {"qt_style_option", {"-platform", "offscreen"}, false, 2, "",
     "tarnwick: unknown option '-platform'; try 'tarnwick --help'\n"},
    {"mistake_after_help", {"--help", "--bogus"}, false, 2, "",
     "tarnwick: unknown option '--bogus'; try 'tarnwick --help'\n"},
    {"version_with_value", {"--version=2"}, false, 2, "",
     "tarnwick: unknown option '--version=2'; try 'tarnwick --help'\n"},
    {"file_name", {"mission.txt"}, false, 2, "",
     "tarnwick: unexpected argument 'mission.txt'; try 'tarnwick --help'\n"},
    {"empty_argument", {""}, false, 2, "", "tarnwick: unexpected argument ''; try 'tarnwick --help'\n"},
    {"seed", {"--seed", "7"}, true, 0, "", "", 7},
    {"seed_zero", {"--seed=0"}, true, 0, "", "", 0},
    {"seed_largest", {"--seed=4294967295"}, true, 0, "", "", 4294967295},
    {"help_after_seed", {"--seed", "7", "--help"}, false, 0, "Usage: tarnwick", ""},
    {"seed_too_large", {"--seed", "4294967296"}, false, 2, "",
     ", not '4294967296'; try 'tarnwick --help'\n"},
    {"seed_negative", {"--seed=-1"}, false, 2, "", ", not '-1'; try 'tarnwick --help'\n"},
    {"seed_not_a_number", {"--seed", "seven"}, false, 2, "",
     ", not 'seven'; try 'tarnwick --help'\n"},
    {"seed_empty", {"--seed="}, false, 2, "", ", not ''; try 'tarnwick --help'\n"},
    {"seed_followed_by_an_option", {"--seed", "--help"}, false, 2, "",
     ", not '--help'; try 'tarnwick --help'\n"},
    {"seed_missing", {"--seed"}, false, 2, "",
     "tarnwick: a number must follow '--seed'; try 'tarnwick --help'\n"},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, AnswersOrStartsTheGame) {
    const Case& c = GetParam();
    const CommandLineResult result = readCommandLine(c.args, "9.8.7");
    EXPECT_EQ(result.startGame, c.startGame);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_TRUE(result.out.starts_with(c.outStart)) << result.out;
    EXPECT_EQ(result.out.empty(), c.outStart.empty());
    // A bad seed's line is the same but for the culprit at its end.
    const bool badSeed = c.err.starts_with(", not");
    EXPECT_EQ(result.err, badSeed ? std::string(BadSeed) + std::string(c.err) : std::string(c.err));
    EXPECT_EQ(result.seed, c.seed);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLine, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineHelp, NamesEveryOptionItAccepts) {
    const std::string help = readCommandLine({"--help"}, "1").out;
    for (const char* option : {"-h", "--help", "--version", "--seed N"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_TRUE(std::ranges::all_of(help, [](char ch) { return ch == '\n' || ch >= ' '; }));
}

}  // namespace
