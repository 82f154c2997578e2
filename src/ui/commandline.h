// SPDX-License-Identifier: MIT
// The program's few options, read before any window or display is touched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CommandLineResult {
    bool startGame = true;  // false: print what is below and end with exitCode
    int exitCode = 0;
    std::string out;  // for stdout
    std::string err;  // for stderr, one line
};

// Reads the arguments that follow the program's name; the version is the game's own.
CommandLineResult readCommandLine(const std::vector<std::string_view>& args,
                                  std::string_view version);

// Answers --help, --version and mistakes at once; nullopt when the game is to start.
std::optional<int> handleCommandLine(int argc, char* argv[]);
