// SPDX-License-Identifier: MIT
// What the sound libraries are told through the environment before they load: OpenAL and libpulse
// keep quiet on stderr (the game reports nothing about its sound), OpenAL plays through a
// desktop's sound systems with a short mixing period, and what the user has set is kept.
#pragma once

namespace tarnwick {

// Call first thing in main, before any thread starts.
void configureSoundLibraries();

}  // namespace tarnwick
