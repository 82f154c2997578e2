// SPDX-License-Identifier: MIT
#include "soundfolder.h"

#ifndef TARNWICK_SOUND_DIR
#define TARNWICK_SOUND_DIR ""
#endif

namespace tarnwick {

std::vector<std::filesystem::path> soundDirectories() {
    std::vector<std::filesystem::path> directories;
    // The data directory beside the executable first, so an installation into any prefix, or an
    // unpacked package, finds its own sounds; Debian puts games in /usr/games and their data in
    // /usr/share/games. The kernel names the executable with every link resolved.
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (!error)
        directories = {program / "../share/tarnwick", program / "../share/games/tarnwick"};
    directories.emplace_back(TARNWICK_SOUND_DIR);
    return directories;
}

}  // namespace tarnwick
