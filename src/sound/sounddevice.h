// SPDX-License-Identifier: MIT
// One open OpenAL device: a buffer for each cue and a pool of voices to play them on.
#pragma once

#include <array>
#include <optional>

#include "cuefile.h"
#include "openal.h"
#include "platform.h"

namespace tarnwick {

// The cues' samples, by cue number less one; a cue that could not be read is silent.
using Cues = std::array<std::optional<CueSamples>, CueCount>;

// Everything the device holds is let go with it.
class SoundDevice {
public:
    // Enough voices for a mud spin's overlapping whirrs, a blast and a smash at once.
    static constexpr int VoiceCount = 8;

    SoundDevice(const OpenAL& al, const Cues& cues);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    // Open and still connected: a sound server that went away disconnects the device.
    bool connected() const;

    // Plays cue (numbered from 0) on an idle voice, or else on the one that started longest ago.
    void play(int cue);

private:
    const OpenAL& al_;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool open_ = false;
    std::array<ALuint, CueCount> buffers_{};
    std::array<bool, CueCount> loaded_{};
    std::array<ALuint, VoiceCount> sources_{};
    std::array<unsigned long, VoiceCount> started_{};
    unsigned long plays_ = 0;
};

}  // namespace tarnwick
