// SPDX-License-Identifier: MIT
// What the sound libraries are told through the environment before they load: OpenAL and libpulse
// keep quiet on stderr (the game reports nothing about its sound), OpenAL plays through a
// desktop's sound systems with a short mixing period, and what the user has set is kept.
#pragma once

namespace tarnwick {

// OpenAL's settings file for the whole system, the first it reads.
inline constexpr const char* SystemSoundSettings = "/etc/openal/alsoft.conf";

// Call first thing in main, before any thread starts. A test names a system settings file of its
// own.
void configureSoundLibraries(const char* systemSettings = SystemSoundSettings);

}  // namespace tarnwick
