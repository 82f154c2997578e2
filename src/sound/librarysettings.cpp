// SPDX-License-Identifier: MIT
#include "librarysettings.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

namespace {

// OpenAL mixes ahead of what is heard by a few periods; left to itself, three of 1024 frames,
// 70 ms at 44.1 kHz, and a cue is heard some 50 ms after it is asked for. Three of 512 frames
// (35 ms) bring that to about 25 ms; shorter ones (256 frames, three or four of them) broke cues
// up under a busy machine's load.
constexpr std::string_view MixingPeriod = "period_size = 512\nperiods = 3\n";

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return value;
}

// Where both libraries look for the user's own files: the home, and the settings folder
// (XDG_CONFIG_HOME, else ~/.config); either may be unknown.
struct UserFolders {
    std::optional<std::string> home;
    std::optional<std::string> config;
};

UserFolders userFolders() {
    UserFolders folders{variable("HOME"), variable("XDG_CONFIG_HOME")};
    if (!folders.config && folders.home) folders.config = *folders.home + "/.config";
    return folders;
}

// Whether one of the files OpenAL reads its settings from sets its mixing period.
bool periodChosenByUser(const char* systemSettings) {
    std::vector<std::string> files{systemSettings};
    const std::string dirs = variable("XDG_CONFIG_DIRS").value_or("/etc/xdg");
    for (std::size_t from = 0; from <= dirs.size();) {
        const std::size_t to = std::min(dirs.find(':', from), dirs.size());
        files.push_back(dirs.substr(from, to - from) + "/alsoft.conf");
        from = to + 1;
    }
    const auto [home, config] = userFolders();
    if (home) files.push_back(*home + "/.alsoftrc");
    if (config) files.push_back(*config + "/alsoft.conf");
    for (const auto& file : files) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const auto key = line.find_first_not_of(" \t");
            if (key != std::string::npos && (line.compare(key, 11, "period_size") == 0 ||
                                             line.compare(key, 7, "periods") == 0))
                return true;
        }
    }
    return false;
}

// A file of the given bytes held in memory for the run, by a name the process can open; empty if
// none could be made.
std::string memoryFile(const char* name, std::string_view bytes) {
    const int file = ::memfd_create(name, MFD_CLOEXEC);
    if (file < 0) return {};
    if (::write(file, bytes.data(), bytes.size()) != ssize_t(bytes.size())) {
        ::close(file);
        return {};
    }
    return "/proc/self/fd/" + std::to_string(file);
}

// Hands OpenAL the game's mixing period as a settings file of its own, the last it reads.
void chooseMixingPeriod(const char* systemSettings) {
    if (std::getenv("ALSOFT_CONF") || periodChosenByUser(systemSettings)) return;
    const std::string file = memoryFile("alsoft.conf", MixingPeriod);
    if (!file.empty()) ::setenv("ALSOFT_CONF", file.c_str(), 0);
}

// A sound server may want a cookie from its clients. Where libpulse finds none to read and cannot
// make one (a home it cannot write to), it says so on stderr, and then shows the server no
// cookie, which a server that needs none accepts. It is shown no cookie (zeros) at once instead:
// nothing is said, and nothing is written into the player's home.
void showNoCookieIfNoneIsReadable() {
    if (std::getenv("PULSE_COOKIE")) return;
    const auto [home, config] = userFolders();
    std::vector<std::string> cookies;
    if (config) cookies.push_back(*config + "/pulse/cookie");
    if (home) cookies.push_back(*home + "/.pulse-cookie");
    for (const auto& cookie : cookies)
        if (::access(cookie.c_str(), R_OK) == 0) return;
    constexpr std::size_t CookieBytes = 256;
    const std::string file = memoryFile("pulse-cookie", std::string(CookieBytes, '\0'));
    if (!file.empty()) ::setenv("PULSE_COOKIE", file.c_str(), 0);
}

}  // namespace

void configureSoundLibraries(const char* systemSettings) {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // PulseAudio (or PipeWire's stand-in for it), else ALSA: what a desktop plays through. Left
    // to itself, OpenAL first loads and asks JACK and then other systems, 2 to 3.5 MiB for
    // libraries that find nothing.
    ::setenv("ALSOFT_DRIVERS", "pulse,alsa", 0);
    chooseMixingPeriod(systemSettings);
    showNoCookieIfNoneIsReadable();
}

}  // namespace tarnwick
