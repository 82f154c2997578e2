// SPDX-License-Identifier: MIT
// OpenAL's functions, found in the library when the sound first needs them. The library is not
// linked to the program: loading it, with the sound systems it brings and its start-up work,
// cost every run a millisecond or two and most of a megabyte before the window showed, though
// only a mission plays sound.
#pragma once

#define AL_NO_PROTOTYPES
#define ALC_NO_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <optional>

namespace tarnwick {

// The functions the game calls, each with its pointer type from the OpenAL headers.
#define TARNWICK_OPENAL_FUNCTIONS(X)              \
    X(alcOpenDevice, LPALCOPENDEVICE)             \
    X(alcCloseDevice, LPALCCLOSEDEVICE)           \
    X(alcCreateContext, LPALCCREATECONTEXT)       \
    X(alcDestroyContext, LPALCDESTROYCONTEXT)     \
    X(alcMakeContextCurrent, LPALCMAKECONTEXTCURRENT) \
    X(alcGetIntegerv, LPALCGETINTEGERV)           \
    X(alGetError, LPALGETERROR)                   \
    X(alGenBuffers, LPALGENBUFFERS)               \
    X(alDeleteBuffers, LPALDELETEBUFFERS)         \
    X(alBufferData, LPALBUFFERDATA)               \
    X(alGenSources, LPALGENSOURCES)               \
    X(alDeleteSources, LPALDELETESOURCES)         \
    X(alSourcei, LPALSOURCEI)                     \
    X(alGetSourcei, LPALGETSOURCEI)               \
    X(alSourcePlay, LPALSOURCEPLAY)               \
    X(alSourceStop, LPALSOURCESTOP)

struct OpenAL {
#define TARNWICK_OPENAL_MEMBER(name, type) type name = nullptr;
    TARNWICK_OPENAL_FUNCTIONS(TARNWICK_OPENAL_MEMBER)
#undef TARNWICK_OPENAL_MEMBER

    // The system's OpenAL, loaded on the first call and kept for the rest of the run; null if
    // it or any of its functions is missing, and then the game is silent.
    static const OpenAL* system();

    // The functions of the shared library `file`, if it has them all. A library that does is
    // kept loaded; one that does not is let go.
    static std::optional<OpenAL> open(const char* file);
};

}  // namespace tarnwick
