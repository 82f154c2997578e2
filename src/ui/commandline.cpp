// SPDX-License-Identifier: MIT
// The program's few options, read before any window or display is touched.
#include "commandline.h"

#include <cstdio>

namespace {

constexpr std::string_view Usage =
    "Usage: tarnwick [--help | --version]\n"
    "Drive a tank through a mine field and smash ten control systems.\n"
    "With no option the game opens its window.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  print the version and exit\n"
    "\n"
    "The arrow keys drive the tank; F7 shows the hidden mines for a moment.\n"
    "More in tarnwick(6).\n";

// Exit code of a command line the program does not understand, as GNU tools use it.
constexpr int UsageError = 2;

CommandLineResult mistake(std::string_view what, std::string_view arg) {
    CommandLineResult result{false, UsageError, {}, {}};
    result.err.append("tarnwick: ").append(what).append(" '").append(arg).append(
        "'; try 'tarnwick --help'\n");
    return result;
}

}  // namespace

CommandLineResult readCommandLine(const std::vector<std::string_view>& args,
                                  std::string_view version) {
    bool help = false;
    bool showVersion = false;
    // Every argument is checked before any is acted on, so a mistake is never half obeyed.
    for (const std::string_view arg : args) {
        if (arg == "-h" || arg == "--help")
            help = true;
        else if (arg == "--version")
            showVersion = true;
        else if (arg.starts_with('-'))
            return mistake("unknown option", arg);
        else
            return mistake("unexpected argument", arg);
    }
    if (help) return {false, 0, std::string(Usage), {}};
    if (showVersion) return {false, 0, "tarnwick " + std::string(version) + "\n", {}};
    return {};
}

std::optional<int> handleCommandLine(int argc, char* argv[]) {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const CommandLineResult result = readCommandLine(args, TARNWICK_VERSION);
    if (result.startGame) return std::nullopt;
    std::fputs(result.out.c_str(), stdout);
    std::fputs(result.err.c_str(), stderr);
    return result.exitCode;
}
