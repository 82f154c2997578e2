// SPDX-License-Identifier: MIT
// The program's few options, read before any window or display is touched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLineResult {
    bool startGame = true;  // false: print what is below and end with exitCode
    int exitCode = 0;
    std::string out;  // for stdout
    std::string err;  // for stderr, one line
    std::optional<std::uint64_t> seed;  // the board seed the player gave
};

// Reads the arguments that follow the program's name; the version is the game's own.
CommandLineResult readCommandLine(const std::vector<std::string_view>& args,
                                  std::string_view version);

// Reads the arguments and answers --help, --version and mistakes at once, on stdout and stderr.
CommandLineResult handleCommandLine(int argc, char* argv[]);
