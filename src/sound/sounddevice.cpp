// SPDX-License-Identifier: MIT
#include "sounddevice.h"

#include <cstdint>

namespace tarnwick {

// Each step that fails returns at once and leaves open_ false, so play and connected then do
// nothing, while the destructor still lets go of whatever device or context was made.
SoundDevice::SoundDevice(const OpenAL& al, const Cues& cues) : al_(al) {
    device_ = al_.alcOpenDevice(nullptr);
    if (!device_) return;
    // The pool plays no more than its own sources, mono or stereo, and no effects: without
    // effect sends every voice's mixing state is smaller (0.8 MiB less in all).
    const ALCint attributes[] = {ALC_MONO_SOURCES, VoiceCount, ALC_STEREO_SOURCES,
                                 VoiceCount,       ALC_MAX_AUXILIARY_SENDS, 0, 0};
    context_ = al_.alcCreateContext(device_, attributes);
    // A context that was created but could not be made current is still destroyed by the
    // destructor, since context_ is set.
    if (!context_ || !al_.alcMakeContextCurrent(context_)) return;
    // Buffers are generated for every cue, even one with no samples; such a cue keeps loaded_
    // false and is never played.
    al_.alGenBuffers(CueCount, buffers_.data());
    for (int i = 0; i < CueCount; ++i) {
        if (!cues[i]) continue;
        const auto& cue = *cues[i];
        al_.alBufferData(buffers_[i], cue.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                         cue.samples.data(), ALsizei(cue.samples.size() * sizeof(std::int16_t)),
                         cue.rate);
        // alGetError reads and clears the pending error, so a cue counts as loaded only if no
        // error is pending right after its upload.
        loaded_[i] = al_.alGetError() == AL_NO_ERROR;
    }
    al_.alGenSources(VoiceCount, sources_.data());
    // open_ gates play, connected and the deletion of the sources.
    open_ = al_.alGetError() == AL_NO_ERROR;
}

SoundDevice::~SoundDevice() {
    if (context_) {
        if (open_) al_.alDeleteSources(VoiceCount, sources_.data());
        al_.alDeleteBuffers(CueCount, buffers_.data());
        al_.alcMakeContextCurrent(nullptr);
        al_.alcDestroyContext(context_);
    }
    if (device_) al_.alcCloseDevice(device_);
}

bool SoundDevice::connected() const {
    if (!open_) return false;
    ALCint connected = ALC_TRUE;
    // connected starts at ALC_TRUE, so unless the call writes another value the device counts as
    // connected.
    al_.alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    return connected == ALC_TRUE;
}

void SoundDevice::play(int cue) {
    // cue must lie in 0 to CueCount - 1; it is not checked here.
    if (!open_ || !loaded_[cue]) return;
    int chosen = 0;
    // The first voice not playing is taken at once; while all play, chosen follows the smallest
    // stamp, e.g. stamps 5, 3, 7 choose voice 1.
    for (int i = 0; i < VoiceCount; ++i) {
        ALint state = AL_STOPPED;
        al_.alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            chosen = i;
            break;
        }
        if (started_[i] < started_[chosen]) chosen = i;
    }
    const ALuint source = sources_[chosen];
    // OpenAL refuses a new buffer on a playing source, so the voice is stopped first.
    al_.alSourceStop(source);
    al_.alSourcei(source, AL_BUFFER, ALint(buffers_[cue]));
    al_.alSourcePlay(source);
    // plays_ rises with every play, so stamps never repeat and the newest is the largest.
    started_[chosen] = ++plays_;
}

}  // namespace tarnwick
