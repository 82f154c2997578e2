// SPDX-License-Identifier: MIT
// The program's few options, read before any window or display is touched.
#include "commandline.h"

#include <cstdio>
#include <string>

#include "random.h"

namespace {

// Printed as it stands for -h or --help.
constexpr std::string_view Usage =
    "Usage: tarnwick [--seed N] [--help | --version]\n"
    "Drive a tank through a mine field and smash ten control systems.\n"
    "With no option the game opens its window.\n"
    "\n"
    "      --seed N   build the first mission's board from N (0 to 4294967295),\n"
    "                 the same board every time; without it every board is new\n"
    "  -h, --help     show this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The arrow keys drive the tank; F7 shows the hidden mines for a moment.\n"
    "More in tarnwick(6).\n";

// Exit code of a command line the program does not understand, as GNU tools use it.
constexpr int UsageError = 2;

// A result that does not start the game, exits with UsageError and carries its message in err,
// e.g. "tarnwick: unknown option '-x'; try 'tarnwick --help'".
CommandLineResult mistake(std::string_view what, std::string_view arg) {
    CommandLineResult result{false, UsageError, {}, {}, {}};
    result.err.append("tarnwick: ").append(what).append(" '").append(arg).append(
        "'; try 'tarnwick --help'\n");
    return result;
}

// mistake appends the quoted value after this, giving "... from 0 to N, not '12x'".
std::string seedRange() {
    return "the seed must be a whole number from 0 to " + std::to_string(tarnwick::MaxSeed) +
           ", not";
}

}  // namespace

CommandLineResult readCommandLine(const std::vector<std::string_view>& args,
                                  std::string_view version) {
    bool help = false;
    bool showVersion = false;
    CommandLineResult start;
    // Every argument is checked before any is acted on, so a mistake is never half obeyed.
    for (auto arg = args.begin(); arg != args.end(); ++arg) {
        // Options may repeat; help and version are only noted here and settled after the loop.
        if (*arg == "-h" || *arg == "--help") {
            help = true;
        } else if (*arg == "--version") {
            showVersion = true;
        } else if (*arg == "--seed" || arg->starts_with("--seed=")) {
            std::string_view value;
            // Seven characters is the length of "--seed=", so "--seed=5" yields "5" and "--seed="
            // yields an empty value, which readSeed must judge.
            if (arg->starts_with("--seed=")) value = arg->substr(7);
            else if (++arg != args.end()) value = *arg;
            else return mistake("a number must follow", "--seed");
            // A later --seed replaces an earlier one; an empty result from readSeed is a bad
            // value.
            start.seed = tarnwick::readSeed(value);
            if (!start.seed) return mistake(seedRange(), value);
        } else if (arg->starts_with('-')) {
            return mistake("unknown option", *arg);
        } else {
            return mistake("unexpected argument", *arg);
        }
    }
    // Help wins over version when both are given.
    if (help) return {false, 0, std::string(Usage), {}, {}};
    if (showVersion) return {false, 0, "tarnwick " + std::string(version) + "\n", {}, {}};
    return start;
}

CommandLineResult handleCommandLine(int argc, char* argv[]) {
    // argv[0] is skipped; with argc of 0 the list is empty.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CommandLineResult result = readCommandLine(args, TARNWICK_VERSION);
    // Both streams are written every time; an empty string writes nothing.
    std::fputs(result.out.c_str(), stdout);
    std::fputs(result.err.c_str(), stderr);
    return result;
}
