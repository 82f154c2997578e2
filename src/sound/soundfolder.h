// SPDX-License-Identifier: MIT
// Where the installed game keeps its sound cues.
#pragma once

#include <filesystem>
#include <vector>

namespace tarnwick {

// Where sound1.wav .. sound3.wav are looked for, in order; the first directory that exists is the
// one used, so one installation's cues are never mixed with another's.
std::vector<std::filesystem::path> soundDirectories();

}  // namespace tarnwick
